// The NCM editor in a session: the keys that open it, the state mark, the listings'
// buttons (edit by kind, delete after the confirmation), the header save and cancel, the
// field groups' classes, and what every save of the page shares: two users saving one
// row, the NCM's code as it is filed, and a database that falls during a save.

#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"

#include <cstdint>
#include <functional>

#include "core/DataModule.h"
#include "core/Formatacao.h"
#include "platform/rtl/Text.h"
#include "support/DatabaseRelay.h"
#include "tests/pages/Base_NCM_Ed/EditorNCMFixture.h"

namespace vs {
namespace {

using Valores = std::vector<std::pair<std::string, std::string>>;

// A row that a dialog opens with "Editar" (or, without a key, the header): how it is
// opened, changed and saved, and how it reads in the database before and after.
struct TLinhaEditada {
    std::string nome;
    std::string chave;     // the listing's row key; empty: the header
    std::string salva;     // the save button
    std::string modal;     // the dialog's modal
    std::string listagem;  // the dialog's listing
    std::string consulta;  // the row's columns that the changes touch, "|"-joined
    Valores primeira;      // a change and a second one after it, by one user
    Valores segunda;
    Valores outra;  // another user's change
    std::string original;
    std::string aposPrimeira;
    std::string aposSegunda;
    std::string aposOutra;  // after the second ones, by the other user
    std::string falha;      // the save's failure notice, before what happened
    std::string alterada;   // the notice of a row that another user changed
    std::string incerta;    // the notice of a row changed after the page's own save lost its answer
};

// The rule in RJ is one that passes the dialog's checks as it is stored.
const std::vector<TLinhaEditada> kLinhas = {
    {"ICMS/IPI", "ICMS;22030000;1;RJ;3;3;0", "BTNSALVARICMS", "ModalCadICMS", "LBLTRIBICMS",
     "SELECT CONCAT_WS('|', ICM_ALIQUOTA, CFO_CODIGO) FROM NCM_TRIBUTACAO_ICMSIPI WHERE TIC_UF = 'RJ'",
     {{"EDTICM_ALIQUOTA", "12"}}, {{"EDTICM_ALIQUOTA", "17"}}, {{"EDTCFO_CODIGO", "5101"}}, "18.00|5102",
     "12.00|5102", "17.00|5102", "17.00|5101", "Não foi possível gravar a Tributação de ICMS/IPI!",
     "Outro usuário alterou esta Tributação de ICMS/IPI depois que ela foi aberta aqui: nada foi gravado. Reabra-a "
     "pelo botão Editar na listagem.",
     "A gravação anterior desta Tributação de ICMS/IPI pode ter sido concluída: nada foi gravado agora. Reabra-a "
     "pelo botão Editar na listagem para conferir."},
    {"PIS/COFINS", "PIS;22030000;1;3;3", "BTNSALVARPIS", "ModalCadPIS", "LBLTRIBPIS",
     "SELECT CONCAT_WS('|', PIS_ALIQUOTA, COF_ALIQUOTA, COALESCE(TPC_OBSERVACAO, '')) FROM NCM_TRIBUTACAO_PISCOFINS"
     " WHERE TPC_TIPOOPERACAO = 1",
     {{"EDTPIS_ALIQUOTA", "0,65"}}, {{"EDTTPC_OBSERVACAO", "primeira"}}, {{"EDTCOF_ALIQUOTA", "3"}}, "1.65|7.60|",
     "0.65|7.60|", "0.65|7.60|primeira", "0.65|3.00|primeira", "Não foi possível gravar a Tributação de PIS/COFINS!",
     "Outro usuário alterou esta Tributação de PIS/COFINS depois que ela foi aberta aqui: nada foi gravado. "
     "Reabra-a pelo botão Editar na listagem.",
     "A gravação anterior desta Tributação de PIS/COFINS pode ter sido concluída: nada foi gravado agora. Reabra-a "
     "pelo botão Editar na listagem para conferir."},
    {"EAN/GTIN", "GTIN;22030000;78900080", "BTNSALVARGTIN", "ModalGTIN", "LBLGTIN",
     "SELECT GTI_DESCRICAO FROM NCM_GTIN WHERE GTI_CODIGO = '78900080'", {{"EDTGTI_DESCRICAO", "garrafa"}},
     {{"EDTGTI_DESCRICAO", "garrafa 600"}}, {{"EDTGTI_DESCRICAO", "long neck"}}, "CERVEJA GARRAFA", "GARRAFA",
     "GARRAFA 600", "LONG NECK", "Não foi possível gravar o Código de Barras!",
     "Outro usuário alterou este Código de Barras depois que ele foi aberto aqui: nada foi gravado. Reabra-o pelo "
     "botão Editar na listagem.",
     "A gravação anterior deste Código de Barras pode ter sido concluída: nada foi gravado agora. Reabra-o pelo "
     "botão Editar na listagem para conferir."},
    {"header", "", "BTNSALVAR", "", "", "SELECT NCM_DESCRICAO FROM NCM WHERE NCM_CODIGO = '22030000'",
     {{"EDTNCM_DESCRICAO", "cervejas"}}, {}, {{"EDTNCM_DESCRICAO", "cervejas de trigo"}}, "CERVEJAS DE MALTE",
     "CERVEJAS", "", "CERVEJAS DE TRIGO", "Não foi possível salvar o NCM.",
     "Outro usuário alterou este NCM depois que ele foi aberto aqui: nada foi salvo. Reabra o NCM para ver como ele "
     "está agora.",
     "A gravação anterior deste NCM pode ter sido concluída: nada foi salvo agora. Reabra o NCM para conferir como "
     "ele ficou."},
};

class Base_NCM_EdTest : public test::EditorNCMFixture {
protected:
    bool NaLista() const { return PaginaAtiva() != nullptr && PaginaAtiva()->ClassName() == "TfrmBase_NCM"; }

