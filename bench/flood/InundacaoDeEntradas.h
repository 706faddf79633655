#pragma once
// The sign-in flood: `adivinhos` clients post wrong sign-ins without pause, each on a
// session of its own, typing IDs that nobody has (each costs the server one full
// argon2id check, as a wrong password of a real user does, and locks no ID out); first
// each from an address of its own (127.2.0.1 and on), then each guess from a new
// address (127.3.0.1 and on). Meanwhile a real user from 127.0.0.1 opens the sign-in
// page and signs in, every 200 ms, each sign-in timed. Before the flood every user's
// password is stored as an argon2id hash of the same text. Prints a Markdown table;
// returns 1 when a sign-in of the real user failed.

#include <string>

#include "bench/common/Banco.h"

namespace vs::bench {

struct TOpcoesEntradas {
    std::string host;
    unsigned short porta = 0;
    TBanco banco;
    std::string usuario;
    std::string senha;
    int adivinhos = 32;
    int segundos = 20;  // each of the two floods
};

int ExecutaInundacaoDeEntradas(const TOpcoesEntradas& o);

}  // namespace vs::bench
