// The vendrasol server: reads the settings, makes the start-up registrations (the
// server controller, then the main form), serves until SIGINT or SIGTERM, then stops
// within a few seconds (a second signal ends it at once); SIGHUP (log rotation) starts
// the log anew.
//
//   vendrasol [APPLICATION_FOLDER] [--content DIR]
//
// APPLICATION_FOLDER holds config.ini (default: the executable's folder); DIR holds
// forms/, templates/ and node_modules/ (default: the source tree it was built from).

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>

#include "core/Acesso.h"
#include "core/Configuracao.h"
#include "core/DataModule.h"
#include "core/Log.h"
#include "core/Memoria.h"
#include "core/Navegacao.h"
#include "core/ServerController.h"
#include "core/Sinais.h"
#include "core/VezesDeVerificacao.h"
#include "pages/Paginas.h"
#include "platform/web/WebLog.h"
#include "platform/web/WebRegistry.h"
#include "platform/web/WebServer.h"
#include "platform/web/http/FileLimit.h"

namespace {

// A stop waits this long for the requests in progress before it cuts their database
// statements, and ends the process past kPrazoParada whatever is left.
constexpr std::chrono::milliseconds kEsperaPedidos{2000};
constexpr std::chrono::milliseconds kPrazoParada{4000};

struct TArguments {
    std::string pastaAplicacao;
    std::string pastaConteudo = VS_CONTENT_DIR;
};

bool ReadArguments(int argc, char** argv, TArguments& arguments)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--content" && i + 1 < argc) arguments.pastaConteudo = argv[++i];
        else if (!argument.empty() && argument[0] != '-' && arguments.pastaAplicacao.empty()) arguments.pastaAplicacao = argument;
        else return false;
    }
    if (arguments.pastaAplicacao.empty())
        arguments.pastaAplicacao = std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    TArguments arguments;
    if (!ReadArguments(argc, argv, arguments)) {
        std::cerr << "usage: vendrasol [APPLICATION_FOLDER] [--content DIR]\n";
        return 2;
    }
    const sigset_t signals = vs::BloqueiaSinais();
    // Each connection takes a descriptor: take every one the system allows this process.
    vs::http::RaiseOpenFileLimit();
    vs::AjustaAlocador();
    try {
        vs::CarregaConfiguracao(arguments.pastaAplicacao);
        // The web layer's own errors (a failed handler, a page that could not be drawn)
        // go to the application's log file, beside the pages' entries.
        vs::SetWebLogSink([](std::string_view linha) { vs::GravaLog(linha); });
        vs::RegistraServerController();
        vs::SetAsMainForm<vs::TfrmAcesso>();
        vs::RegistraPaginas();

        vs::TWebServerOptions options;
        options.contentFolder = arguments.pastaConteudo;
        options.address = vs::Configuracao().Endereco;
        options.port = vs::Configuracao().Porta;
        options.trustedProxies = vs::Configuracao().Proxies;
        options.alwaysSecure = vs::Configuracao().Https;
        options.maxConnections = static_cast<std::size_t>(vs::Configuracao().MaxConexoes);
        options.connectionsPerAddress = static_cast<std::size_t>(vs::Configuracao().ConexoesPorEndereco);
        options.ioThreads = vs::Configuracao().ThreadsRede;
        options.headerTimeout = std::chrono::seconds(vs::Configuracao().PrazoCabecalhoSegundos);
        options.maxSessions = static_cast<std::size_t>(vs::Configuracao().MaxSessoes);
        options.sessionsPerUser = static_cast<std::size_t>(vs::Configuracao().SessoesPorUsuario);
        options.newSessionsPerMinute = static_cast<unsigned>(vs::Configuracao().SessoesPorMinuto);
        options.anonymousTimeout = std::chrono::minutes(vs::Configuracao().ExpiraAnonimaMinutos);
        options.extraForms = vs::PaginasRegistradas();
        options.onIdle = vs::DevolveMemoriaLivre;
        // Requests held up on a locked table keep neither every worker nor every
        // connection: the pool leaves a quarter of the workers free of the database.
        vs::DimensionaPoolDeConexoes(options.workerThreads);
        vs::TWebServer server(vs::RegisteredServerController()(), vs::RegisteredMainForm(), options);
        server.Start();
        std::cout << "vendrasol: serving on " << vs::Configuracao().Endereco << ":" << server.Port() << std::endl;

        vs::AguardaParada(signals);
        std::cout << "vendrasol: stopping" << std::endl;
        // The requests in progress get a moment to finish; those still waiting on the
        // database then have their statements cut, and whatever still holds the stop up
        // is not waited for.
        const vs::TVigiaDeParada vigia(signals, kEsperaPedidos, [] { vs::PoolDeConexoes().Interrupt(); }, kPrazoParada);
        // Sign-ins waiting for a password check would otherwise each run theirs first.
        vs::VezesDeVerificacao().Encerra();
        server.Stop();
    } catch (const std::exception& e) {
        std::cerr << "vendrasol: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
