// The NCM editor in a session: the keys that open it, the state mark, the listings'
// buttons (edit by kind, delete after the confirmation), the header save and cancel, and
// the field groups' classes.

#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"

#include <cstdint>
#include <functional>

#include "core/DataModule.h"
#include "core/Formatacao.h"
#include "tests/pages/Base_NCM_Ed/EditorNCMFixture.h"

namespace vs {
namespace {

class Base_NCM_EdTest : public test::EditorNCMFixture {
protected:
    bool NaLista() const { return PaginaAtiva() != nullptr && PaginaAtiva()->ClassName() == "TfrmBase_NCM"; }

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

// An open reads the header (when editing), each listing once at the draw that shows it,
// and the notification drop-down; a draw of the open page reads the listings again.
TEST_F(Base_NCM_EdTest, AnOpenAndEachDrawRunTheirStatementsOnce)
{
    struct Caso {
        std::string acao;
        std::int64_t aoAbrir;  // header, listings and drop-down
    };
    const std::vector<Caso> casos = {
        {"CRUD|E|22030000", 5},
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

        // The same key again: the row is gone, and that is still a success.
        EXPECT_TRUE(TemInit(EnviaEvento("BTNCONFEXCLUSAO", "click"), caso.mensagem));
    }
    EXPECT_EQ(Log(), "");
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

TEST_F(Base_NCM_EdTest, AFailedDeletionIsLoggedAndReportedUnderOneTitle)
{
    AbreEditor("CRUD|E|22030000");
    EnviaAcao("CRUD|X|GTIN;22030000;78900080");
    Exec("RENAME TABLE NCM_GTIN TO NCM_GTIN_FORA");
    const auto resposta = EnviaEvento("BTNCONFEXCLUSAO", "click");
    Exec("RENAME TABLE NCM_GTIN_FORA TO NCM_GTIN");
    EXPECT_TRUE(TemInit(resposta, "content.title = 'Exclusão de Tributação';content.message = 'Não foi possível "
                                  "exclusão do registro!';content.icon = 'none';"))
        << resposta.dump();
    EXPECT_TRUE(Mudancas(resposta, "LBLGTIN").empty());
    EXPECT_NE(Log().find(" - TfrmBase_NCM_Ed.BTNCONFEXCLUSAOAsyncClick: "), std::string::npos);
    EXPECT_NE(Log().find("NCM_GTIN"), std::string::npos);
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
    // A code with the row keys' or the action string's separator could never be reopened.
    const std::string separador = "O Código do NCM não pode conter \";\" nem \"|\"";
    for (const Caso& caso : std::vector<Caso>{{"   ", "Informe um Código para o NCM"},
                                              {"22030000", "O NCM 22030000 já está cadastrado."},
                                              {"0406;1010", separador},
                                              {"|", separador}}) {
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
    using Valores = std::vector<std::pair<std::string, std::string>>;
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
