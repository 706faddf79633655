#pragma once
// Limits on password guessing at the sign-in, kept for the whole process. Failed
// sign-ins are counted per typed ID (lower-cased), per user that the ID or e-mail names,
// and per client address (an IPv6 client by its /64 network, an IPv4-mapped address as
// the IPv4 one, as for the other limits per client). Once a count reaches its limit,
// that ID, user or address is locked out for a while: the first lock-out lasts
// `PrimeiroBloqueio`, each further failure doubles it, up to `BloqueioMaximo`. While
// locked out an attempt is refused with the same answer as wrong credentials, so the
// answer never tells which part was wrong nor whether the password was right; a locked
// ID or address is refused at once, unchecked and uncounted.
//
// A user's spellings (his ID and his e-mail, in any case) lock him out together: the
// sign-in looks the typed text up first, and a user locked out is refused as the typed
// text is counted, with the same cost as a wrong password (the caller makes the check
// against the fixed hash), so the answer tells neither that the text names a user nor
// which. The typed ID keeps its own count besides, so a text that names nobody and one
// that names a user are locked out, and answered at once, alike.
//
// A sign-in refused because the password checks are busy counts for its address alone
// (not for its ID, which anybody may type), and only in proportion to the address's
// failed checks: no more busy answers count than checks have failed since the count was
// last forgotten. An office whose users type their passwords right is never locked out
// by busy answers during a flood; an address that guesses is, twice as fast at most.
//
// A count is forgotten once `BloqueioMaximo` has passed without a failure and without a
// lock-out; a sign-in that succeeds forgets its ID's and its user's counts (not the
// address's). The tables are bounded: past `MaximoDeEntradas` entries, the forgotten ones
// go, then those not locked out, then (all locked out) the half whose lock-outs end first.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace vs {

struct TRegrasLimiteAcesso {
    int FalhasPorId = 5;  // per typed ID and per user
    int FalhasPorEndereco = 20;
    std::chrono::seconds PrimeiroBloqueio{30};
    std::chrono::seconds BloqueioMaximo{900};
    std::size_t MaximoDeEntradas = 100000;
};

class TLimiteAcesso {
public:
    using Relogio = std::chrono::steady_clock;
    using TUsuarios = std::vector<std::int32_t>;  // the codes of the users a typed ID names

    explicit TLimiteAcesso(TRegrasLimiteAcesso regras = {}) : Regras_(regras) {}

    // Whether an attempt for `id` from `endereco` may be checked now (before the look-up).
    bool Permite(const std::string& id, const std::string& endereco, Relogio::time_point agora = Relogio::now());
    // Whether none of `usuarios` is locked out now (after the look-up).
    bool Permite(const TUsuarios& usuarios, Relogio::time_point agora = Relogio::now());
    // Counts a failed attempt for the typed `id`, for each of `usuarios` not locked out
    // now and for the address. True when the address has just been locked out and has
    // not been reported in the last `BloqueioMaximo` (the caller logs it, once).
    bool RegistraFalha(const std::string& id, const TUsuarios& usuarios, const std::string& endereco,
                       Relogio::time_point agora = Relogio::now());
    bool RegistraFalha(const std::string& id, const std::string& endereco, Relogio::time_point agora = Relogio::now())
    {
        return RegistraFalha(id, {}, endereco, agora);
    }
    // Counts a sign-in refused for want of a turn to check its password, for the address
    // alone, when it has failed checks enough (above). Returns as RegistraFalha.
    bool RegistraOcupado(const std::string& endereco, Relogio::time_point agora = Relogio::now());
    void RegistraSucesso(const std::string& id, std::int32_t usuario);

    // The lock-out that the address is under now; zero when none.
    std::chrono::seconds BloqueioDoEndereco(const std::string& endereco, Relogio::time_point agora = Relogio::now());

private:
    struct TContagem {
        int Falhas = 0;    // failed checks
        int Ocupados = 0;  // busy answers counted (an address's), never more than Falhas
        Relogio::time_point UltimaFalha{};
        Relogio::time_point BloqueadoAte{};
        Relogio::time_point Relatado{};  // when the address's lock-out was last reported
        bool JaRelatado = false;
    };
    using TTabela = std::unordered_map<std::string, TContagem>;

    bool Esquecida(const TContagem& contagem, Relogio::time_point agora) const;
    static bool Bloqueada(const TTabela& tabela, const std::string& chave, Relogio::time_point agora);
    // Counts one failure, or with `ocupado` one busy answer (when it counts); true when
    // it locked the entry out.
    bool Conta(TTabela& tabela, const std::string& chave, int limite, Relogio::time_point agora, bool ocupado = false);
    // Counts for the address (its key); true when its lock-out is to be reported.
    bool ContaEndereco(const std::string& chave, Relogio::time_point agora, bool ocupado);
    void Poda(TTabela& tabela, Relogio::time_point agora);

    TRegrasLimiteAcesso Regras_;
    std::mutex Mutex_;
    TTabela PorId_;
    TTabela PorUsuario_;  // by the user's code
    TTabela PorEndereco_;
};

// The process's limits; set from the settings at start-up (before the server serves).
TLimiteAcesso& LimiteAcesso();
void ConfiguraLimiteAcesso(const TRegrasLimiteAcesso& regras);

}  // namespace vs
