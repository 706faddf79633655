#include "core/SenhaUsuario.h"

#include "core/Criptografia.h"
#include "platform/rtl/Text.h"

#include <sodium.h>

#include <stdexcept>

namespace vs {
namespace {

void IniciaSodium()
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium não pôde ser iniciada");
}

bool EhHash(std::string_view armazenada)
{
    return armazenada.substr(0, sizeof crypto_pwhash_STRPREFIX - 1) == crypto_pwhash_STRPREFIX;
}

bool IguaisEmTempoConstante(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && sodium_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

std::string GeraHashSenha(std::string_view senha)
{
    IniciaSodium();
    const std::string texto = LowerCase(senha);
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, texto.data(), texto.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("Sem memória para gerar o hash da senha");
    return hash;
}

bool SenhaConfere(std::string_view armazenada, std::string_view senha)
{
    if (armazenada.empty())
        return false;
    const std::string texto = LowerCase(senha);
    if (EhHash(armazenada)) {
        IniciaSodium();
        const std::string hash(armazenada);  // crypto_pwhash_str_verify reads a C string
        return crypto_pwhash_str_verify(hash.c_str(), texto.data(), texto.size()) == 0;
    }
    return IguaisEmTempoConstante(std::string(armazenada), Criptografa(texto));
}

}  // namespace vs
