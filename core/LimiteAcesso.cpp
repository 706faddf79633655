/*
 * Keeps failure counts per ID, per user and per address under one mutex, and turns them into
 * growing lock-outs. Public calls take the lock and pass keys (the lower-cased ID, the user code
 * as text, the client key of the address) to Conta, which counts and locks out, or to Bloqueada,
 * which tests. Conta prunes a full table through Poda before adding a new key.
 */
#include "core/LimiteAcesso.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/rtl/Text.h"
#include "platform/web/http/ClientAddress.h"

namespace vs {

namespace {

std::unique_ptr<TLimiteAcesso>& Instancia()
{
    static std::unique_ptr<TLimiteAcesso> limite = std::make_unique<TLimiteAcesso>();
    return limite;
}

}  // namespace

TLimiteAcesso& LimiteAcesso() { return *Instancia(); }

// Replacing the instance discards every count kept so far.
void ConfiguraLimiteAcesso(const TRegrasLimiteAcesso& regras) { Instancia() = std::make_unique<TLimiteAcesso>(regras); }

bool TLimiteAcesso::Esquecida(const TContagem& contagem, Relogio::time_point agora) const
{
    // Forgotten once BloqueioMaximo has passed since the later of the last failure and the
    // lock-out's end: with 900 s, a lock-out ending at 100 s is forgotten at 1000 s.
    return agora >= std::max(contagem.UltimaFalha, contagem.BloqueadoAte) + Regras_.BloqueioMaximo;
}

bool TLimiteAcesso::Bloqueada(const TTabela& tabela, const std::string& chave, Relogio::time_point agora)
{
    auto it = tabela.find(chave);
    return it != tabela.end() && agora < it->second.BloqueadoAte;
}

bool TLimiteAcesso::Permite(const std::string& id, const std::string& endereco, Relogio::time_point agora)
{
    std::lock_guard lock(Mutex_);
    return !Bloqueada(PorId_, LowerCase(id), agora) && !Bloqueada(PorEndereco_, http::ClientKey(endereco), agora);
}

bool TLimiteAcesso::Permite(const TUsuarios& usuarios, Relogio::time_point agora)
{
    std::lock_guard lock(Mutex_);
    return std::none_of(usuarios.begin(), usuarios.end(),
                        [&](std::int32_t usuario) { return Bloqueada(PorUsuario_, std::to_string(usuario), agora); });
}

bool TLimiteAcesso::Conta(TTabela& tabela, const std::string& chave, int limite, Relogio::time_point agora, bool ocupado)
{
    // Prunes only when a new key would grow a full table; keys already present are counted in
    // place.
    if (tabela.size() >= Regras_.MaximoDeEntradas && tabela.find(chave) == tabela.end()) Poda(tabela, agora);
    TContagem& contagem = tabela[chave];
    if (Esquecida(contagem, agora)) contagem.Falhas = contagem.Ocupados = 0;
    // A busy answer counts only while it stays below the failed checks; otherwise nothing changes,
    // not even UltimaFalha, and the call returns false.
    if (!ocupado) ++contagem.Falhas;
    else if (contagem.Ocupados < contagem.Falhas) ++contagem.Ocupados;
    else return false;
    contagem.UltimaFalha = agora;
    const int contadas = contagem.Falhas + contagem.Ocupados;
    if (contadas < limite) return false;
    // Each count past the limit doubles the lock-out, with the exponent capped at 20 so the shift
    // stays in range: with limit 5 and 30 s, the 5th count locks 30 s, the 6th 60 s, and so on up
    // to BloqueioMaximo.
    const int dobras = std::min(contadas - limite, 20);
    const auto bloqueio = std::min<std::chrono::seconds>(Regras_.PrimeiroBloqueio * (std::int64_t{1} << dobras),
                                                         Regras_.BloqueioMaximo);
    contagem.BloqueadoAte = agora + bloqueio;
    return true;
}

bool TLimiteAcesso::RegistraFalha(const std::string& id, const TUsuarios& usuarios, const std::string& endereco,
                                  Relogio::time_point agora)
{
    std::lock_guard lock(Mutex_);
    Conta(PorId_, LowerCase(id), Regras_.FalhasPorId, agora);
    // A user already locked out is not counted again, so further attempts do not lengthen his
    // lock-out.
    for (const std::int32_t usuario : usuarios)
        if (const std::string chave = std::to_string(usuario); !Bloqueada(PorUsuario_, chave, agora))
            Conta(PorUsuario_, chave, Regras_.FalhasPorId, agora);
    return ContaEndereco(http::ClientKey(endereco), agora, false);
}

bool TLimiteAcesso::RegistraOcupado(const std::string& endereco, Relogio::time_point agora)
{
    std::lock_guard lock(Mutex_);
    return ContaEndereco(http::ClientKey(endereco), agora, true);
}

bool TLimiteAcesso::ContaEndereco(const std::string& chave, Relogio::time_point agora, bool ocupado)
{
    if (!Conta(PorEndereco_, chave, Regras_.FalhasPorEndereco, agora, ocupado)) return false;
    TContagem& contagem = PorEndereco_[chave];
    // Reported at most once per BloqueioMaximo, even when the address is locked out again within
    // it.
    if (contagem.JaRelatado && agora < contagem.Relatado + Regras_.BloqueioMaximo) return false;
    contagem.JaRelatado = true;
    contagem.Relatado = agora;
    return true;
}

void TLimiteAcesso::RegistraSucesso(const std::string& id, std::int32_t usuario)
{
    std::lock_guard lock(Mutex_);
    PorId_.erase(LowerCase(id));
    PorUsuario_.erase(std::to_string(usuario));
}

std::chrono::seconds TLimiteAcesso::BloqueioDoEndereco(const std::string& endereco, Relogio::time_point agora)
{
    std::lock_guard lock(Mutex_);
    auto it = PorEndereco_.find(http::ClientKey(endereco));
    if (it == PorEndereco_.end() || agora >= it->second.BloqueadoAte) return std::chrono::seconds(0);
    // Rounded up, so a lock-out with 0.2 s left reports 1 s, not 0.
    return std::chrono::ceil<std::chrono::seconds>(it->second.BloqueadoAte - agora);
}

void TLimiteAcesso::Poda(TTabela& tabela, Relogio::time_point agora)
{
    std::erase_if(tabela, [&](const auto& entrada) { return Esquecida(entrada.second, agora); });
    // Still full once the forgotten entries are gone: every entry not locked out now goes too.
    if (tabela.size() >= Regras_.MaximoDeEntradas)
        std::erase_if(tabela, [&](const auto& entrada) { return agora >= entrada.second.BloqueadoAte; });
    if (tabela.size() < Regras_.MaximoDeEntradas) return;
    // Locked out all of them: the half whose lock-outs end first goes.
    std::vector<Relogio::time_point> fins;
    for (const auto& [chave, contagem] : tabela) fins.push_back(contagem.BloqueadoAte);
    // The median end time splits them; entries ending strictly before it go, so ties at the median
    // stay.
    auto meio = fins.begin() + static_cast<std::ptrdiff_t>(fins.size() / 2);
    std::nth_element(fins.begin(), meio, fins.end());
    std::erase_if(tabela, [&](const auto& entrada) { return entrada.second.BloqueadoAte < *meio; });
}

}  // namespace vs
