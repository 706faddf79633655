#pragma once
// Limits on password guessing at the sign-in, kept for the whole process. Failed
// sign-ins are counted per typed ID (lower-cased) and per client address (an IPv6 client
// by its /64 network, an IPv4-mapped address as the IPv4 one, as for the other limits
// per client); a sign-in refused because the password checks are busy counts for its
// address as a failure (not for its ID, which anybody may type). Once either
// count reaches its limit, that ID or address is locked out for a while: the first
// lock-out lasts `PrimeiroBloqueio`, each further failure doubles it, up to
// `BloqueioMaximo`. While locked out an attempt is refused at once, unchecked and
// uncounted, with the same answer as wrong credentials, so the answer never tells which
// part was wrong nor whether the password was right. A count is forgotten once
// `BloqueioMaximo` has passed without a failure and without a lock-out; a sign-in that
// succeeds forgets its ID's count (not the address's).
//
// Both tables are bounded: past `MaximoDeEntradas` entries, the forgotten ones go, then
// those not locked out, then (all locked out) the half whose lock-outs end first.

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vs {

struct TRegrasLimiteAcesso {
    int FalhasPorId = 5;
    int FalhasPorEndereco = 20;
    std::chrono::seconds PrimeiroBloqueio{30};
    std::chrono::seconds BloqueioMaximo{900};
    std::size_t MaximoDeEntradas = 100000;
};

class TLimiteAcesso {
public:
    using Relogio = std::chrono::steady_clock;

    explicit TLimiteAcesso(TRegrasLimiteAcesso regras = {}) : Regras_(regras) {}

    // Whether an attempt for `id` from `endereco` may be checked now.
    bool Permite(const std::string& id, const std::string& endereco, Relogio::time_point agora = Relogio::now());
    // Counts a failed attempt. True when the address has just been locked out and has
    // not been reported in the last `BloqueioMaximo` (the caller logs it, once).
    bool RegistraFalha(const std::string& id, const std::string& endereco, Relogio::time_point agora = Relogio::now());
    // Counts a sign-in refused for want of a turn to check its password: a failure of
    // the address alone. Returns as RegistraFalha.
    bool RegistraOcupado(const std::string& endereco, Relogio::time_point agora = Relogio::now());
    void RegistraSucesso(const std::string& id);

    // The lock-out that the address is under now; zero when none.
    std::chrono::seconds BloqueioDoEndereco(const std::string& endereco, Relogio::time_point agora = Relogio::now());

private:
    struct TContagem {
        int Falhas = 0;
        Relogio::time_point UltimaFalha{};
        Relogio::time_point BloqueadoAte{};
        Relogio::time_point Relatado{};  // when the address's lock-out was last reported
        bool JaRelatado = false;
    };
    using TTabela = std::unordered_map<std::string, TContagem>;

    bool Esquecida(const TContagem& contagem, Relogio::time_point agora) const;
    // Counts one failure; true when it locked the entry out.
    bool Conta(TTabela& tabela, const std::string& chave, int limite, Relogio::time_point agora);
    // Counts one failure of the address (its key); true when it is to be reported.
    bool ContaEndereco(const std::string& chave, Relogio::time_point agora);
    void Poda(TTabela& tabela, Relogio::time_point agora);

    TRegrasLimiteAcesso Regras_;
    std::mutex Mutex_;
    TTabela PorId_;
    TTabela PorEndereco_;
};

// The process's limits; set from the settings at start-up (before the server serves).
TLimiteAcesso& LimiteAcesso();
void ConfiguraLimiteAcesso(const TRegrasLimiteAcesso& regras);

}  // namespace vs