    static void RegraICMSRJ()
    {
        Exec("INSERT INTO NCM_TRIBUTACAO_ICMSIPI (NCM_CODIGO, TIC_TIPOOPERACAO, TIC_UF, TIC_REGIME, TIC_TIPOTRANSACAO,"
             " TIC_ORIGEM, CFO_CODIGO, ICM_CST, ICM_MODALIDADEICMS, ICM_ALIQUOTA, IPI_CST) VALUES"
             " ('22030000', 1, 'RJ', 3, 3, 0, 5102, '00', 3, 18, '99')");
    }
    // Opens the editor on `codigo` and, for a dialog's row, the row with "Editar".
    void AbreLinha(const TLinhaEditada& linha, const std::string& codigo = "22030000")
    {
        AbreEditor("CRUD|E|" + codigo);
        if (!linha.chave.empty())
            EnviaAcao("CRUD|E|" + linha.chave);
    }
    // The same in the other browser, whose session starts on the NCM list.
    void AbreLinhaNoOutroNavegador(const TLinhaEditada& linha)
    {
        TrocaNavegador();
        EnviaAcao("CRUD|E|22030000");
        Desenha();
        if (!linha.chave.empty())
            EnviaAcao("CRUD|E|" + linha.chave);
    }
    // Whether a save's reply closed what it saved: the dialog hidden, or the editor left.
    bool Fechou(const TLinhaEditada& linha, const nlohmann::json& resposta) const
    {
        return linha.chave.empty() ? NaLista() : TemScriptIgual(resposta, "$('#" + linha.modal + "').modal('hide');");
    }

