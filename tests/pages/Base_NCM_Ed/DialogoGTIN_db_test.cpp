// The NCM editor's EAN/GTIN dialog: opening it for a new code and on a filed one, its
// checks in order, the refusal of a code filed under another NCM or, as a new one, under
// this NCM, the REPLACE of a loaded code, the header of a new NCM written with the
// barcode in one transaction, and a write the database refuses.

#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"

#include "tests/pages/Base_NCM_Ed/EditorNCMFixture.h"

namespace vs {
namespace {

// The script that shows the dialog; a response that lacks it means the dialog stayed closed.
const std::string kAbre = "$('#ModalGTIN').modal('show');";
// The script that hides the dialog. A cancel sends it, and so does a successful save. If a save's
// response lacks it, the dialog stayed open.
const std::string kFecha = "$('#ModalGTIN').modal('hide');";
// The code group's resting classes, which opening the dialog sets. kErroCodigo below is the same
// class string with has-error added.
const std::string kRepousoCodigo = "document.getElementById(\"dvGTI_CODIGO\").className = \"form-group col col-auto\";";
// The description group rests in col-auto but errs in the wide breakpoint columns. Its change
// handler in the first test uses yet another wide set. Each string is matched exactly, so none of
// them can stand in for another.
const std::string kRepousoDescricao =
    "document.getElementById(\"dvGTI_DESCRICAO\").className = \"form-group col col-auto\";";
const std::string kErroCodigo =
    "document.getElementById(\"dvGTI_CODIGO\").className = \"form-group has-error col col-auto\";";
const std::string kErroDescricao = "document.getElementById(\"dvGTI_DESCRICAO\").className = \"form-group has-error "
                                   "col col-xs-12 col-sm-12 col-md-8 col-lg-9\";";

// Adds two helpers to the editor fixture: a save that posts both dialog fields in one click, and a
// read of every filed barcode, so a test can prove a refusal wrote nothing.
class DialogoGTINTest : public test::EditorNCMFixture {
protected:
    // Posts the code and description together with the save click. `status` goes to EnviaEvento
    // unchanged; every test here leaves it at 200.
    nlohmann::json Salva(const std::string& codigo, const std::string& descricao, unsigned status = 200)
    {
        return EnviaEvento("BTNSALVARGTIN", "click", {{"EDTGTI_CODIGO", codigo}, {"EDTGTI_DESCRICAO", descricao}},
                           status);
    }
    // Every code in NCM_GTIN, sorted and comma-joined. Two reads compare equal only when no code
    // was added or removed.
    static std::string Barcodes() { return Valor("SELECT GROUP_CONCAT(GTI_CODIGO ORDER BY GTI_CODIGO) FROM NCM_GTIN"); }
};

// Editing a filed code locks the code edit and fills the description. The include button then
// empties both fields, unlocks the code and moves focus to it instead of the description.
TEST_F(DialogoGTINTest, OpeningForANewCodeEmptiesAndEnablesTheCode)
{
    AbreEditor("CRUD|E|22030000");
    // The action carries the GTIN row key: kind, NCM, then the code.
    auto resposta = EnviaAcao("CRUD|E|GTIN;22030000;07891000100011");
    EXPECT_EQ(Edit("edtGTI_CODIGO").Text(), "07891000100011");
    // A loaded code is its row's key and cannot be retyped; a later save writes under it.
    EXPECT_FALSE(Edit("edtGTI_CODIGO").Enabled());
    EXPECT_EQ(Edit("edtGTI_DESCRICAO").Text(), "CERVEJA LATA");
    EXPECT_TRUE(TemScriptIgual(resposta, kRepousoCodigo) && TemScriptIgual(resposta, kRepousoDescricao));
    EXPECT_TRUE(TemScriptIgual(resposta, kAbre));
    EXPECT_EQ(resposta.value("focus", ""), "EDTGTI_DESCRICAO");

    resposta = EnviaEvento("BTNINCLUIGTIN", "click");
    EXPECT_EQ(Edit("edtGTI_CODIGO").Text(), "");
    EXPECT_TRUE(Edit("edtGTI_CODIGO").Enabled());
    EXPECT_EQ(Edit("edtGTI_DESCRICAO").Text(), "");
    // An include sends exactly the two group resets followed by the open, in this order.
    EXPECT_EQ(resposta.at("scripts"), nlohmann::json({kRepousoCodigo, kRepousoDescricao, kAbre}));
    EXPECT_EQ(resposta.value("focus", ""), "EDTGTI_CODIGO");

    // A cancel only hides. Each edit's change resets its own group, with classes that differ from
    // the resting ones set on opening.
    EXPECT_EQ(EnviaEvento("BTNCANCELARGTIN", "click").at("scripts"), nlohmann::json({kFecha}));
    EXPECT_EQ(EnviaEvento("EDTGTI_CODIGO", "change").at("scripts"),
              nlohmann::json({"document.getElementById(\"dvGTI_CODIGO\").className = \"form-group\";"}));
    EXPECT_EQ(EnviaEvento("EDTGTI_DESCRICAO", "change").at("scripts"),
              nlohmann::json({"document.getElementById(\"dvGTI_DESCRICAO\").className = \"form-group col col-xs-12 "
                              "col-sm-12 col-md-8 col-lg-9\";"}));
}

// The row is deleted after the editor was drawn, so the listing still offers it. The action must
// warn the user and redraw the listing without it.
TEST_F(DialogoGTINTest, ACodeDeletedMeanwhileIsNotOpened)
{
    AbreEditor("CRUD|E|22030000");
    Exec("DELETE FROM NCM_GTIN WHERE GTI_CODIGO = '78900080'");
    const auto resposta = EnviaAcao("CRUD|E|GTIN;22030000;78900080");
    EXPECT_FALSE(TemScriptIgual(resposta, kAbre));
    EXPECT_TRUE(TemInit(resposta, "O Código de Barras selecionado não está mais cadastrado."));
    // The LBLGTIN change carries the listing's new HTML, from which the deleted code must be gone.
    EXPECT_EQ(Mudancas(resposta, "LBLGTIN").at("html").get<std::string>().find("78900080"), std::string::npos);
}

TEST_F(DialogoGTINTest, TheChecksComeInOrderAndARefusalWritesNothing)
{
    struct Caso {
        std::string codigo;
        std::string descricao;
        std::string mensagem;
        std::string grupo;
        std::string foco;
    };
    const std::string invalido = "Informe um Código de Barras válido";
    const std::string semDescricao = "Informe uma Descrição do Produto para o Código de Barras";
    // The code check comes before the description check. Eight digits pass it, so the blank
    // description is what fails in that case. Seven or fifteen digits fail, and separators are not
    // counted: "123-456 7" holds only seven digits. The last two cases refuse codes already filed,
    // one under another NCM and one under this NCM.
    const std::vector<Caso> casos = {
        {"", "", invalido, kErroCodigo, "EDTGTI_CODIGO"},
        {"1234567", "LATA", invalido, kErroCodigo, "EDTGTI_CODIGO"},
        {"ABCDEFGHIJ", "LATA", invalido, kErroCodigo, "EDTGTI_CODIGO"},
        {"123-456 7", "LATA", invalido, kErroCodigo, "EDTGTI_CODIGO"},
        {"123456789012345", "LATA", invalido, kErroCodigo, "EDTGTI_CODIGO"},
        {"12345678", " \t ", semDescricao, kErroDescricao, "EDTGTI_DESCRICAO"},
        {"7891000100028", "NOTEBOOK", "O Código de Barras informado já está vinculado ao NCM 84713012", kErroCodigo,
         "EDTGTI_CODIGO"},
        // A new code that this NCM files already: its description is not replaced.
        {"07891000100011", "OUTRA",
         "O Código de Barras 07891000100011 já está cadastrado neste NCM. Para alterar a descrição, use o botão "
         "Editar na listagem.",
         kErroCodigo, "EDTGTI_CODIGO"},
    };
    AbreEditor("CRUD|E|22030000");
    const std::string antes = Barcodes();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.codigo + "|" + caso.descricao);
        // Each case opens the dialog for include, so the code edit is enabled and a filed code
        // arrives as a new one rather than a loaded one.
        EnviaEvento("BTNINCLUIGTIN", "click");
        const auto resposta = Salva(caso.codigo, caso.descricao);
        // Each refusal is a notification with the dialog's title, the case's message and the error
        // icon, shown for 4000 ms.
        EXPECT_TRUE(TemInit(resposta, "content.title = 'Cadastro de GTIN';content.message = '" + caso.mensagem +
                                          "';content.icon = 'fas fa-exclamation-circle';"))
            << resposta.dump();
        EXPECT_TRUE(TemInit(resposta, "delay: 4000,"));
        // The only script is the failing group's error class: the dialog is neither closed nor
        // reopened.
        EXPECT_EQ(resposta.at("scripts"), nlohmann::json({caso.grupo}));
        EXPECT_EQ(resposta.value("focus", ""), caso.foco);
        // No LBLGTIN change comes back: a refusal leaves the listing as drawn.
        EXPECT_TRUE(Mudancas(resposta, "LBLGTIN").empty());
    }
    // The set of codes is unchanged. The filed code keeps its description although the last case
    // posted OUTRA.
    EXPECT_EQ(Barcodes(), antes);
    EXPECT_EQ(Valor("SELECT GTI_DESCRICAO FROM NCM_GTIN WHERE GTI_CODIGO = '07891000100011'"), "CERVEJA LATA");
}

