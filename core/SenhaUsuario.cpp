#include "core/SenhaUsuario.h"

#include "core/Criptografia.h"
#include "platform/rtl/Text.h"

#include <sodium.h>

#include <atomic>
#include <charconv>

namespace vs {
namespace {

std::atomic<unsigned long long> hashesConferidos{0};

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

// The number after "<nome>=" in the hash's parameter part ("$m=65536,t=2,p=1$"); -1
// when absent.
long long Parametro(std::string_view hash, std::string_view nome)
{
    for (const char separador : {'$', ','}) {
        const std::string chave = std::string(1, separador) + std::string(nome) + "=";
        const size_t at = hash.find(chave);
        if (at == std::string_view::npos) continue;
        long long valor = -1;
        const char* inicio = hash.data() + at + chave.size();
        std::from_chars(inicio, hash.data() + hash.size(), valor);
        return valor;
    }
    return -1;
}

// One argon2id check of the lower-cased `texto`; whether it matched.
bool VerificaHash(const std::string& hash, const std::string& texto)
{
    IniciaSodium();
    return crypto_pwhash_str_verify(hash.c_str(), texto.data(), texto.size()) == 0;
}

// Whether `hash` is a well-formed argon2id hash at the interactive cost, whose check
// takes as long as the fixed one's.
bool CustoInterativo(const std::string& hash)
{
    return crypto_pwhash_str_needs_rehash(hash.c_str(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                          crypto_pwhash_MEMLIMIT_INTERACTIVE) == 0;
}

// A hash of a random text, made once, with the parameters of the stored ones.
const std::string& HashFicticio()
{
    static const std::string hash = [] {
        IniciaSodium();
        unsigned char aleatorio[32];
        randombytes_buf(aleatorio, sizeof aleatorio);
        return GeraHashSenha(std::string_view(reinterpret_cast<const char*>(aleatorio), sizeof aleatorio));
    }();
    return hash;
}

}  // namespace

TVezDeVerificacao::TVezDeVerificacao(std::string endereco, TVezesDeVerificacao& vezes)
    : Vezes_(vezes), Endereco_(std::move(endereco))
{
    Vezes_.Entra(Endereco_);
}

TVezDeVerificacao::~TVezDeVerificacao()
{
    Vezes_.Sai(Endereco_);
}

bool TVezDeVerificacao::Confere(std::string_view armazenada, std::string_view senha)
{
    const std::string texto = LowerCase(senha);
    bool confere = false;
    bool custoCheio = false;
    if (EhHash(armazenada)) {
        if (!HashAcimaDoLimite(armazenada)) {
            const std::string hash(armazenada);  // libsodium reads a C string
            confere = VerificaHash(hash, texto);
            custoCheio = CustoInterativo(hash);
        }
    } else if (!armazenada.empty()) {
        confere = IguaisEmTempoConstante(std::string(armazenada), Criptografa(texto));
    }
    // A scrambled, empty, malformed, refused or cheaper hash is refused sooner than by a
    // real check: the fixed hash's check makes up the time. (A match says more than
    // its time, so it needs none.)
    if (custoCheio)
        ++hashesConferidos;
    else if (!confere)
        ConfereFicticia(texto);
    return confere;
}

void TVezDeVerificacao::ConfereFicticia(std::string_view senha)
{
    static_cast<void>(VerificaHash(HashFicticio(), LowerCase(senha)));
    ++hashesConferidos;
}

unsigned long long HashesConferidos()
{
    return hashesConferidos;
}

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

bool HashAcimaDoLimite(std::string_view armazenada)
{
    if (!EhHash(armazenada))
        return false;
    const long long memoriaKiB = Parametro(armazenada, "m");
    const long long passos = Parametro(armazenada, "t");
    return memoriaKiB < 0 || passos < 0 ||
           static_cast<unsigned long long>(memoriaKiB) * 1024 > crypto_pwhash_MEMLIMIT_INTERACTIVE ||
           static_cast<unsigned long long>(passos) > crypto_pwhash_OPSLIMIT_INTERACTIVE;
}

}  // namespace vs