    // The statements executed so far by the database session that serves the page's
    // requests (one test session alone gets the same pooled session back every time).
    // The reading counts itself: two readings in a row differ by one.
    std::int64_t ComandosExecutados()
    {
        TZConnection& conexao = Sessao()->DM->conConexao;
        TZQuery query(&conexao);
        query.SetSQL({"SELECT VARIABLE_VALUE AS N FROM information_schema.SESSION_STATUS",
                      "WHERE VARIABLE_NAME = 'COM_STMT_EXECUTE'"});
        query.Open();
        const std::int64_t n = query.FieldByName("N").AsInteger();
        query.Close();
        conexao.Release();
        return n;
    }
};

TEST_F(Base_NCM_EdTest, TheKeyShapesThatOpenThePage)
{
    Exec("INSERT INTO NCM_GTIN (NCM_CODIGO, GTI_CODIGO, GTI_DESCRICAO) VALUES ('22029900', '78900097', 'REFRIGERANTE')");
    struct Caso {
        std::string acao;
        bool inserindo;
        std::string codigo;  // CodigoNCM
        bool codigoSomenteLeitura;
        std::string descricao;
        int status;
        std::string foco;
        std::string marcaGTIN;  // what the barcode listing holds
    };
    const std::vector<Caso> casos = {
        {"CRUD|E|22030000", false, "22030000", true, "CERVEJAS DE MALTE", 0, "EDTNCM_DESCRICAO", "07891000100011"},
        {"CRUD|E|22030000;NCM", false, "22030000", true, "CERVEJAS DE MALTE", 0, "EDTNCM_DESCRICAO", "78900080"},
        {"CRUD|I|22029900;NCM", true, "22029900", true, "", 1, "EDTNCM_DESCRICAO", "78900097"},
        {"CRUD|I| 22029900 ;NCM", true, "22029900", true, "", 1, "EDTNCM_DESCRICAO", "78900097"},
        {"CRUD|I|", true, "", false, "", 1, "EDTNCM_CODIGO", "-- Sem dados informados --"},
        {"CRUD|I|22030000", true, "", false, "", 1, "EDTNCM_CODIGO", "-- Sem dados informados --"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.acao);
        const std::string html = AbreEditor(caso.acao);
        ASSERT_TRUE(EditorAberto());
        EXPECT_NE(html.find("<title>Vendrasol | Início</title>"), std::string::npos);
        EXPECT_EQ(Editor().Inserindo, caso.inserindo);
        EXPECT_EQ(Editor().CodigoNCM, caso.codigo);
        EXPECT_EQ(Edit("edtNCM_CODIGO").Text(), caso.codigo);
        EXPECT_EQ(Edit("edtNCM_CODIGO").ReadOnly(), caso.codigoSomenteLeitura);
        EXPECT_EQ(Edit("edtNCM_DESCRICAO").Text(), caso.descricao);
        EXPECT_EQ(Combo("edtNCM_STATUS").ItemIndex(), caso.status);
        EXPECT_EQ(Boot(html).value("focus", ""), caso.foco);
        EXPECT_NE(Listagem("lblGTIN").find(caso.marcaGTIN), std::string::npos);
        EXPECT_EQ(Listagem("lblTribICMS").find("dtTribICMS") != std::string::npos, !caso.inserindo);
        EXPECT_EQ(Listagem("lblTIC_UF"), "");
    }
}

// An open reads the header (when editing: the stored row as it is, then what the page
// shows of it), each listing once at the draw that shows it, and the notification
// drop-down; a draw of the open page reads the listings again.
TEST_F(Base_NCM_EdTest, AnOpenAndEachDrawRunTheirStatementsOnce)
{
    struct Caso {
        std::string acao;
        std::int64_t aoAbrir;  // header, listings and drop-down
    };
    const std::vector<Caso> casos = {
        {"CRUD|E|22030000", 6},
        {"CRUD|I|22030000;NCM", 4},
        {"CRUD|I|", 1},  // no code: no header, no listing
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.acao);
        AbrePagina<TfrmBase_NCM>();
        std::int64_t antes = ComandosExecutados();
        EnviaAcao(caso.acao);
        const std::string html = Desenha();
        ASSERT_TRUE(EditorAberto());
        EXPECT_EQ(ComandosExecutados() - antes - 1, caso.aoAbrir);
        EXPECT_NE(html.find(Listagem("lblGTIN")), std::string::npos);

        antes = ComandosExecutados();
        Desenha();
        EXPECT_EQ(ComandosExecutados() - antes - 1, caso.aoAbrir == 1 ? 1 : 4);
    }
}

TEST_F(Base_NCM_EdTest, TheStoredStatusSelectsItsItem)
{
    const std::vector<std::pair<std::string, int>> casos = {{"1", 0}, {"0", 1}, {"NULL", 0}, {"7", -1}};
    for (const auto& [status, indice] : casos) {
        Exec("UPDATE NCM SET NCM_STATUS = " + status + " WHERE NCM_CODIGO = '22030000'");
        AbreEditor("CRUD|E|22030000");
        EXPECT_EQ(Combo("edtNCM_STATUS").ItemIndex(), indice) << status;
    }
    EnviaEvento("BTNSALVAR", "click", {{"EDTNCM_DESCRICAO", "CERVEJAS"}});
    EXPECT_EQ(Valor("SELECT NCM_STATUS FROM NCM WHERE NCM_CODIGO = '22030000'"), "0");
}

TEST_F(Base_NCM_EdTest, ACodeThatIsNotFiledGoesBackToTheListAndSaysSo)
{
    AbrePagina<TfrmBase_NCM>();
    EnviaAcao("CRUD|E|99999999");
    const std::string html = Desenha();
    EXPECT_TRUE(NaLista());
    EXPECT_NE(Boot(html).dump().find("O NCM 99999999 não está cadastrado."), std::string::npos);

    EnviaAcao("CRUD|E|<b>'x");
    EXPECT_NE(Boot(Desenha()).dump().find("O NCM <b>\\\\'x não está cadastrado."), std::string::npos);
}

TEST_F(Base_NCM_EdTest, TheStateFilterMarksThePageAndFiltersTheICMSListingOnly)
{
    Administrador("MG");
    AbreEditor("CRUD|E|22030000");
    EXPECT_EQ(Listagem("lblTIC_UF"), " - <b>MG</b>");
    EXPECT_NE(Listagem("lblTribICMS").find("ICMS;22030000;1;MG;3;1;0"), std::string::npos);
    EXPECT_EQ(Listagem("lblTribICMS").find(";SP;"), std::string::npos);
    EXPECT_NE(Listagem("lblTribPIS").find("PIS;22030000;0;3;2"), std::string::npos);
}

TEST_F(Base_NCM_EdTest, ARefreshRebuildsTheListingsButNotTheHeader)
{
    AbreEditor("CRUD|E|22030000");
    Exec("UPDATE NCM SET NCM_DESCRICAO = 'OUTRA' WHERE NCM_CODIGO = '22030000';"
         "DELETE FROM NCM_GTIN WHERE GTI_CODIGO = '78900080'");
    Desenha();
    EXPECT_EQ(Listagem("lblGTIN").find("78900080"), std::string::npos);
    EXPECT_EQ(Edit("edtNCM_DESCRICAO").Text(), "CERVEJAS DE MALTE");
}

TEST_F(Base_NCM_EdTest, EachKindIsDeletedAfterTheConfirmationAndOnlyItsListingIsRebuilt)
{
    struct Caso {
        std::string chave;
        std::string tabela;
        std::string listagem;
        std::string titulo;
        std::string mensagem;
    };
    const std::vector<Caso> casos = {
        {"ICMS;22030000;1;SP;3;1;0", "NCM_TRIBUTACAO_ICMSIPI", "LBLTRIBICMS", "Exclusão de Tributação",
         "Tributação de ICMS/IPI excluída com sucesso!"},
        {"PIS;22030000;0;3;2", "NCM_TRIBUTACAO_PISCOFINS", "LBLTRIBPIS", "Exclusão de Tributação",
         "Tributação de PIS/COFINS excluída com sucesso!"},
        {"GTIN;22030000;07891000100011", "NCM_GTIN", "LBLGTIN", "Exclusão de EAN/GTIN", "EAN/GTIN excluído com sucesso!"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.chave);
        AbreEditor("CRUD|E|22030000");
        const auto pergunta = EnviaAcao("CRUD|X|" + caso.chave);
        EXPECT_TRUE(TemScript(pergunta, "text: \"Confirma exclusão do registro selecionado?\"")) << pergunta.dump();
        EXPECT_TRUE(TemScript(pergunta, "BTNCONFEXCLUSAO.click();"));
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM " + caso.tabela + " WHERE NCM_CODIGO = '22030000'"), "2");

        const auto confirmacao = EnviaEvento("BTNCONFEXCLUSAO", "click");
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM " + caso.tabela + " WHERE NCM_CODIGO = '22030000'"), "1");
        EXPECT_TRUE(TemInit(confirmacao, "content.title = '" + caso.titulo + "';content.message = '" + caso.mensagem));
        EXPECT_TRUE(TemInit(confirmacao, "type: 'success'"));
        for (const std::string listagem : {"LBLTRIBICMS", "LBLTRIBPIS", "LBLGTIN"})
            EXPECT_EQ(Mudancas(confirmacao, listagem).contains("html"), listagem == caso.listagem) << listagem;
        EXPECT_EQ(Mudancas(confirmacao, caso.listagem).at("html").get<std::string>().find(caso.chave),
                  std::string::npos);

        // "Sim" again deletes nothing more; asked again, the row is gone, and that is still a success.
        EXPECT_TRUE(EnviaEvento("BTNCONFEXCLUSAO", "click").at("init").empty());
        EnviaAcao("CRUD|X|" + caso.chave);
        EXPECT_TRUE(TemInit(EnviaEvento("BTNCONFEXCLUSAO", "click"), caso.mensagem));
    }
    EXPECT_EQ(Log(), "");
}

// "Excluir" on one row, then "Editar" on another while the question shows (a held click
// on a slow link): "Sim" deletes the row it asked about, not the one the session last named.
TEST_F(Base_NCM_EdTest, TheConfirmationDeletesTheRowItAskedAboutWhateverCameAfter)
{
    struct Caso {
        std::string excluida;
        std::string editada;
        std::string consulta;  // a column that tells the listing's two rows apart
        std::string restante;  // its value in the row left
    };
    const std::vector<Caso> casos = {
        {"ICMS;22030000;1;SP;3;1;0", "ICMS;22030000;1;MG;3;1;0", "SELECT GROUP_CONCAT(TIC_UF) FROM NCM_TRIBUTACAO_ICMSIPI",
         "MG"},
        {"PIS;22030000;0;3;2", "PIS;22030000;1;3;3",
         "SELECT GROUP_CONCAT(TPC_TIPOOPERACAO) FROM NCM_TRIBUTACAO_PISCOFINS", "1"},
        {"GTIN;22030000;78900080", "GTIN;22030000;07891000100011",
         "SELECT GROUP_CONCAT(GTI_CODIGO) FROM NCM_GTIN WHERE NCM_CODIGO = '22030000'", "07891000100011"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.excluida);
        AbreEditor("CRUD|E|22030000");
        EnviaAcao("CRUD|X|" + caso.excluida);
        EXPECT_FALSE(EnviaAcao("CRUD|E|" + caso.editada).at("scripts").empty());  // its dialog opens
        EXPECT_EQ(Sessao()->Chave, caso.editada);
        EnviaEvento("BTNCONFEXCLUSAO", "click");
        EXPECT_EQ(Valor(caso.consulta), caso.restante);
        RepoeBase();
    }
}

TEST_F(Base_NCM_EdTest, AKeyThatNamesNoRowIsNeitherConfirmedNorDeleted)
{
    AbreEditor("CRUD|E|22030000");
    for (const std::string chave : {"ICMS;22030000;um;SP;3;1;0", "ICMS;22030000;1;SP;3;1", "PIS;22030000;0;3;2;1",
                                    "GTIN;22030000", "NCM;22030000", "22030000", ""}) {
        const auto pergunta = EnviaAcao("CRUD|X|" + chave);
        EXPECT_TRUE(pergunta.at("scripts").empty()) << chave;
        // Even a click that no dialog asked for deletes nothing.
        const auto clique = EnviaEvento("BTNCONFEXCLUSAO", "click");
        EXPECT_TRUE(clique.at("init").empty()) << chave;
    }
    EXPECT_EQ(Valor("SELECT (SELECT COUNT(*) FROM NCM_TRIBUTACAO_ICMSIPI) + (SELECT COUNT(*) FROM "
                    "NCM_TRIBUTACAO_PISCOFINS) + (SELECT COUNT(*) FROM NCM_GTIN)"),
              "7");
}

// Another program keeps the table locked past the session's time limit: the deletion
// says why it failed.
TEST_F(Base_NCM_EdTest, AFailedDeletionIsLoggedAndReportedUnderOneTitleWithItsReason)
{
    EscreveConfig("limite_consulta=1\n");
    AbreEditor("CRUD|E|22030000");
    EnviaAcao("CRUD|X|GTIN;22030000;78900080");
    const auto resposta = ComTabelaTravada("NCM_GTIN", [this] { return EnviaEvento("BTNCONFEXCLUSAO", "click"); });
    EXPECT_TRUE(TemInit(resposta, "content.title = 'Exclusão de Tributação';content.message = 'Não foi possível "
                                  "exclusão do registro! A operação demorou demais e foi interrompida. Tente novamente "
                                  "em instantes.';content.icon = 'none';"))
        << resposta.dump();
    EXPECT_TRUE(Mudancas(resposta, "LBLGTIN").empty());
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_GTIN WHERE GTI_CODIGO = '78900080'"), "1");
    EXPECT_NE(Log().find(" - TfrmBase_NCM_Ed.BTNCONFEXCLUSAOAsyncClick: "), std::string::npos);
}

TEST_F(Base_NCM_EdTest, EditButtonsOpenTheirKindsDialogAndBadKeysNothing)
{
    AbreEditor("CRUD|E|22030000");
    const auto gtin = EnviaAcao("CRUD|E|GTIN;22030000;78900080");
    EXPECT_TRUE(TemScriptIgual(gtin, "$('#ModalGTIN').modal('show');"));
    EXPECT_EQ(Edit("edtGTI_CODIGO").Text(), "78900080");

    const auto icms = EnviaAcao("CRUD|E|ICMS;22030000;1;SP;3;1;0");
    EXPECT_TRUE(TemScriptIgual(icms, "$('#ModalCadICMS').modal('show');"));
    EXPECT_EQ(Combo("edtTIC_UF").SelectedValue(), "SP");

    const auto pis = EnviaAcao("CRUD|E|PIS;22030000;0;3;2");
    EXPECT_TRUE(TemScriptIgual(pis, "$('#ModalCadPIS').modal('show');"));
    EXPECT_EQ(Combo("edtPIS_CST").SelectedValue(), "70");
    EXPECT_TRUE(TemScriptIgual(EnviaEvento("BTNINCLUIPIS", "click"), "$('#ModalCadPIS').modal('show');"));

    for (const std::string acao : {"CRUD|E|ICMS;22030000;1;SP;3;1;x", "CRUD|E|PIS;22030000;0;3", "CRUD|E|GTIN;a;b;c",
                                   "CRUD|E|22030000", "CRUD|Z|GTIN;22030000;78900080", "CRUD|E"}) {
        const auto resposta = EnviaAcao(acao);
        EXPECT_TRUE(resposta.at("scripts").empty() && resposta.at("init").empty()) << acao << resposta.dump();
    }
    EXPECT_TRUE(EditorAberto());
}

TEST_F(Base_NCM_EdTest, ABlankDescriptionIsRefusedAndNothingIsWritten)
{
    AbreEditor("CRUD|E|22030000");
    const auto resposta = EnviaEvento("BTNSALVAR", "click", {{"EDTNCM_DESCRICAO", "  \t "}});
    EXPECT_TRUE(TemInit(resposta, "content.title = 'Cadastro de NCM';content.message = 'Informe uma Descrição para o "
                                  "NCM';content.icon = 'fas fa-exclamation-circle';"));
    EXPECT_TRUE(TemScriptIgual(resposta, "document.getElementById(\"dvNCM_DESCRICAO\").className = \"form-group "
                                         "has-error col col-xs-12 col-sm-12 col-md-8 col-lg-9\";"));
    EXPECT_EQ(resposta.value("focus", ""), "EDTNCM_DESCRICAO");
    EXPECT_TRUE(EditorAberto());
    EXPECT_EQ(Valor("SELECT NCM_DESCRICAO FROM NCM WHERE NCM_CODIGO = '22030000'"), "CERVEJAS DE MALTE");
}

TEST_F(Base_NCM_EdTest, SavingTrimsAndUpperCasesAndReturnsToTheList)
{
    AbreEditor("CRUD|E|22030000");
    // A posted code is ignored: the code of an NCM being edited is read-only.
    EnviaEvento("BTNSALVAR", "click",
                {{"EDTNCM_CODIGO", "11111111"}, {"EDTNCM_DESCRICAO", "  cervejas <b>\"'\\ de malte "},
                 {"EDTNCM_STATUS", "1"}});
    EXPECT_TRUE(NaLista());
    EXPECT_EQ(Valor("SELECT NCM_DESCRICAO FROM NCM WHERE NCM_CODIGO = '22030000'"), "CERVEJAS <B>\"'\\ DE MALTE");
    EXPECT_EQ(Valor("SELECT NCM_STATUS FROM NCM WHERE NCM_CODIGO = '22030000'"), "0");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM WHERE NCM_DATAULTIMAALTERACAO >= NOW() - INTERVAL 1 MINUTE"), "1");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM"), "2");

    const std::string html = AbreEditor("CRUD|E|22030000");
    EXPECT_NE(html.find("value=\"CERVEJAS &lt;B&gt;&quot;&#39;\\ DE MALTE\""), std::string::npos);
}

