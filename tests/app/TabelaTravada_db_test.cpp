// The application served over HTTP as main() serves it (its server controller, sign-in
// page and pages, the worker threads and the database pool sized to them) while another
// connection holds the NCM tables locked and 20 users wait on the NCM list (one user
// signed in to 21 sessions): a new visitor's sign-in page and a page that reads neither
// table still answer at once.

#include "core/Configuracao.h"
#include "core/Criptografia.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"
#include "tests/app/AplicacaoHttp.h"

#include <chrono>
#include <future>
#include <thread>
#include <vector>

namespace vs {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::TNavegadorHttp;

constexpr int kAguardandoNCM = 20;

std::int64_t Valor(TZConnection& conexao, const std::string& select)
{
    TZQuery query(&conexao);
    query.SetSQL({select});
    query.Open();
    return query.Field(0).AsInteger();
}

// Milliseconds that `passo` took.
template <class Passo>
long long Milissegundos(Passo&& passo)
{
    const auto inicio = Clock::now();
    passo();
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - inicio).count();
}

TEST(TabelaTravada, QuemEsperaUmaTabelaTravadaNaoPrendeOsDemais)
{
    test::TestDatabase banco;
    banco.Exec("INSERT INTO USUARIOS (USR_CODIGO, USR_TIPO, USR_MASTER, USP_CODIGO, USR_ID, USR_EMAIL, USR_SENHA,"
               " USR_NOME, USR_STATUS) VALUES (1, 1, 1, 1, '" + Criptografa("ana") + "', '" + Criptografa("ana@x.com") +
               "', '" + Criptografa("ana123") + "', 'Ana', 1);"
               "INSERT INTO SISTEMA_MENUS (MNU_CODIGO, MNU_PAI, MNU_INDICE, MNU_NOME, MNU_FORMULARIO, MNU_PERFIL,"
               " MNU_GESTOR) VALUES (1, NULL, '1', 'Início', 'Inicio_Administrador', 1, 0),"
               " (2, NULL, '2', 'Base de NCMs', 'Base_NCM', 1, 0), (3, NULL, '3', 'Notificações', 'Notificacoes', 1, 0);"
               "INSERT INTO NCM (NCM_CODIGO, NCM_DESCRICAO, NCM_STATUS) VALUES ('22030000', 'CERVEJAS', 1);"
               "INSERT INTO NOTIFICACOES (NTF_DATAREGISTRO, NTF_TITULO, NTF_TEXTO, NTF_ICONE, NTF_TIPO, NCM_CODIGO,"
               " NTF_STATUS) VALUES (NOW(), 'Aviso sem NCM', 'Texto', 'fas fa-info', 'info', '', 0)");
    test::TempFolder pasta;
    const auto& s = banco.Server();
    pasta.WriteFile("config.ini", "[LOCAL]\ndatabase=" + banco.Name() + "\nhost=" + s.Host + "\nport=" +
                                      std::to_string(s.Port) + "\nuser=" + s.User + "\npassword=" +
                                      Criptografa(s.Password) + "\n[LOG]\narquivo=" + pasta.Path() +
                                      "/Vendrasol.log\n[SERVIDOR]\nsessoes_por_usuario=" +
                                      std::to_string(kAguardandoNCM + 1) + "\n");
    CarregaConfiguracao(pasta.Path());
    test::TAplicacaoHttp aplicacao;
    const unsigned short porta = aplicacao.Porta();

    std::vector<std::unique_ptr<test::TNavegadorHttp>> usuarios;
    for (int i = 0; i <= kAguardandoNCM; ++i) {
        usuarios.push_back(std::make_unique<test::TNavegadorHttp>(porta));
        ASSERT_NO_FATAL_FAILURE(usuarios.back()->Entra("ana", "ana123"));
    }
    for (int i = 0; i < kAguardandoNCM; ++i) usuarios[i]->AbreMenu("Base_NCM");
    test::TNavegadorHttp& leitor = *usuarios.back();

    TZConnection trava;
    banco.Connect(trava);
    trava.ExecuteScript("LOCK TABLES NCM WRITE, NCM_TRIBUTACAO_ICMSIPI WRITE");
    std::vector<std::future<test::THttpResult>> esperando;
    for (int i = 0; i < kAguardandoNCM; ++i)
        esperando.push_back(std::async(std::launch::async, [&usuario = *usuarios[i]] { return usuario.PedeTabela(); }));

    // Until every list statement has waited on the lock for longer than it takes a
    // statement to be counted as held up; at most 5 s, well within the statements' own
    // 10 s limit.
    const std::string aguardam = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE DB = '" + banco.Name() +
                                 "' AND STATE LIKE 'Waiting for table%' AND TIME_MS > 1000";
    const auto limite = Clock::now() + 5s;
    while (Valor(banco.Connection(), aguardam) < kAguardandoNCM && Clock::now() < limite)
        std::this_thread::sleep_for(50ms);
    EXPECT_EQ(Valor(banco.Connection(), aguardam), kAguardandoNCM);

    // A new visitor and a user who opens the notifications page, at the same time.
    test::TNavegadorHttp visitante(porta);
    test::THttpResult acesso;
    test::THttpResult notificacoes;
    auto visita = std::async(std::launch::async, [&] { return Milissegundos([&] { acesso = visitante.AbreAcesso(); }); });
    auto leitura =
        std::async(std::launch::async, [&] { return Milissegundos([&] { notificacoes = leitor.AbreMenu("Notificacoes"); }); });
    EXPECT_LT(visita.get(), 1000);
    EXPECT_NE(acesso.body.find("EDTUSR_EMAIL"), std::string::npos);
    EXPECT_LT(leitura.get(), 1000);
    EXPECT_NE(notificacoes.body.find("Aviso sem NCM"), std::string::npos);
    EXPECT_LE(PoolDeConexoes().OpenSessions(), aplicacao.Opcoes().workerThreads * 3 / 4);

    // Once the lock is gone, the users who waited get their list.
    trava.ExecuteScript("UNLOCK TABLES");
    for (auto& pedido : esperando) {
        const auto lista = pedido.get();
        const auto resposta = nlohmann::json::parse(lista.body, nullptr, false);
        EXPECT_TRUE(lista.status == 200 && resposta.is_object() && resposta.value("recordsTotal", 0) == 1)
            << lista.status << " " << lista.body;
    }
}

}  // namespace
}  // namespace vs
