#pragma once
// The two stored forms of a user's password (USUARIOS.USR_SENHA) and how a typed
// password is checked against them. New passwords are stored as an argon2id hash
// (libsodium's crypto_pwhash_str) of the lower-cased text, at the interactive cost
// limits; rows written by other programs that share the database hold the scrambled
// form (Criptografa) of the lower-cased text, and those still sign in.
//
// A hash check takes about 64 MB and a good share of a core, so the process runs only a
// few at once (LimitaVerificacoes): as many more wait for a turn, for a short while; past
// that a check fails at once with ESenhaOcupada, so a guessing attack cannot take every
// worker thread and the memory with it. A stored hash that asks for more than the
// interactive limits is never checked (it would multiply that cost).

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/rtl/Errors.h"

namespace vs {

// The argon2id hash string of the ASCII-lower-cased `senha`, salted afresh each call.
// Throws std::runtime_error when libsodium cannot work (out of memory).
std::string GeraHashSenha(std::string_view senha);

// Whether the typed `senha` (lower-cased here) matches the stored `armazenada`, in
// either form. An empty stored value, and a hash over the interactive limits, never
// match. Throws ESenhaOcupada when no turn for a hash check came in time.
bool SenhaConfere(std::string_view armazenada, std::string_view senha);

// Whether `armazenada` is an argon2id hash whose memory or work exceeds the interactive
// limits.
bool HashAcimaDoLimite(std::string_view armazenada);

// Its message is written for the user, who is shown it as it is.
class ESenhaOcupada : public EUserFacingError {
public:
    ESenhaOcupada();
};

// At most `simultaneas` hash checks at once, and as many waiting for a turn, each for
// at most `espera`. Set at start-up; by default half the processor's cores, 1 to 4.
void LimitaVerificacoes(unsigned simultaneas, std::chrono::milliseconds espera = std::chrono::seconds(1));

}  // namespace vs
