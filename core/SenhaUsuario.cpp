#include "core/SenhaUsuario.h"

#include "core/Criptografia.h"
#include "platform/rtl/Text.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <mutex>
#include <thread>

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

// Turns for the hash checks: a counting semaphore with a bounded queue.
class TVerificacoes {
public:
    TVerificacoes()
        : Limite_(std::clamp(std::thread::hardware_concurrency() / 2, 1u, 4u)), Espera_(std::chrono::seconds(1))
    {
    }

    void Configura(unsigned limite, std::chrono::milliseconds espera)
    {
        std::lock_guard lock(Mutex_);
        Limite_ = std::max(1u, limite);
        Espera_ = espera;
    }

    void Entra()
    {
        std::unique_lock lock(Mutex_);
        if (EmUso_ >= Limite_ && Esperando_ >= Limite_) throw ESenhaOcupada();
        ++Esperando_;
        const bool vez = Livre_.wait_for(lock, Espera_, [this] { return EmUso_ < Limite_; });
        --Esperando_;
        if (!vez) throw ESenhaOcupada();
        ++EmUso_;
    }

    void Sai()
    {
        {
            std::lock_guard lock(Mutex_);
            --EmUso_;
        }
        Livre_.notify_one();
    }

private:
    std::mutex Mutex_;
    std::condition_variable Livre_;
    unsigned Limite_;
    std::chrono::milliseconds Espera_;
    unsigned EmUso_ = 0;
    unsigned Esperando_ = 0;
};

TVerificacoes& Verificacoes()
{
    static TVerificacoes verificacoes;
    return verificacoes;
}

class TVez {
public:
    TVez() { Verificacoes().Entra(); }
    ~TVez() { Verificacoes().Sai(); }
    TVez(const TVez&) = delete;
    TVez& operator=(const TVez&) = delete;
};

}  // namespace

ESenhaOcupada::ESenhaOcupada()
    : EUserFacingError("O servidor está ocupado com outras verificações de senha; tente novamente em instantes.")
{
}

void LimitaVerificacoes(unsigned simultaneas, std::chrono::milliseconds espera)
{
    Verificacoes().Configura(simultaneas, espera);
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

bool SenhaConfere(std::string_view armazenada, std::string_view senha)
{
    if (armazenada.empty())
        return false;
    const std::string texto = LowerCase(senha);
    if (EhHash(armazenada)) {
        if (HashAcimaDoLimite(armazenada))
            return false;
        IniciaSodium();
        const std::string hash(armazenada);  // crypto_pwhash_str_verify reads a C string
        TVez vez;
        return crypto_pwhash_str_verify(hash.c_str(), texto.data(), texto.size()) == 0;
    }
    return IguaisEmTempoConstante(std::string(armazenada), Criptografa(texto));
}

}  // namespace vs