TEST_F(Base_NCM_EdTest, ANewNCMIsInsertedUnpublishedThenUpdated)
{
    AbreEditor("CRUD|I|");
    EnviaEvento("BTNSALVAR", "click", {{"EDTNCM_CODIGO", "22029900"}, {"EDTNCM_DESCRICAO", "refrigerantes"}});
    EXPECT_TRUE(NaLista());
    EXPECT_EQ(Valor("SELECT CONCAT(NCM_DESCRICAO, '|', NCM_STATUS, '|', NCM_DATACADASTRO IS NOT NULL) FROM NCM "
                    "WHERE NCM_CODIGO = '22029900'"),
              "REFRIGERANTES|0|1");

    // A dialog's save writes the header of a new NCM first; the page's own save then updates it.
    AbreEditor("CRUD|I|22011000;NCM");
    EnviaEvento("BTNSALVARGTIN", "click",
                {{"EDTNCM_DESCRICAO", "aguas"}, {"EDTGTI_CODIGO", "78900103"}, {"EDTGTI_DESCRICAO", "agua"}});
    EXPECT_FALSE(Editor().Inserindo);
    EnviaEvento("BTNSALVAR", "click", {{"EDTNCM_DESCRICAO", "aguas minerais"}, {"EDTNCM_STATUS", "0"}});
    EXPECT_TRUE(NaLista());
    EXPECT_EQ(Valor("SELECT CONCAT(NCM_DESCRICAO, '|', NCM_STATUS) FROM NCM WHERE NCM_CODIGO = '22011000'"),
              "AGUAS MINERAIS|1");
}

