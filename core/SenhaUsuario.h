#pragma once
// The two stored forms of a user's password (USUARIOS.USR_SENHA) and how a typed
// password is checked against them. New passwords are stored as an argon2id hash
// (libsodium's crypto_pwhash_str) of the lower-cased text, at the interactive cost
// limits; rows written by other programs that share the database hold the scrambled
// form (Criptografa) of the lower-cased text, and those still sign in.
//
// A hash check takes about 64 MB and a good share of a core, so the checks take turns
// shared fairly among the client addresses (VezesDeVerificacao.h). A refused password
// costs one hash check at the interactive cost, whatever its stored form, and a look-up
// that found nobody makes one against a fixed hash, so the time of an answer does not
// tell which IDs exist. A stored hash that asks for more than the interactive limits is
// never checked (it would multiply that cost).

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/VezesDeVerificacao.h"

namespace vs {

// The argon2id hash string of the ASCII-lower-cased `senha`, salted afresh each call.
// Throws std::runtime_error when libsodium cannot work (out of memory).
std::string GeraHashSenha(std::string_view senha);

// Whether `armazenada` is an argon2id hash whose memory or work exceeds the interactive
// limits.
bool HashAcimaDoLimite(std::string_view armazenada);

// One sign-in's turn for its password checks, held from construction (which may throw
// ESenhaOcupada) to destruction.
class TVezDeVerificacao {
public:
    explicit TVezDeVerificacao(std::string endereco, TVezesDeVerificacao& vezes = VezesDeVerificacao());
    ~TVezDeVerificacao();
    TVezDeVerificacao(const TVezDeVerificacao&) = delete;
    TVezDeVerificacao& operator=(const TVezDeVerificacao&) = delete;

    // Whether the typed `senha` (lower-cased here) matches the stored `armazenada`, in
    // either form. An empty stored value, a malformed hash and a hash over the
    // interactive limits never match. A refusal costs one hash check at the interactive
    // cost, whatever the stored form.
    bool Confere(std::string_view armazenada, std::string_view senha);
    // One hash check against a fixed hash, for a look-up that found no stored password.
    void ConfereFicticia(std::string_view senha);

private:
    TVezesDeVerificacao& Vezes_;
    std::string Endereco_;
};

// The hash checks at the interactive cost that the process has made, against stored
// hashes and against the fixed one.
unsigned long long HashesConferidos();

}  // namespace vs