TEST_F(DialogoGTINTest, ACodeIsFiledAsItsDigitsAndFiledAgainUnderTheSameNCM)
{
    AbreEditor("CRUD|E|22030000");
    EnviaEvento("BTNINCLUIGTIN", "click");
    // Dashes and spaces are dropped from the code, so 7891000100035 is filed. The description is
    // trimmed and uppercased, markup included.
    auto resposta = Salva("789-1000 10003 5", "  cerveja <b>\"puro\"</b> malte ");
    EXPECT_TRUE(TemScriptIgual(resposta, kFecha));
    EXPECT_TRUE(resposta.at("init").empty()) << "no success message";
    EXPECT_EQ(Valor("SELECT CONCAT(NCM_CODIGO, '|', GTI_DESCRICAO, '|', GTI_DATAULTIMAALTERACAO IS NOT NULL) "
                    "FROM NCM_GTIN WHERE GTI_CODIGO = '7891000100035'"),
              "22030000|CERVEJA <B>\"PURO\"</B> MALTE|1");
    // The listing escapes the stored markup when it draws the new row.
    EXPECT_NE(Mudancas(resposta, "LBLGTIN").at("html").get<std::string>().find(
                  "7891000100035</div></td><td>CERVEJA &lt;B&gt;&quot;PURO&quot;&lt;/B&gt; MALTE</td>"),
              std::string::npos);

    // The same code under the same NCM: its description is replaced.
    EnviaAcao("CRUD|E|GTIN;22030000;07891000100011");
    // The code edit is locked after loading, so a save with an empty code still writes under the
    // loaded one. A count of three shows the REPLACE added no row.
    resposta = Salva("", "lata 350ml");
    EXPECT_TRUE(TemScriptIgual(resposta, kFecha));
    EXPECT_EQ(Valor("SELECT GTI_DESCRICAO FROM NCM_GTIN WHERE GTI_CODIGO = '07891000100011'"), "LATA 350ML");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_GTIN WHERE NCM_CODIGO = '22030000'"), "3");
}