TEST_F(Base_NCM_EdTest, ANewNCMNeedsACodeThatIsNotFiledYet)
{
    AbreEditor("CRUD|I|");
    struct Caso {
        std::string codigo;
        std::string mensagem;
    };
    // A code with the row keys' or the action string's separator could never be reopened;
    // one with blanks at an end would be filed so, though listed as if without them.
    const std::string separador = "O Código do NCM não pode conter \";\" nem \"|\"";
    const std::string espacos = "O Código do NCM não pode começar nem terminar com espaços";
    for (const Caso& caso : std::vector<Caso>{{"   ", "Informe um Código para o NCM"},
                                              {"22030000", "O NCM 22030000 já está cadastrado."},
                                              {"0406;1010", separador},
                                              {"|", separador},
                                              {" 22029900", espacos},
                                              {"22029900 ", espacos},
                                              {"2202\t", espacos}}) {
        const auto resposta =
            EnviaEvento("BTNSALVAR", "click", {{"EDTNCM_CODIGO", caso.codigo}, {"EDTNCM_DESCRICAO", "OUTRA"}});
        EXPECT_TRUE(TemInit(resposta, caso.mensagem)) << resposta.dump();
        EXPECT_TRUE(TemScriptIgual(resposta, "document.getElementById(\"dvNCM_CODIGO\").className = \"form-group "
                                             "has-error\";"));
        EXPECT_EQ(resposta.value("focus", ""), "EDTNCM_CODIGO");
        ASSERT_TRUE(EditorAberto());
        EXPECT_TRUE(Editor().Inserindo);
    }
    EXPECT_EQ(Valor("SELECT NCM_DESCRICAO FROM NCM WHERE NCM_CODIGO = '22030000'"), "CERVEJAS DE MALTE");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM"), "2");
}

TEST_F(Base_NCM_EdTest, ACodeWithoutSeparatorsIsFiledAndItsRowsOpen)
{
    AbreEditor("CRUD|I|");
    const std::string codigo = "0406.1'<\"";
    EnviaEvento("BTNSALVARGTIN", "click",
                {{"EDTNCM_CODIGO", codigo}, {"EDTNCM_DESCRICAO", "queijos"}, {"EDTGTI_CODIGO", "78900097"},
                 {"EDTGTI_DESCRICAO", "queijo"}});
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_GTIN WHERE NCM_CODIGO = '0406.1''<\"'"), "1");
    EXPECT_TRUE(TemScriptIgual(EnviaAcao("CRUD|E|GTIN;" + codigo + ";78900097"), "$('#ModalGTIN').modal('show');"));
    EXPECT_EQ(Edit("edtGTI_DESCRICAO").Text(), "QUEIJO");
}

