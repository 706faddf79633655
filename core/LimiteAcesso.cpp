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

void ConfiguraLimiteAcesso(const TRegrasLimiteAcesso& regras) { Instancia() = std::make_unique<TLimiteAcesso>(regras); }

bool TLimiteAcesso::Esquecida(const TContagem& contagem, Relogio::time_point agora) const
{
    return agora >= std::max(contagem.UltimaFalha, contagem.BloqueadoAte) + Regras_.BloqueioMaximo;
}

bool TLimiteAcesso::Permite(const std::string& id, const std::string& endereco, Relogio::time_point agora)
{
    std::lock_guard lock(Mutex_);
    for (const auto& [tabela, chave] :
         {std::pair{&PorId_, LowerCase(id)}, std::pair{&PorEndereco_, http::ClientKey(endereco)}}) {
        auto it = tabela->find(chave);
        if (it != tabela->end() && agora < it->second.BloqueadoAte) return false;
    }
    return true;
}

bool TLimiteAcesso::Conta(TTabela& tabela, const std::string& chave, int limite, Relogio::time_point agora)
{
    if (tabela.size() >= Regras_.MaximoDeEntradas && tabela.find(chave) == tabela.end()) Poda(tabela, agora);
    TContagem& contagem = tabela[chave];
    if (Esquecida(contagem, agora)) contagem.Falhas = 0;
    ++contagem.Falhas;
    contagem.UltimaFalha = agora;
    if (contagem.Falhas < limite) return false;
    const int dobras = std::min(contagem.Falhas - limite, 20);
    const auto bloqueio = std::min<std::chrono::seconds>(Regras_.PrimeiroBloqueio * (std::int64_t{1} << dobras),
                                                         Regras_.BloqueioMaximo);
    contagem.BloqueadoAte = agora + bloqueio;
    return true;
}

bool TLimiteAcesso::RegistraFalha(const std::string& id, const std::string& endereco, Relogio::time_point agora)
{
    std::lock_guard lock(Mutex_);
    Conta(PorId_, LowerCase(id), Regras_.FalhasPorId, agora);
    return ContaEndereco(http::ClientKey(endereco), agora);
}

bool TLimiteAcesso::RegistraOcupado(const std::string& endereco, Relogio::time_point agora)
{
    std::lock_guard lock(Mutex_);
    return ContaEndereco(http::ClientKey(endereco), agora);
}

bool TLimiteAcesso::ContaEndereco(const std::string& chave, Relogio::time_point agora)
{
    if (!Conta(PorEndereco_, chave, Regras_.FalhasPorEndereco, agora)) return false;
    TContagem& contagem = PorEndereco_[chave];
    if (contagem.JaRelatado && agora < contagem.Relatado + Regras_.BloqueioMaximo) return false;
    contagem.JaRelatado = true;
    contagem.Relatado = agora;
    return true;
}

void TLimiteAcesso::RegistraSucesso(const std::string& id)
{
    std::lock_guard lock(Mutex_);
    PorId_.erase(LowerCase(id));
}

std::chrono::seconds TLimiteAcesso::BloqueioDoEndereco(const std::string& endereco, Relogio::time_point agora)
{
    std::lock_guard lock(Mutex_);
    auto it = PorEndereco_.find(http::ClientKey(endereco));
    if (it == PorEndereco_.end() || agora >= it->second.BloqueadoAte) return std::chrono::seconds(0);
    return std::chrono::ceil<std::chrono::seconds>(it->second.BloqueadoAte - agora);
}

void TLimiteAcesso::Poda(TTabela& tabela, Relogio::time_point agora)
{
    std::erase_if(tabela, [&](const auto& entrada) { return Esquecida(entrada.second, agora); });
    if (tabela.size() >= Regras_.MaximoDeEntradas)
        std::erase_if(tabela, [&](const auto& entrada) { return agora >= entrada.second.BloqueadoAte; });
    if (tabela.size() < Regras_.MaximoDeEntradas) return;
    // Locked out all of them: the half whose lock-outs end first goes.
    std::vector<Relogio::time_point> fins;
    for (const auto& [chave, contagem] : tabela) fins.push_back(contagem.BloqueadoAte);
    auto meio = fins.begin() + static_cast<std::ptrdiff_t>(fins.size() / 2);
    std::nth_element(fins.begin(), meio, fins.end());
    std::erase_if(tabela, [&](const auto& entrada) { return entrada.second.BloqueadoAte < *meio; });
}

}  // namespace vs
