/*
 * Keeps one process-wide configuration: CarregaConfiguracao reads config.ini from the application
 * folder into a fresh copy, replaces the stored one, and then passes the log file, the sign-in
 * lock-out limits and the password-check limits on to their modules. Configuracao() returns the
 * stored copy; before any load it holds defaults with folder "./" and log "./Vendrasol.log".
 * Values out of range are clamped or fall back to the default, each setting by its own rule.
 */
#include "core/Configuracao.h"

#include "core/Criptografia.h"
#include "core/Log.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Text.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace vs {
namespace {

TConfiguracao& Atual()
{
    // Built on the first call and kept for the life of the process.
    static TConfiguracao configuracao = [] {
        TConfiguracao c;
        c.PastaAplicacao = "./";
        c.ArquivoLog = "./Vendrasol.log";
        return c;
    }();
    return configuracao;
}

std::string ComBarraFinal(std::string pasta)
{
    // Only '/' counts as a final slash: "dados" becomes "dados/", and an empty folder becomes
    // "./".
    if (pasta.empty())
        return "./";
    if (pasta.back() != '/')
        pasta += '/';
    return pasta;
}

// "a, b,,c" -> {"a", "b", "c"}
std::vector<std::string> Lista(const std::string& texto)
{
    std::vector<std::string> itens;
    // Items are trimmed, and empty ones are dropped.
    for (const std::string& item : SplitString(texto, ","))
        if (!Trim(item).empty())
            itens.push_back(Trim(item));
    return itens;
}

// A count or time that must be at least 1: anything else gives the default.
int Positivo(int valor, int padrao)
{
    // 0 or -5 gives the default; 3 stays 3.
    return valor >= 1 ? valor : padrao;
}

}  // namespace

void CarregaConfiguracao(const std::string& pastaAplicacao)
{
    TConfiguracao c;
    c.PastaAplicacao = ComBarraFinal(pastaAplicacao);
    TIniFile ini(c.PastaAplicacao + "config.ini");
    c.Endereco = ini.ReadString("SERVIDOR", "endereco", c.Endereco);
    c.Porta = ini.ReadInteger("SERVIDOR", "porta", c.Porta);
    c.Proxies = Lista(ini.ReadString("SERVIDOR", "proxies", ""));
    c.Https = ini.ReadInteger("SERVIDOR", "https", 0) == 1;
    // Unlike Positivo, a value below 1 becomes 1 rather than the default.
    c.MaxConexoes = std::max(1, ini.ReadInteger("SERVIDOR", "max_conexoes", c.MaxConexoes));
    if (const int porEndereco = ini.ReadInteger("SERVIDOR", "conexoes_por_endereco", c.ConexoesPorEndereco); porEndereco >= 0)
        c.ConexoesPorEndereco = porEndereco;  // 0 turns the limit off; a negative count keeps the default
    // A negative count becomes 0.
    c.ThreadsRede = static_cast<unsigned>(std::max(0, ini.ReadInteger("SERVIDOR", "threads_rede", 0)));
    c.PrazoCabecalhoSegundos = Positivo(ini.ReadInteger("SERVIDOR", "prazo_cabecalho", c.PrazoCabecalhoSegundos),
                                        c.PrazoCabecalhoSegundos);
    c.MaxSessoes = Positivo(ini.ReadInteger("SERVIDOR", "max_sessoes", c.MaxSessoes), c.MaxSessoes);
    c.SessoesPorUsuario =
        Positivo(ini.ReadInteger("SERVIDOR", "sessoes_por_usuario", c.SessoesPorUsuario), c.SessoesPorUsuario);
    if (const int porMinuto = ini.ReadInteger("SERVIDOR", "sessoes_por_minuto", c.SessoesPorMinuto); porMinuto >= 0)
        c.SessoesPorMinuto = porMinuto;  // 0 turns the limit off; a negative count keeps the default
    c.ExpiraAnonimaMinutos =
        Positivo(ini.ReadInteger("SERVIDOR", "expira_anonima", c.ExpiraAnonimaMinutos), c.ExpiraAnonimaMinutos);
    // By default the log sits in the application folder.
    c.ArquivoLog = ini.ReadString("LOG", "arquivo", c.PastaAplicacao + "Vendrasol.log");
    auto& admin = c.AdministradorInicial;
    admin.Id = ini.ReadString("ADMIN", "id", "");
    admin.Email = ini.ReadString("ADMIN", "email", "");
    admin.Nome = ini.ReadString("ADMIN", "nome", "");
    // The ini holds the password scrambled; it is unscrambled here.
    admin.Senha = Descriptografa(ini.ReadString("ADMIN", "senha", ""));
    auto& limite = c.LimiteAcesso;
    // Failure counts and the first lock-out are raised to at least 1.
    limite.FalhasPorId = std::max(1, ini.ReadInteger("ACESSO", "falhas_por_id", limite.FalhasPorId));
    limite.FalhasPorEndereco = std::max(1, ini.ReadInteger("ACESSO", "falhas_por_endereco", limite.FalhasPorEndereco));
    limite.PrimeiroBloqueio = std::chrono::seconds(
        std::max(1, ini.ReadInteger("ACESSO", "bloqueio_segundos", static_cast<int>(limite.PrimeiroBloqueio.count()))));
    // The longest lock-out is never shorter than the first: 600 and 300 seconds give 600.
    limite.BloqueioMaximo = std::max(limite.PrimeiroBloqueio,
                                     std::chrono::seconds(ini.ReadInteger(
                                         "ACESSO", "bloqueio_maximo_segundos", static_cast<int>(limite.BloqueioMaximo.count()))));
    c.VerificacoesSimultaneas = static_cast<unsigned>(std::max(0, ini.ReadInteger("ACESSO", "verificacoes_simultaneas", 0)));
    if (const int esperas = ini.ReadInteger("ACESSO", "esperas_por_endereco", static_cast<int>(c.EsperasPorEndereco));
        esperas >= 0)
        c.EsperasPorEndereco = static_cast<unsigned>(esperas);  // 0: a check that finds no turn free is refused
    // The stored configuration changes only after every key has been read.
    Atual() = std::move(c);
    SetLogFile(Atual().ArquivoLog);
    ConfiguraLimiteAcesso(Atual().LimiteAcesso);
    const unsigned simultaneas = Atual().VerificacoesSimultaneas;
    // 0 simultaneous checks means the count from VerificacoesAutomaticas() is used.
    LimitaVerificacoes({.Simultaneas = simultaneas > 0 ? simultaneas : VerificacoesAutomaticas(),
                        .EsperasPorEndereco = Atual().EsperasPorEndereco});
}

const TConfiguracao& Configuracao()
{
    return Atual();
}

std::optional<std::string> SenhaPadraoBanco()
{
    // An unset variable gives no value.
    if (const char* valor = std::getenv("VENDRASOL_DB_SENHA_PADRAO"))
        return std::string(valor);
    return std::nullopt;
}

}  // namespace vs
