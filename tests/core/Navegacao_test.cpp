// Navigation by page name, with stand-in page classes registered under two names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/Navegacao.h"
#include "platform/web/FormText.h"
#include "platform/web/IWApplication.h"

using namespace vs;

namespace {

// These counters are bumped by the test page's handlers. SetUp zeroes them after the first page is
// created and shown, so tests count only what navigation does.
int paginasCriadas = 0;
int paginasMostradas = 0;
int paginasDestruidas = 0;

// One page class whose handlers are bound by name. The JSON form text written in SetUp ties
// OnCreate, OnShow and OnDestroy to them.
class TfrmPaginaTeste : public TIWAppForm {
public:
    TfrmPaginaTeste() : TIWAppForm("TfrmPaginaTeste")
    {
        RegisterHandler("Cria", &TfrmPaginaTeste::Cria);
        RegisterHandler("Mostra", &TfrmPaginaTeste::Mostra);
        RegisterHandler("Destroi", &TfrmPaginaTeste::Destroi);
    }

private:
    void Cria() { ++paginasCriadas; }
    void Mostra() { ++paginasMostradas; }
    void Destroi() { ++paginasDestruidas; }
};

class Navegacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name carries the process id, so runs in parallel processes do not share
        // form-text files.
        pasta_ = std::filesystem::temp_directory_path() / ("vs-navegacao-" + std::to_string(::getpid()));
        std::filesystem::create_directories(pasta_);
        std::ofstream(pasta_ / "frmPaginaTeste.json")
            << R"({"class": "TfrmPaginaTeste", "OnCreate": "Cria", "OnShow": "Mostra", "OnDestroy": "Destroi"})";
        textos_ = std::make_unique<TFormTextCache>(pasta_.string());
        aplicacao_.SetFormTexts(textos_.get());
        // The same class is registered under two page names. Any other name, such as "Base_NCM",
        // has no class in this build.
        RegistraPagina<TfrmPaginaTeste>("Assinantes");
        RegistraPagina<TfrmPaginaTeste>("Notificacoes");
        escopo_ = std::make_unique<TCurrentApplicationScope>(&aplicacao_);
        // The page navigation starts from. Its own create and show are wiped from the counters on
        // the next line.
        aplicacao_.CreateForm([] { return std::make_unique<TfrmPaginaTeste>(); })->Show();
        paginasCriadas = paginasMostradas = paginasDestruidas = 0;
    }
    void TearDown() override
    {
        // The scope is dropped before the form texts' folder is removed.
        escopo_.reset();
        std::filesystem::remove_all(pasta_);
    }

    std::filesystem::path pasta_;
    std::unique_ptr<TFormTextCache> textos_;
    TIWApplication aplicacao_{"sessao"};
    std::unique_ptr<TCurrentApplicationScope> escopo_;
};

}  // namespace

TEST_F(Navegacao, UmNomeDaTabelaLiberaAPaginaAtivaEAbreAPagina)
{
    TIWAppForm* anterior = aplicacao_.ActiveForm();
    AbreFormulario("Assinantes");
    ASSERT_NE(aplicacao_.ActiveForm(), nullptr);
    EXPECT_NE(aplicacao_.ActiveForm(), anterior);
    // The page being left is marked released, but its destroy handler runs only when
    // FreeReleasedForms is called.
    EXPECT_TRUE(anterior->Released());
    EXPECT_EQ(paginasCriadas, 1);
    EXPECT_EQ(paginasMostradas, 1);
    EXPECT_EQ(paginasDestruidas, 0);  // the page left is freed when the request is done
    aplicacao_.FreeReleasedForms();
    EXPECT_EQ(paginasDestruidas, 1);
    EXPECT_FALSE(aplicacao_.Terminated());
}

// A name that opens no page, known to the table (a class this build lacks) or not (names
// are compared exactly), keeps the user on his page, told so.
TEST_F(Navegacao, NomeQueNaoAbrePaginaMantemAPaginaAtivaEAvisa)
{
    TIWAppForm* ativa = aplicacao_.ActiveForm();
    // In turn: a name with no registered class, an unknown name, a different case, a leading space
    // and the empty name.
    for (const char* nome : {"Base_NCM", "Relatorios", "assinantes", " Assinantes", ""}) {
        AbreFormulario(nome);
        EXPECT_EQ(aplicacao_.ActiveForm(), ativa) << nome;
        EXPECT_FALSE(ativa->Released()) << nome;
        // TakePendingOutput drains the output, so each pass sees only the notice its own name
        // produced.
        const TPendingOutput saida = aplicacao_.TakePendingOutput();
        ASSERT_EQ(saida.initScripts.size(), 1u) << nome;
        EXPECT_NE(saida.initScripts[0].find("Esta página ainda não está disponível."), std::string::npos) << nome;
    }
    EXPECT_FALSE(aplicacao_.Terminated());
    EXPECT_EQ(paginasCriadas, 0);
    EXPECT_THROW(RegistraPagina<TfrmPaginaTeste>("Sair"), std::invalid_argument);
    EXPECT_THROW(RegistraPagina<TfrmPaginaTeste>("Outra"), std::invalid_argument);
}

TEST_F(Navegacao, SairLiberaAPaginaETerminaASessao)
{
    // "Sair" creates no page. It releases the active one, leaves none active and ends the session.
    AbreFormulario("Sair");
    EXPECT_EQ(aplicacao_.ActiveForm(), nullptr);
    EXPECT_TRUE(aplicacao_.Terminated());
    EXPECT_EQ(paginasCriadas, 0);
}

TEST_F(Navegacao, FechaBuscaEscondeODialogoDaBuscaEDevolveAChave)
{
    // The async event opens the callback response that FechaBusca writes its hide script to.
    aplicacao_.BeginAsyncEvent();
    EXPECT_EQ(FechaBusca("municipios", "H|MUN;31"), "H|MUN;31");
    EXPECT_EQ(aplicacao_.CallBackResponse().Scripts(),
              std::vector<std::string>{"$('#ModalBuscaMunicipio').modal('hide');"});
    // Only the lowercase "municipios" adds the hide script, so the count stays at one, yet the key
    // still comes back unchanged.
    EXPECT_EQ(FechaBusca("Municipios", "x"), "x");
    EXPECT_EQ(aplicacao_.CallBackResponse().Scripts().size(), 1u);
    aplicacao_.EndAsyncEvent();
}
