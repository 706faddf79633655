#pragma once
// Process-wide settings of the server, read once at start-up from "config.ini" in the
// application folder. The database connection (section "LOCAL") is not here: every
// session's data module reads that section itself when the session starts.
//
//   [SERVIDOR] endereco   listen address            default 0.0.0.0
//              porta      listen port               default 8888
//              proxies    reverse proxies whose forwarding headers are believed
//                         (IP addresses, comma-separated)  default none
//              https      1: the users reach the server over HTTPS only  default 0
//              max_conexoes  connections open at once (lowered under the open-file
//                         limit)                       default 10000
//              conexoes_por_endereco connections one client address holds at once
//                         (0: no limit)                default 256
//              threads_rede  I/O threads of the HTTP server  default 0: half the cores, at least 2
//              prazo_cabecalho seconds a request's header may take to arrive whole  default 10
//              max_sessoes        sessions held at once; past it a new one gets 503   default 10000
//              sessoes_por_usuario sessions one user holds signed in; one more sign-in ends
//                         his session idle longest   default 20
//              sessoes_por_minuto new sessions per client address and minute (0: no limit) default 120
//              expira_anonima     minutes of idleness that end a session nobody signed in to  default 5
//   [LOG]      arquivo    log file (folder must exist) default <application folder>/Vendrasol.log
//   [ACESSO]   falhas_por_id, falhas_por_endereco, bloqueio_segundos,
//              bloqueio_maximo_segundos: the limits on password guessing (core/LimiteAcesso),
//              default 5, 20, 30, 900
//              verificacoes_simultaneas: password checks at once (core/VezesDeVerificacao),
//              default 0: half the processor's cores, 1 to 4
//              esperas_por_endereco: password checks of one client address that may
//              wait their turn at once, default 4
//   [ADMIN]    id, email, nome, senha: the initial administrator, used only while the
//              user table is empty; senha in the scrambled form, like the database password
//
// The fallback database password (used when "LOCAL" has no "password") comes from the
// environment variable VENDRASOL_DB_SENHA_PADRAO, in the scrambled form.

#include <optional>
#include <string>
#include <vector>

#include "core/LimiteAcesso.h"
#include "core/VezesDeVerificacao.h"

namespace vs {

struct TAdministradorInicial {
    std::string Id;
    std::string Email;
    std::string Nome;
    std::string Senha;  // plain text, unscrambled when read; never logged

    bool Completo() const { return !Id.empty() && !Email.empty() && !Nome.empty() && !Senha.empty(); }
};

struct TConfiguracao {
    std::string PastaAplicacao;  // ends with '/'
    std::string Endereco = "0.0.0.0";
    int Porta = 8888;
    std::vector<std::string> Proxies;
    bool Https = false;
    int MaxConexoes = 10000;
    int ConexoesPorEndereco = 256;
    unsigned ThreadsRede = 0;  // 0: automatic
    int PrazoCabecalhoSegundos = 10;
    int MaxSessoes = 10000;
    int SessoesPorUsuario = 20;
    int SessoesPorMinuto = 120;
    int ExpiraAnonimaMinutos = 5;
    std::string ArquivoLog;
    TAdministradorInicial AdministradorInicial;
    TRegrasLimiteAcesso LimiteAcesso;
    unsigned VerificacoesSimultaneas = 0;  // 0: automatic
    unsigned EsperasPorEndereco = TRegrasVerificacao{}.EsperasPorEndereco;
};

// Reads "config.ini" of `pastaAplicacao` (missing file, sections or keys give the
// defaults above), points the log writer at the configured file and sets the limits on
// password guessing and on hash checks.
void CarregaConfiguracao(const std::string& pastaAplicacao);

const TConfiguracao& Configuracao();

// The scrambled fallback password for the database, when the deployment sets one.
std::optional<std::string> SenhaPadraoBanco();

}  // namespace vs
