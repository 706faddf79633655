#pragma once
// The two stored forms of a user's password (USUARIOS.USR_SENHA) and how a typed
// password is checked against them. New passwords are stored as an argon2id hash
// (libsodium's crypto_pwhash_str) of the lower-cased text; rows written by other
// programs that share the database hold the scrambled form (Criptografa) of the
// lower-cased text, and those still sign in.

#include <string>
#include <string_view>

namespace vs {

// The argon2id hash string of the ASCII-lower-cased `senha`, salted afresh each call.
// Throws std::runtime_error when libsodium cannot work (out of memory).
std::string GeraHashSenha(std::string_view senha);

// Whether the typed `senha` (lower-cased here) matches the stored `armazenada`, in
// either form. An empty stored value never matches.
bool SenhaConfere(std::string_view armazenada, std::string_view senha);

}  // namespace vs