TEST_F(DialogoGTINTest, ANewNCMGetsItsHeaderWithItsFirstBarcode)
{
    AbreEditor("CRUD|I|22029900;NCM");
    EnviaEvento("BTNINCLUIGTIN", "click");
    // The NCM description is posted together with the barcode, because the header is written from
    // it in the same save.
    const auto resposta = EnviaEvento(
        "BTNSALVARGTIN", "click",
        {{"EDTNCM_DESCRICAO", "refrigerantes"}, {"EDTGTI_CODIGO", "78900097"}, {"EDTGTI_DESCRICAO", "guarana"}});
    EXPECT_TRUE(TemScriptIgual(resposta, kFecha));
    // Once the header is in, the editor leaves insert mode and keeps the code, so later saves do
    // not write the header again.
    EXPECT_FALSE(Editor().Inserindo);
    EXPECT_EQ(Editor().CodigoNCM, "22029900");
    // The header's description is uppercased like the barcode's, and its status is written as 0.
    EXPECT_EQ(Valor("SELECT CONCAT(NCM_DESCRICAO, '|', NCM_STATUS) FROM NCM WHERE NCM_CODIGO = '22029900'"),
              "REFRIGERANTES|0");
    EXPECT_EQ(Valor("SELECT GTI_DESCRICAO FROM NCM_GTIN WHERE NCM_CODIGO = '22029900'"), "GUARANA");
}