// The header goes on file with a dialog's first save; from then on the page edits that
// NCM: its code edit is read-only, and neither a code sent for it nor one it may hold
// retargets a write to another NCM.
TEST_F(Base_NCM_EdTest, OnceANewNCMIsFiledItsStoredCodeKeysEveryWrite)
{
    AbreEditor("CRUD|I|");
    const auto resposta = EnviaEvento("BTNSALVARGTIN", "click",
                                      {{"EDTNCM_CODIGO", "04069090"}, {"EDTNCM_DESCRICAO", "queijos"},
                                       {"EDTGTI_CODIGO", "78900097"}, {"EDTGTI_DESCRICAO", "queijo"}});
    EXPECT_EQ(Mudancas(resposta, "EDTNCM_CODIGO").value("readOnly", false), true) << resposta.dump();

    EnviaEvento("BTNINCLUIPIS", "click");
    EnviaEvento("BTNSALVARPIS", "click",
                {{"EDTNCM_CODIGO", "22030000"}, {"EDTTPC_TIPOTRANSACAO", "0"}, {"EDTPIS_CST", "0"},
                 {"EDTPIS_ALIQUOTA", "1,65"}, {"EDTCOF_CST", "0"}, {"EDTCOF_ALIQUOTA", "7,6"}});
    EXPECT_EQ(Edit("edtNCM_CODIGO").Text(), "04069090");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_TRIBUTACAO_PISCOFINS WHERE NCM_CODIGO = '04069090'"), "1");

    Edit("edtNCM_CODIGO").SetText("22030000");  // however the edit came to hold another code
    EnviaEvento("BTNSALVAR", "click",
                {{"EDTNCM_CODIGO", "22030000"}, {"EDTNCM_DESCRICAO", "queijos finos"}, {"EDTNCM_STATUS", "0"}});
    EXPECT_TRUE(NaLista());
    EXPECT_EQ(Valor("SELECT CONCAT(NCM_DESCRICAO, '|', NCM_STATUS) FROM NCM WHERE NCM_CODIGO = '22030000'"),
              "CERVEJAS DE MALTE|1");
    EXPECT_EQ(Valor("SELECT CONCAT(NCM_DESCRICAO, '|', NCM_STATUS) FROM NCM WHERE NCM_CODIGO = '04069090'"),
              "QUEIJOS FINOS|1");
}

// The new NCM's code lies behind the dialog, so a save refused for it closes the dialog
// with the code marked and focused; the include button then brings back what was typed.
TEST_F(Base_NCM_EdTest, ADialogSaveRefusedForTheNewCodeClosesAndComesBackAsTyped)
{
    struct Caso {
        std::string modal;
        std::string inclui;
        std::string salva;
        std::string codigo;  // the refused code and why
        std::string motivo;
        std::function<Valores()> valores;
        std::function<bool()> comoDigitado;
        std::string tabela;
    };
    const auto item = [this](const std::string& combo, const std::string& valor) {
        return std::to_string(IndiceValor(Combo(combo).Items(), valor));
    };
    const std::vector<Caso> casos = {
        {"ModalCadICMS", "BTNINCLUIICMS", "BTNSALVARICMS", "", "Informe um Código para o NCM",
         [&] {
             return Valores{{"EDTTIC_TIPOTRANSACAO", item("edtTIC_TIPOTRANSACAO", "3")},
                            {"EDTCFO_CODIGO", "5102"},
                            {"EDTICM_CST", item("edtICM_CST", "00")},
                            {"EDTICM_MODALIDADEICMS", item("edtICM_MODALIDADEICMS", "3")},
                            {"EDTICM_ALIQUOTA", "18"},
                            {"EDTIPI_CST", item("edtIPI_CST", "99")}};
         },
         [&] { return Edit("edtCFO_CODIGO").Text() == "5102" && Combo("edtICM_CST").SelectedValue() == "00"; },
         "NCM_TRIBUTACAO_ICMSIPI"},
        {"ModalCadPIS", "BTNINCLUIPIS", "BTNSALVARPIS", "22030000", "O NCM 22030000 já está cadastrado.",
         [&] {
             return Valores{{"EDTTPC_TIPOTRANSACAO", item("edtTPC_TIPOTRANSACAO", "3")},
                            {"EDTPIS_CST", item("edtPIS_CST", "01")},
                            {"EDTPIS_ALIQUOTA", "1,65"},
                            {"EDTCOF_CST", item("edtCOF_CST", "01")},
                            {"EDTCOF_ALIQUOTA", "7,6"}};
         },
         [&] { return Combo("edtTPC_TIPOTRANSACAO").SelectedValue() == "3" && Edit("edtPIS_ALIQUOTA").Text() == "1,65"; },
         "NCM_TRIBUTACAO_PISCOFINS"},
        {"ModalGTIN", "BTNINCLUIGTIN", "BTNSALVARGTIN", "04|06", "O Código do NCM não pode conter",
         [] { return Valores{{"EDTGTI_CODIGO", "78900097"}, {"EDTGTI_DESCRICAO", "queijo"}}; },
         [&] { return Edit("edtGTI_CODIGO").Text() == "78900097" && Edit("edtGTI_DESCRICAO").Text() == "QUEIJO"; },
         "NCM_GTIN"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.modal);
        AbreEditor("CRUD|I|");
        EnviaEvento(caso.inclui, "click");
        Valores valores = caso.valores();
        valores.insert(valores.end(), {{"EDTNCM_CODIGO", caso.codigo}, {"EDTNCM_DESCRICAO", "queijos"}});
        const auto recusa = EnviaEvento(caso.salva, "click", valores);
        EXPECT_TRUE(TemInit(recusa, caso.motivo)) << recusa.dump();
        EXPECT_EQ(recusa.at("scripts"),
                  nlohmann::json({"document.getElementById(\"dvNCM_CODIGO\").className = \"form-group has-error\";",
                                  "$('#" + caso.modal + "').modal('hide');"}));
        EXPECT_EQ(recusa.value("focus", ""), "EDTNCM_CODIGO");
        EXPECT_TRUE(Editor().Inserindo);

        const auto reaberto = EnviaEvento(caso.inclui, "click");
        EXPECT_TRUE(TemScriptIgual(reaberto, "$('#" + caso.modal + "').modal('show');"));
        EXPECT_TRUE(caso.comoDigitado());

        const auto gravado = EnviaEvento(caso.salva, "click", {{"EDTNCM_CODIGO", "04069090"}});
        EXPECT_TRUE(TemScriptIgual(gravado, "$('#" + caso.modal + "').modal('hide');")) << gravado.dump();
        EXPECT_EQ(Valor("SELECT COUNT(*) FROM " + caso.tabela + " WHERE NCM_CODIGO = '04069090'"), "1");
        // Once saved, the next include starts afresh.
        EnviaEvento(caso.inclui, "click");
        EXPECT_FALSE(caso.comoDigitado());
        Exec("DELETE FROM NCM WHERE NCM_CODIGO = '04069090'; DELETE FROM " + caso.tabela +
             " WHERE NCM_CODIGO = '04069090'");
    }
    EXPECT_EQ(Valor("SELECT NCM_DESCRICAO FROM NCM WHERE NCM_CODIGO = '22030000'"), "CERVEJAS DE MALTE");
}