// The save is refused because the code is filed under another NCM, yet the header stays filed and
// insert mode ends. No barcode is filed under the new NCM.
TEST_F(DialogoGTINTest, OnANewNCMTheOtherNCMsRefusalKeepsTheHeader)
{
    AbreEditor("CRUD|I|22029900;NCM");
    const auto resposta = EnviaEvento(
        "BTNSALVARGTIN", "click",
        {{"EDTNCM_DESCRICAO", "refrigerantes"}, {"EDTGTI_CODIGO", "7891000100028"}, {"EDTGTI_DESCRICAO", "x"}});
    EXPECT_TRUE(TemInit(resposta, "já está vinculado ao NCM 84713012"));
    EXPECT_FALSE(Editor().Inserindo);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM WHERE NCM_CODIGO = '22029900'"), "1");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_GTIN WHERE NCM_CODIGO = '22029900'"), "0");
}

TEST_F(DialogoGTINTest, AFailedWriteIsLoggedAndToldAndOnANewNCMLeavesNoHeader)
{
    AbreEditor("CRUD|I|22029900;NCM");
    EnviaEvento("BTNINCLUIGTIN", "click");
    // Longer than the column: the database refuses the barcode after the header went in.
    const auto resposta = EnviaEvento(
        "BTNSALVARGTIN", "click",
        {{"EDTNCM_DESCRICAO", "refrigerantes"}, {"EDTGTI_CODIGO", "78900097"}, {"EDTGTI_DESCRICAO", std::string(101, 'A')}});
    // The user gets a generic sentence; the database's own text goes only to the log.
    EXPECT_TRUE(TemInit(resposta, "content.title = 'Cadastro de GTIN';content.message = 'Não foi possível gravar o "
                                  "Código de Barras! O banco de dados recusou a operação.';content.icon = 'fas fa-exclamation-circle';"))
        << resposta.dump();
    EXPECT_FALSE(TemScriptIgual(resposta, kFecha));
    // The dialog stays open with the typed values, so the user can correct them and save again.
    EXPECT_EQ(Edit("edtGTI_DESCRICAO").Text(), std::string(101, 'A')) << "what was typed stays";
    // No 'web: event' line appears: the click handler logs the failure itself, once, with the
    // database's message.
    EXPECT_EQ(Log().find("web: event"), std::string::npos) << Log();
    const std::string linha = " - TfrmBase_NCM_Ed.btnSalvarGTINAsyncClick: ";
    const std::size_t achado = Log().find(linha);
    EXPECT_NE(achado, std::string::npos) << Log();
    // A second search, started after the first match, finds nothing, so the handler's line was
    // written once.
    EXPECT_EQ(Log().find(linha, achado + 1), std::string::npos) << "one line";
    EXPECT_NE(Log().find("Data too long for column 'GTI_DESCRICAO'"), std::string::npos);
    // The header and the barcode were in one transaction, so neither remains. Insert mode stays
    // on, so the next save writes the header again.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM WHERE NCM_CODIGO = '22029900'"), "0");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_GTIN WHERE NCM_CODIGO = '22029900'"), "0");
    EXPECT_TRUE(Editor().Inserindo);

    // The same save with a description that fits goes through.
    EXPECT_TRUE(TemScriptIgual(EnviaEvento("BTNSALVARGTIN", "click", {{"EDTGTI_DESCRICAO", "GUARANA"}}), kFecha));
    // The retry posts only the description; the other fields keep what the failed save left in
    // them. This time the header is filed.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM WHERE NCM_CODIGO = '22029900'"), "1");
}

}  // namespace
}  // namespace vs