// Two users open one row; the first saves it (twice: his own write does not count as
// another user's), then the second is told that it changed, writes nothing and keeps
// what he typed, until he opens it again.
TEST_F(Base_NCM_EdTest, TwoUsersSavingOneRowTheSecondIsToldAndUndoesNothing)
{
    RegraICMSRJ();
    for (const TLinhaEditada& linha : kLinhas) {
        SCOPED_TRACE(linha.nome);
        AbreLinha(linha);
        AbreLinhaNoOutroNavegador(linha);
        TrocaNavegador();
        EXPECT_TRUE(Fechou(linha, EnviaEvento(linha.salva, "click", linha.primeira)));
        if (!linha.segunda.empty()) {
            EXPECT_TRUE(Fechou(linha, EnviaEvento(linha.salva, "click", linha.segunda)));
        }
        const std::string doPrimeiro = Valor(linha.consulta);
        EXPECT_EQ(doPrimeiro, linha.segunda.empty() ? linha.aposPrimeira : linha.aposSegunda);

        TrocaNavegador();
        const auto recusa = EnviaEvento(linha.salva, "click", linha.outra);
        EXPECT_FALSE(Fechou(linha, recusa));
        EXPECT_TRUE(EditorAberto());
        EXPECT_TRUE(TemInit(recusa, linha.alterada)) << recusa.dump();
        EXPECT_EQ(Valor(linha.consulta), doPrimeiro);
        const auto& [campo, valor] = linha.outra.front();
        const auto* edit = Editor().FindControlAs<TIWEdit>(campo);
        ASSERT_NE(edit, nullptr) << campo;
        EXPECT_EQ(UpperCase(edit->Text()), UpperCase(valor)) << "what was typed stays";
        if (!linha.listagem.empty()) {
            EXPECT_FALSE(Mudancas(recusa, linha.listagem).empty()) << "the listing shows the row as it is now";
        }

        if (linha.chave.empty()) {
            EnviaEvento("BTNCANCELAR", "click");
            EnviaAcao("CRUD|E|22030000");
            Desenha();
        } else {
            EnviaAcao("CRUD|E|" + linha.chave);
        }
        EXPECT_TRUE(Fechou(linha, EnviaEvento(linha.salva, "click", linha.outra)));
        EXPECT_EQ(Valor(linha.consulta), linha.aposOutra);
    }
}

// What the comparison counts: every column of the stored row, those the page does not
// show included; a deleted row is told as such. Nothing is written either way.
TEST_F(Base_NCM_EdTest, AChangeOfAColumnThePageDoesNotShowOrADeletionIsToldToo)
{
    RegraICMSRJ();
    const std::vector<std::pair<std::string, std::string>> mudancas = {
        {"UPDATE NCM SET NCM_DATAULTIMAALTERACAO = '2001-02-03 04:05:06'",
         "Outro usuário alterou este NCM depois que ele foi aberto aqui"},
        {"DELETE FROM NCM WHERE NCM_CODIGO = '22030000'", "Este NCM foi excluído por outro usuário: nada foi salvo."},
        {"UPDATE NCM_TRIBUTACAO_ICMSIPI SET TIC_DATACADASTRO = '2001-02-03' WHERE TIC_UF = 'RJ'",
         "Outro usuário alterou esta Tributação de ICMS/IPI"},
        {"DELETE FROM NCM_TRIBUTACAO_PISCOFINS WHERE TPC_TIPOOPERACAO = 1",
         "Esta Tributação de PIS/COFINS foi excluída por outro usuário: nada foi gravado."},
        {"UPDATE NCM_GTIN SET GTI_DATAULTIMAALTERACAO = '2001-02-03' WHERE GTI_CODIGO = '78900080'",
         "Outro usuário alterou este Código de Barras"},
    };
    const TLinhaEditada* linhas[] = {&kLinhas[3], &kLinhas[3], &kLinhas[0], &kLinhas[1], &kLinhas[2]};
    for (std::size_t i = 0; i < mudancas.size(); ++i) {
        const TLinhaEditada& linha = *linhas[i];
        SCOPED_TRACE(mudancas[i].first);
        AbreLinha(linha);
        Exec(mudancas[i].first);
        const std::string depois = Valor(linha.consulta);
        const auto resposta = EnviaEvento(linha.salva, "click", linha.primeira);
        EXPECT_TRUE(TemInit(resposta, mudancas[i].second)) << resposta.dump();
        EXPECT_FALSE(Fechou(linha, resposta));
        EXPECT_EQ(Valor(linha.consulta), depois);
        EXPECT_EQ(Edit(linha.primeira.front().first).Text(), UpperCase(linha.primeira.front().second));
        RepoeBase();
        RegraICMSRJ();
    }
}

// The editor opened with the code spelled otherwise than it is filed (a trailing blank,
// as a notification's code can carry; another letter case): the page keeps the code as
// filed, and a row opened with "Editar" saves unchanged, under the key it was loaded by.
TEST_F(Base_NCM_EdTest, AnEditorOpenedWithAnotherSpellingOfTheCodeSavesUnderTheFiledOne)
{
    RegraICMSRJ();
    Exec("INSERT INTO NCM (NCM_CODIGO, NCM_DESCRICAO, NCM_STATUS) VALUES ('AB12CD', 'LETRAS', 1)");
    for (const auto& [pedido, arquivado] :
         std::vector<std::pair<std::string, std::string>>{{"22030000 ", "22030000"}, {"ab12cd", "AB12CD"}}) {
        AbreEditor("CRUD|E|" + pedido);
        EXPECT_EQ(Editor().CodigoNCM, arquivado);
        EXPECT_EQ(Edit("edtNCM_CODIGO").Text(), arquivado);
    }
    const std::string regras = Valor("SELECT (SELECT COUNT(*) FROM NCM_TRIBUTACAO_ICMSIPI) + (SELECT COUNT(*) FROM "
                                     "NCM_TRIBUTACAO_PISCOFINS) + (SELECT COUNT(*) FROM NCM_GTIN)");
    for (const TLinhaEditada& linha : kLinhas) {
        SCOPED_TRACE(linha.nome);
        AbreLinha(linha, "22030000 ");
        const auto resposta = EnviaEvento(linha.salva, "click");
        EXPECT_TRUE(Fechou(linha, resposta)) << resposta.dump();
        EXPECT_EQ(Valor(linha.consulta), linha.original);
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_GTIN WHERE NCM_CODIGO = '22030000' AND GTI_DATAULTIMAALTERACAO IS NOT "
                    "NULL"),
              "1");
    EXPECT_EQ(Valor("SELECT (SELECT COUNT(*) FROM NCM_TRIBUTACAO_ICMSIPI) + (SELECT COUNT(*) FROM "
                    "NCM_TRIBUTACAO_PISCOFINS) + (SELECT COUNT(*) FROM NCM_GTIN)"),
              regras);
}

// The database gone before a save: the save says so after what it could not do. Its
// answer lost once the commit had reached the server: the save says that the change may
// have been saved and to look, not that it failed. The page stays as it was either way,
// and a further save from it finds its own change stored: it asks to reopen the record,
// without blaming another user, and writes nothing.
TEST_F(Base_NCM_EdTest, ASaveWhoseDatabaseFallsSaysWhatBecameOfIt)
{
    RegraICMSRJ();
    const std::string inacessivel = "O banco de dados não está acessível no momento. Tente novamente em instantes.";
    const std::string talvez = "A conexão com o banco de dados caiu antes da confirmação, e a alteração pode ter sido "
                               "gravada. Reabra o registro para conferir.";
    for (const TLinhaEditada& linha : kLinhas) {
        for (const bool perdeResposta : {false, true}) {
            SCOPED_TRACE(linha.nome + (perdeResposta ? ", answer lost" : ", database gone"));
            test::DatabaseRelay repasse(ServidorBanco().Host, ServidorBanco().Port);
            ConfiguraBanco("127.0.0.1", repasse.Port());
            AbreLinha(linha);
            if (perdeResposta)
                repasse.LoseAnswerTo("COMMIT");
            else
                repasse.Stop();
            const auto resposta = EnviaEvento(linha.salva, "click", linha.primeira);
            EXPECT_TRUE(TemInit(resposta, perdeResposta ? talvez : linha.falha + " " + inacessivel))
                << resposta.dump();
            EXPECT_TRUE(EditorAberto());
            EXPECT_FALSE(Fechou(linha, resposta));
            EXPECT_EQ(Valor(linha.consulta), perdeResposta ? linha.aposPrimeira : linha.original);
            if (perdeResposta) {
                const auto outra = EnviaEvento(linha.salva, "click", linha.outra);
                EXPECT_TRUE(TemInit(outra, linha.incerta)) << outra.dump();
                EXPECT_FALSE(Fechou(linha, outra));
                EXPECT_EQ(Valor(linha.consulta), linha.aposPrimeira);
            }
            RepoeBase();
            RegraICMSRJ();
        }
    }
    EXPECT_NE(Log().find(" - TfrmBase_NCM_Ed.btnSalvarAsyncClick: "), std::string::npos) << Log();
}

TEST_F(Base_NCM_EdTest, CancelWritesNothingAndReturnsToTheList)
{
    AbreEditor("CRUD|E|22030000");
    EnviaEvento("BTNCANCELAR", "click", {{"EDTNCM_DESCRICAO", "OUTRA"}});
    EXPECT_TRUE(NaLista());
    EXPECT_EQ(Valor("SELECT NCM_DESCRICAO FROM NCM WHERE NCM_CODIGO = '22030000'"), "CERVEJAS DE MALTE");
}

TEST_F(Base_NCM_EdTest, TheFieldGroupsGetTheirClasses)
{
    AbreEditor("CRUD|I|");
    EXPECT_TRUE(TemScriptIgual(EnviaEvento("EDTNCM_CODIGO", "change", {{"EDTNCM_CODIGO", "2203"}}),
                               "document.getElementById(\"dvNCM_CODIGO\").className = \"form-group\";"));
    EXPECT_TRUE(EnviaEvento("EDTNCM_CODIGO", "exit", {{"EDTNCM_CODIGO", "2203"}}).at("scripts").empty());
    EXPECT_TRUE(TemScriptIgual(EnviaEvento("EDTNCM_CODIGO", "exit", {{"EDTNCM_CODIGO", " "}}),
                               "document.getElementById(\"dvNCM_CODIGO\").className = \"form-group has-error\";"));
    EXPECT_TRUE(TemScriptIgual(EnviaEvento("EDTNCM_DESCRICAO", "change", {{"EDTNCM_DESCRICAO", "x"}}),
                               "document.getElementById(\"dvNCM_DESCRICAO\").className = \"form-group col col-xs-12 "
                               "col-sm-12 col-md-8 col-lg-9\";"));
}

}  // namespace
}  // namespace vs
