// The NCM editor's ICMS/IPI rule dialog in a session: opening it for a new rule and on
// a stored one, the groups each CST shows, the error-mark resets, a refused save, the
// REPLACE with its values, the header of a new NCM written with its first rule, a write
// the database refuses, and input the page must refuse.

#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"

#include <algorithm>

#include "core/Formatacao.h"
#include "tests/pages/Base_NCM_Ed/EditorNCMFixture.h"

namespace vs {
namespace {

// The script that shows the ICMS dialog; a response that lacks it means the dialog stayed closed.
const std::string kAbre = "$('#ModalCadICMS').modal('show');";
// The script that hides the dialog, sent by a cancel or a successful save.
const std::string kFecha = "$('#ModalCadICMS').modal('hide');";

// Builds the exact className assignment the page sends for one group. Tests compare whole script
// strings, so quoting and spacing must match the page's.
std::string Classe(const std::string& grupo, const std::string& classes)
{
    return "document.getElementById(\"" + grupo + "\").className = \"" + classes + "\";";
}
// Joins one display assignment per group into a single string, the way the page sends a whole
// batch as one init entry. An empty list gives an empty string.
std::string Exibe(const std::vector<std::string>& grupos, bool exibe)
{
    std::string script;
    for (const auto& g : grupos)
        script += "document.getElementById(\"" + g + "\").style.display = '" + (exibe ? "block" : "none") + "';";
    return script;
}

// The eight groups the ICMS CST controls. Every CST change first hides all eight in one script,
// then shows its own subset in a second one.
const std::vector<std::string> kGruposICMS = {
    "dvICM_MODALIDADEICMS",   "dvICM_ALIQUOTA",    "dvICM_ALIQUOTAREDUCAOICMS", "dvICMSST1",
    "dvICM_MODALIDADEICMSST", "dvICM_ALIQUOTAMVA", "dvICM_ALIQUOTAICMSST",      "dvICM_ALIQUOTAREDUCAOICMSST"};

// The class changes of opening the dialog, in their order.
nlohmann::json GruposEmRepouso()
{
    // The two CST groups rest in the full-width col-12; every other group rests in col-auto.
    nlohmann::json scripts = nlohmann::json::array();
    // The seventeen groups in the order the page resets them. Whole-array comparisons depend on
    // that order.
    for (const std::string grupo :
         {"dvTIC_TIPOOPERACAO", "dvTIC_UF", "dvTIC_REGIME", "dvTIC_TIPOTRANSACAO", "dvTIC_ORIGEM", "dvCFO_CODIGO",
          "dvICM_CST", "dvICM_MODALIDADEICMS", "dvICM_ALIQUOTA", "dvICM_ALIQUOTAREDUCAOICMS", "dvICM_MODALIDADEICMSST",
          "dvICM_ALIQUOTAMVA", "dvICM_ALIQUOTAICMSST", "dvICM_ALIQUOTAREDUCAOICMSST", "dvIPI_CST", "dvIPI_ALIQUOTA",
          "dvIPI_ENQUADRAMENTO"})
        scripts.push_back(Classe(grupo, grupo == "dvICM_CST" || grupo == "dvIPI_CST" ? "form-group col col-12"
                                                                                        : "form-group col col-auto"));
    // The CEST's group too, which the seventeen leave out.
    scripts.push_back(Classe("dvCES_CODIGO", "form-group col col-auto"));
    return scripts;
}

using Valores = std::vector<std::pair<std::string, std::string>>;

class DialogoICMSTest : public test::EditorNCMFixture {
protected:
    // The index that the browser posts for the item of `combo` whose value is `valor`.
    std::string Item(const std::string& combo, const std::string& valor) const
    {
        // Combos post the selected index, not the value. For example, Item("edtICM_CST", "00") is
        // the position of "00" among that combo's current items.
        return std::to_string(IndiceValor(Combo(combo).Items(), valor));
    }
    // The exit rule 5102 / CST 00 / modality 3 / 18% / IPI 99 / transaction 3, as typed
    // into the dialog opened for a new rule.
    Valores SaidaCST00() const
    {
        // Only these six fields are posted. Every other field keeps what the include click set, as
        // the new-NCM test's stored row shows: operation 1, UF MG, regime 3 and origin 0.
        return {{"EDTTIC_TIPOTRANSACAO", Item("edtTIC_TIPOTRANSACAO", "3")},
                {"EDTCFO_CODIGO", "5102"},
                {"EDTICM_CST", Item("edtICM_CST", "00")},
                {"EDTICM_MODALIDADEICMS", Item("edtICM_MODALIDADEICMS", "3")},
                {"EDTICM_ALIQUOTA", "18"},
                {"EDTIPI_CST", Item("edtIPI_CST", "99")}};
    }
    // `valores` with the fields of `mais` put in or replaced.
    static Valores Com(Valores valores, const Valores& mais)
    {
        // A field already in the list is replaced in place and a new one is appended, so the
        // posted order is that of `valores`, with additions last.
        for (const auto& [campo, valor] : mais) {
            auto it = std::find_if(valores.begin(), valores.end(), [&](const auto& v) { return v.first == campo; });
            if (it != valores.end())
                it->second = valor;
            else
                valores.emplace_back(campo, valor);
        }
        return valores;
    }
    // Posts `valores` with the save click; `status` goes to EnviaEvento unchanged, and only the
    // refused-choice test passes 400.
    nlohmann::json Salva(const Valores& valores, unsigned status = 200)
    {
        return EnviaEvento("BTNSALVARICMS", "click", valores, status);
    }
    // Every column of the rule of `uf` and transaction 3 under `ncm`, "|"-joined.
    static std::string Regra(const std::string& ncm, const std::string& uf, int transacao = 3)
    {
        // CONCAT_WS skips NULL arguments, which would shift later columns. The observation is
        // wrapped so a NULL shows as the word NULL, and an empty text shows as nothing after the
        // last bar.
        return Valor("SELECT CONCAT_WS('|', TIC_TIPOOPERACAO, TIC_UF, TIC_REGIME, TIC_TIPOTRANSACAO, TIC_ORIGEM,"
                     " CES_CODIGO, CFO_CODIGO, ICM_CST, ICM_MODALIDADEICMS, ICM_ALIQUOTA, ICM_ALIQUOTAREDUCAOICMS,"
                     " ICM_MODALIDADEICMSST, ICM_ALIQUOTAMVA, ICM_ALIQUOTAICMSST, ICM_ALIQUOTAREDUCAOICMSST, IPI_CST,"
                     " IPI_ALIQUOTA, IPI_ENQUADRAMENTO, COALESCE(TIC_OBSERVACAO, 'NULL'))"
                     " FROM NCM_TRIBUTACAO_ICMSIPI WHERE NCM_CODIGO = '" +
                     ncm + "' AND TIC_UF = '" + uf + "' AND TIC_TIPOTRANSACAO = " + std::to_string(transacao));
    }
    // The count of every stored rule, compared before and after a save that must write nothing.
    static std::string Regras() { return Valor("SELECT COUNT(*) FROM NCM_TRIBUTACAO_ICMSIPI"); }
    // A stored rule of 22030000 in RJ, transaction 2, with every column given.
    static void RegraRJ(const std::string& cst, const std::string& cfop, const std::string& ipi,
                        const std::string& modalidade = "1")
    {
        // Values go in by column position, in the order Regra reads them: key 1/RJ/1/2/5, CEST,
        // CFOP, ICMS CST, modality, rates 18 and 10, ST modality 4, rates 40, 17 and 5, IPI CST,
        // rate 3.9, framing, then an observation with markup. `cfop` is not quoted, so "NULL"
        // stores a null CFOP.
        Exec("INSERT INTO NCM_TRIBUTACAO_ICMSIPI VALUES ('22030000', 1, 'RJ', 1, 2, 5, '0302100', " + cfop +
             ", '" + cst + "', " + modalidade + ", 18, 10, 4, 40, 17, 5, '" + ipi +
             "', 3.9, '999', 'retém <b>o</b> ICMS-ST', '2020-01-01', '2020-01-01')");
    }
};

// Opening for a new rule sets the same defaults each time. When the filter is set, the UF takes it
// and is locked.
TEST_F(DialogoICMSTest, OpeningForANewRuleSetsTheDefaults)
{
    struct Caso {
        std::string filtro;
        bool aposEdicao;  // opened after a stored rule was loaded (key combos locked)
        std::string uf;
        bool ufHabilitada;
    };
    // With no filter the UF defaults to MG. Filter SP chooses SP and locks the combo. The third
    // case loads a stored rule first and checks that its values and key locks do not carry over.
    const std::vector<Caso> casos = {{"", false, "MG", true}, {"SP", false, "SP", false}, {"", true, "MG", true}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.filtro + (caso.aposEdicao ? " after an edit" : ""));
        Administrador(caso.filtro);
        AbreEditor("CRUD|E|22030000");
        if (caso.aposEdicao) {
            RegraRJ("70", "5401", "50");
            EnviaAcao("CRUD|E|ICMS;22030000;1;RJ;1;2;5");
            // Precondition: loading did lock the key combos, so the include below is what unlocks
            // them.
            ASSERT_FALSE(Combo("edtTIC_REGIME").Enabled());
        }
        const auto resposta = EnviaEvento("BTNINCLUIICMS", "click");
        EXPECT_EQ(Combo("edtTIC_TIPOOPERACAO").SelectedValue(), "1");
        EXPECT_FALSE(Combo("edtTIC_TIPOOPERACAO").Enabled());
        EXPECT_EQ(Combo("edtTIC_UF").SelectedValue(), caso.uf);
        EXPECT_EQ(Combo("edtTIC_UF").Enabled(), caso.ufHabilitada);
        EXPECT_EQ(Combo("edtTIC_REGIME").SelectedValue(), "3");
        // An index of -1 means nothing is chosen. The transaction and both CSTs start empty, and
        // the save refuses a missing transaction or ICMS CST.
        EXPECT_EQ(Combo("edtTIC_TIPOTRANSACAO").ItemIndex(), -1);
        EXPECT_EQ(Combo("edtTIC_ORIGEM").SelectedValue(), "0");
        for (const char* chave : {"edtTIC_REGIME", "edtTIC_TIPOTRANSACAO", "edtTIC_ORIGEM"})
            EXPECT_TRUE(Combo(chave).Enabled()) << chave;
        EXPECT_EQ(Edit("edtCES_CODIGO").Text(), "");
        EXPECT_EQ(Edit("edtCFO_CODIGO").Text(), "");
        EXPECT_EQ(Combo("edtICM_CST").ItemIndex(), -1);
        EXPECT_EQ(Combo("edtICM_MODALIDADEICMS").SelectedValue(), "3");
        EXPECT_EQ(Combo("edtICM_MODALIDADEICMSST").SelectedValue(), "4");
        for (const char* taxa : {"edtICM_ALIQUOTA", "edtICM_ALIQUOTAREDUCAOICMS", "edtICM_ALIQUOTAMVA",
                                 "edtICM_ALIQUOTAICMSST", "edtICM_ALIQUOTAREDUCAOICMSST", "edtIPI_ALIQUOTA"})
            EXPECT_EQ(Edit(taxa).Text(), "0") << taxa;
        EXPECT_EQ(Combo("edtIPI_CST").ItemIndex(), -1);
        EXPECT_EQ(Edit("edtIPI_ENQUADRAMENTO").Text(), "");
        EXPECT_EQ(Controle<TIWMemo>("edtTIC_OBSERVACAO").Text(), "");

        // The seventeen resets and the CEST reset, then the open, in exactly this order.
        nlohmann::json scripts = GruposEmRepouso();
        scripts.push_back(kAbre);
        EXPECT_EQ(resposta.at("scripts"), scripts);
        // With both CSTs empty no ICMS group and no IPI rate shows.
        EXPECT_EQ(resposta.at("init"), nlohmann::json({Exibe(kGruposICMS, false), Exibe({"dvIPI_ALIQUOTA"}, false)}));
        // Focus lands on the transaction, the first field the dialog leaves empty.
        EXPECT_EQ(resposta.value("focus", ""), "EDTTIC_TIPOTRANSACAO");
    }
}

TEST_F(DialogoICMSTest, LoadingARuleFillsTheDialogAndLocksItsKey)
{
    AbreEditor("CRUD|E|22030000");
    // The CFOP is stored as NULL here.
    RegraRJ("70", "NULL", "50");
    const auto resposta = EnviaAcao("CRUD|E|ICMS;22030000;1;RJ;1;2;5");
    EXPECT_EQ(Combo("edtTIC_TIPOOPERACAO").SelectedValue(), "1");
    EXPECT_EQ(Combo("edtTIC_UF").SelectedValue(), "RJ");
    EXPECT_EQ(Combo("edtTIC_REGIME").SelectedValue(), "1");
    EXPECT_EQ(Combo("edtTIC_TIPOTRANSACAO").SelectedValue(), "2");
    EXPECT_EQ(Combo("edtTIC_ORIGEM").SelectedValue(), "5");
    for (const char* chave :
         {"edtTIC_TIPOOPERACAO", "edtTIC_UF", "edtTIC_REGIME", "edtTIC_TIPOTRANSACAO", "edtTIC_ORIGEM"})
        EXPECT_FALSE(Combo(chave).Enabled()) << chave;
    EXPECT_EQ(Edit("edtCES_CODIGO").Text(), "0302100");
    EXPECT_EQ(Edit("edtCFO_CODIGO").Text(), "0") << "an empty CFOP shows 0";
    EXPECT_EQ(Combo("edtICM_CST").SelectedValue(), "70");
    // Only the five key combos are locked; the CST stays editable.
    EXPECT_TRUE(Combo("edtICM_CST").Enabled());
    EXPECT_EQ(Combo("edtICM_MODALIDADEICMS").SelectedValue(), "1");
    EXPECT_EQ(Edit("edtICM_ALIQUOTA").Text(), "18");
    EXPECT_EQ(Edit("edtICM_ALIQUOTAREDUCAOICMS").Text(), "10");
    EXPECT_EQ(Combo("edtICM_MODALIDADEICMSST").SelectedValue(), "4");
    EXPECT_EQ(Edit("edtICM_ALIQUOTAMVA").Text(), "40");
    EXPECT_EQ(Edit("edtICM_ALIQUOTAICMSST").Text(), "17");
    EXPECT_EQ(Edit("edtICM_ALIQUOTAREDUCAOICMSST").Text(), "5");
    EXPECT_EQ(Combo("edtIPI_CST").SelectedValue(), "50");
    // The stored 3.9 shows with a comma, the decimal mark the edits take.
    EXPECT_EQ(Edit("edtIPI_ALIQUOTA").Text(), "3,9");
    EXPECT_EQ(Edit("edtIPI_ENQUADRAMENTO").Text(), "999");
    EXPECT_EQ(Controle<TIWMemo>("edtTIC_OBSERVACAO").Text(), "retém <b>o</b> ICMS-ST");

    // The two CST rules reset their groups first, then the dialog's groups, then it opens.
    nlohmann::json scripts = {Classe("dvICM_CST", "form-group col col-12"),
                              Classe("dvIPI_CST", "form-group col col-12")};
    // Loading runs both CST change handlers first, so their col-12 resets come first, and the
    // dialog's resets then repeat them among the seventeen.
    for (const auto& s : GruposEmRepouso()) scripts.push_back(s);
    scripts.push_back(kAbre);
    EXPECT_EQ(resposta.at("scripts"), scripts);
    // All eight ICMS groups are hidden and then all shown again, since CST 70 uses every one. IPI
    // CST 50 shows its rate.
    EXPECT_EQ(resposta.at("init"), nlohmann::json({Exibe(kGruposICMS, false), Exibe(kGruposICMS, true),
                                                   Exibe({"dvIPI_ALIQUOTA"}, true)}));
    EXPECT_EQ(resposta.value("focus", ""), "EDTCES_CODIGO");
    // Desenha renders the page; the memo's markup must come out escaped.
    EXPECT_NE(Desenha().find("retém &lt;b&gt;o&lt;/b&gt; ICMS-ST"), std::string::npos) << "the memo is escaped";
}

TEST_F(DialogoICMSTest, LoadingShowsTheGroupsOfTheStoredCodes)
{
    struct Caso {
        std::string cst;
        std::string ipi;
        std::string modalidade;
        std::vector<std::string> grupos;
        bool taxaIPI;
        std::string textoTaxaIPI;
        std::string modalidadeEscolhida;
    };
    // Each case lists the stored CSTs and modality, the ICMS groups shown, whether the IPI rate
    // shows, the rate's text and the chosen modality. A hidden IPI rate shows 0 although 3.9 is
    // stored, and modality -1 selects nothing. CST 60, 40 and 7 show no ICMS group.
    const std::vector<Caso> casos = {
        {"00", "99", "3", {"dvICM_MODALIDADEICMS", "dvICM_ALIQUOTA"}, false, "0", "3"},
        {"51", "53", "-1", {"dvICM_MODALIDADEICMS", "dvICM_ALIQUOTA", "dvICM_ALIQUOTAREDUCAOICMS"}, false, "0", ""},
        {"60", "50", "1", {}, true, "3,9", "1"},
        {"40", "", "1", {}, false, "0", "1"},
        {"7", "50", "1", {}, true, "3,9", "1"},
    };
    AbreEditor("CRUD|E|22030000");
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cst + "/" + caso.ipi);
        // Each case replaces the RJ row, so the same key loads the new codes.
        Exec("DELETE FROM NCM_TRIBUTACAO_ICMSIPI WHERE TIC_UF = 'RJ'");
        RegraRJ(caso.cst, "5405", caso.ipi, caso.modalidade);
        const auto resposta = EnviaAcao("CRUD|E|ICMS;22030000;1;RJ;1;2;5");
        // The hide-all script always comes first. An empty subset adds no show script, but the IPI
        // rate's script is always sent.
        nlohmann::json init = {Exibe(kGruposICMS, false)};
        if (!caso.grupos.empty()) init.push_back(Exibe(caso.grupos, true));
        init.push_back(Exibe({"dvIPI_ALIQUOTA"}, caso.taxaIPI));
        EXPECT_EQ(resposta.at("init"), init);
        EXPECT_EQ(Edit("edtIPI_ALIQUOTA").Text(), caso.textoTaxaIPI);
        EXPECT_EQ(Combo("edtICM_MODALIDADEICMS").SelectedValue(), caso.modalidadeEscolhida);
        EXPECT_TRUE(TemScriptIgual(resposta, kAbre));
    }
}

TEST_F(DialogoICMSTest, ARuleDeletedMeanwhileIsNotOpened)
{
    AbreEditor("CRUD|E|22030000");
    Exec("DELETE FROM NCM_TRIBUTACAO_ICMSIPI WHERE TIC_UF = 'SP'");
    const auto resposta = EnviaAcao("CRUD|E|ICMS;22030000;1;SP;3;1;0");
    EXPECT_FALSE(TemScriptIgual(resposta, kAbre));
    EXPECT_TRUE(TemInit(resposta, "content.title = 'Cadastro de Tributação';content.message = 'A Tributação de "
                                  "ICMS/IPI selecionada não está mais cadastrada.';"));
    // The redrawn listing drops only the deleted SP rule; the MG rule stays listed.
    const std::string listagem = Mudancas(resposta, "LBLTRIBICMS").at("html");
    EXPECT_EQ(listagem.find("ICMS;22030000;1;SP"), std::string::npos);
    EXPECT_NE(listagem.find("ICMS;22030000;1;MG"), std::string::npos);
}

TEST_F(DialogoICMSTest, ADatabaseErrorWhileLoadingIsLoggedAndTheDialogStaysClosed)
{
    AbreEditor("CRUD|E|22030000");
    // Renaming a column the load reads makes its query fail. The column is renamed back right
    // after the action, so the rest of the test sees the table as before.
    Exec("ALTER TABLE NCM_TRIBUTACAO_ICMSIPI CHANGE TIC_OBSERVACAO TIC_OBS TEXT NULL");
    const auto resposta = EnviaAcao("CRUD|E|ICMS;22030000;1;SP;3;1;0");
    Exec("ALTER TABLE NCM_TRIBUTACAO_ICMSIPI CHANGE TIC_OBS TIC_OBSERVACAO TEXT NULL");
    EXPECT_FALSE(TemScriptIgual(resposta, kAbre));
    // The user gets no notification; the failure only reaches the log, under EditaTribICMS and
    // naming the column.
    EXPECT_TRUE(resposta.at("init").empty());
    EXPECT_NE(Log().find(" - EditaTribICMS: "), std::string::npos) << Log();
    EXPECT_NE(Log().find("TIC_OBSERVACAO"), std::string::npos);
}

TEST_F(DialogoICMSTest, EachChangeResetsItsGroupAndTheCSTsShowTheirFields)
{
    // Every field except the two CST combos resets only its own group to col-auto and shows or
    // hides nothing.
    const std::vector<std::pair<std::string, std::string>> resets = {
        {"EDTTIC_TIPOOPERACAO", "dvTIC_TIPOOPERACAO"},
        {"EDTTIC_UF", "dvTIC_UF"},
        {"EDTTIC_REGIME", "dvTIC_REGIME"},
        {"EDTTIC_TIPOTRANSACAO", "dvTIC_TIPOTRANSACAO"},
        {"EDTTIC_ORIGEM", "dvTIC_ORIGEM"},
        {"EDTCES_CODIGO", "dvCES_CODIGO"},
        {"EDTCFO_CODIGO", "dvCFO_CODIGO"},
        {"EDTICM_MODALIDADEICMS", "dvICM_MODALIDADEICMS"},
        {"EDTICM_ALIQUOTA", "dvICM_ALIQUOTA"},
        {"EDTICM_ALIQUOTAREDUCAOICMS", "dvICM_ALIQUOTAREDUCAOICMS"},
        {"EDTICM_MODALIDADEICMSST", "dvICM_MODALIDADEICMSST"},
        {"EDTICM_ALIQUOTAMVA", "dvICM_ALIQUOTAMVA"},
        {"EDTICM_ALIQUOTAICMSST", "dvICM_ALIQUOTAICMSST"},
        {"EDTICM_ALIQUOTAREDUCAOICMSST", "dvICM_ALIQUOTAREDUCAOICMSST"},
        {"EDTIPI_ALIQUOTA", "dvIPI_ALIQUOTA"},
        {"EDTIPI_ENQUADRAMENTO", "dvIPI_ENQUADRAMENTO"},
    };
    AbreEditor("CRUD|E|22030000");
    EnviaEvento("BTNINCLUIICMS", "click");
    for (const auto& [controle, grupo] : resets) {
        const auto resposta = EnviaEvento(controle, "change");
        EXPECT_EQ(resposta.at("scripts"), nlohmann::json({Classe(grupo, "form-group col col-auto")})) << controle;
        EXPECT_TRUE(resposta.at("init").empty()) << controle;
    }

    // CST 10 resets its group to col-12. It shows the modality, the rate and the ST groups with
    // their container dvICMSST1, but neither reduction.
    auto resposta = EnviaEvento("EDTICM_CST", "change", {{"EDTICM_CST", Item("edtICM_CST", "10")}});
    EXPECT_EQ(resposta.at("scripts"), nlohmann::json({Classe("dvICM_CST", "form-group col col-12")}));
    EXPECT_EQ(resposta.at("init"),
              nlohmann::json({Exibe(kGruposICMS, false),
                              Exibe({"dvICM_MODALIDADEICMS", "dvICM_ALIQUOTA", "dvICMSST1", "dvICM_MODALIDADEICMSST",
                                     "dvICM_ALIQUOTAMVA", "dvICM_ALIQUOTAICMSST"},
                                    true)}));
    // CST 41 only hides all eight groups.
    resposta = EnviaEvento("EDTICM_CST", "change", {{"EDTICM_CST", Item("edtICM_CST", "41")}});
    EXPECT_EQ(resposta.at("init"), nlohmann::json({Exibe(kGruposICMS, false)}));

    // IPI CST 50 shows its rate and keeps the posted 5.
    resposta =
        EnviaEvento("EDTIPI_CST", "change", {{"EDTIPI_CST", Item("edtIPI_CST", "50")}, {"EDTIPI_ALIQUOTA", "5"}});
    EXPECT_EQ(resposta.at("scripts"), nlohmann::json({Classe("dvIPI_CST", "form-group col col-12")}));
    EXPECT_EQ(resposta.at("init"), nlohmann::json({Exibe({"dvIPI_ALIQUOTA"}, true)}));
    EXPECT_EQ(Edit("edtIPI_ALIQUOTA").Text(), "5");
    // IPI CST 51 hides the rate and sets its edit to 0, which is sent as a change of the edit's
    // value.
    resposta = EnviaEvento("EDTIPI_CST", "change", {{"EDTIPI_CST", Item("edtIPI_CST", "51")}});
    EXPECT_EQ(resposta.at("init"), nlohmann::json({Exibe({"dvIPI_ALIQUOTA"}, false)}));
    EXPECT_EQ(Mudancas(resposta, "EDTIPI_ALIQUOTA").value("value", ""), "0") << "a rate the code does not take goes";

    EXPECT_EQ(EnviaEvento("BTNCANCELARICMS", "click").at("scripts"), nlohmann::json({kFecha}));
}

TEST_F(DialogoICMSTest, ARefusedSaveMarksItsFieldAndWritesNothing)
{
    struct Caso {
        std::string nome;
        Valores mais;
        std::string mensagem;
        std::string grupo;
        std::string classe;
        std::string foco;
    };
    AbreEditor("CRUD|E|22030000");
    const std::string auto_ = "form-group has-error col col-auto";
    // Each case breaks one field of an otherwise valid exit rule, so the message names that field.
    // The checks include the CEST that CST 60 needs, the 5, 6 or 7 that an exit CFOP must start
    // with, the rate for CST 00, the rate for IPI 50 and the framing for transaction 1.
    const std::vector<Caso> casos = {
        {"no transaction", {{"EDTTIC_TIPOTRANSACAO", "-1"}}, "Informe o Tipo de Transação", "dvTIC_TIPOTRANSACAO",
         auto_, "EDTTIC_TIPOTRANSACAO"},
        {"CFOP of five digits", {{"EDTCFO_CODIGO", "51020"}}, "Informe um CFOP válido", "dvCFO_CODIGO", auto_,
         "EDTCFO_CODIGO"},
        {"CFOP of letters", {{"EDTCFO_CODIGO", "ABCD"}}, "Informe um CFOP válido", "dvCFO_CODIGO", auto_,
         "EDTCFO_CODIGO"},
        {"no ICMS CST", {{"EDTICM_CST", "-1"}}, "Informe o CST/CSOSN de ICMS", "dvICM_CST",
         "form-group has-error col col-12", "EDTICM_CST"},
        {"CST 60 without CEST", {{"EDTICM_CST", Item("edtICM_CST", "60")}},
         "Necessário informar um CEST para este CST/CSOSN", "dvCES_CODIGO", auto_, "EDTCES_CODIGO"},
        {"exit with CFOP 1102", {{"EDTCFO_CODIGO", "1102"}},
         "Para operações de saída, CFOP deve de ser iniciado em 5,6 ou 7!", "dvCFO_CODIGO", auto_, "EDTCFO_CODIGO"},
        {"CST 00 without rate", {{"EDTICM_ALIQUOTA", "0"}}, "Informe a Alíquota de ICMS!", "dvICM_ALIQUOTA", auto_,
         "EDTICM_ALIQUOTA"},
        {"IPI 50 without rate", {{"EDTIPI_CST", Item("edtIPI_CST", "50")}},
         "Necessário informar alíquota para esse CST", "dvIPI_ALIQUOTA", auto_, "EDTIPI_ALIQUOTA"},
        {"transaction 1 without framing", {{"EDTTIC_TIPOTRANSACAO", Item("edtTIC_TIPOTRANSACAO", "1")}},
         "Necessário informar Código de Enquadramento para esse perfil de transação!", "dvIPI_ENQUADRAMENTO", auto_,
         "EDTIPI_ENQUADRAMENTO"},
    };
    const std::string antes = Regras();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case opens the dialog for include, so the key combos are unlocked and the defaults
        // are set again.
        EnviaEvento("BTNINCLUIICMS", "click");
        const auto resposta = Salva(Com(SaidaCST00(), caso.mais));
        EXPECT_TRUE(TemInit(resposta, "content.title = 'Cadastro de Tributação';content.message = '" + caso.mensagem +
                                          "';content.icon = 'fas fa-exclamation-circle';"))
            << resposta.dump();
        EXPECT_TRUE(TemInit(resposta, "delay: 4000,"));
        // The only script marks the failing group, with col-12 for the CST and col-auto for the
        // rest; nothing closes.
        EXPECT_EQ(resposta.at("scripts"), nlohmann::json({Classe(caso.grupo, caso.classe)}));
        EXPECT_EQ(resposta.value("focus", ""), caso.foco);
        EXPECT_TRUE(Mudancas(resposta, "LBLTRIBICMS").empty());
    }
    EXPECT_EQ(Regras(), antes);
}

TEST_F(DialogoICMSTest, AnExitRuleIsWrittenAndListed)
{
    AbreEditor("CRUD|E|22030000");
    EnviaEvento("BTNINCLUIICMS", "click");
    // Hidden fields keep what they held; the columns CST 00 does not use are written neutral.
    const auto resposta = Salva(Com(SaidaCST00(), {{"EDTTIC_UF", Item("edtTIC_UF", "BA")},
                                                   {"EDTICM_ALIQUOTA", "18,5"},
                                                   {"EDTICM_ALIQUOTAMVA", "40"},
                                                   {"EDTICM_ALIQUOTAICMSST", "12"},
                                                   {"EDTCES_CODIGO", " 03021"},
                                                   {"EDTIPI_ENQUADRAMENTO", " 999 "},
                                                   {"EDTTIC_OBSERVACAO", "  venda <b>interna</b>\n"}}));
    EXPECT_EQ(resposta.at("scripts"), nlohmann::json({kFecha}));
    EXPECT_TRUE(resposta.at("init").empty()) << "no success message";
    // UF is BA and CEST keeps its leading blank. The rate 18,5 is stored as 18.50. The ST modality
    // is -1 and the MVA and ST rate are 0.00 although 40 and 12 were posted, because CST 00 does
    // not use them. The IPI rate is 0. The framing and the observation are trimmed, and the
    // observation keeps its markup in lowercase.
    EXPECT_EQ(Regra("22030000", "BA"), "1|BA|3|3|0| 03021|5102|00|3|18.50|0.00|-1|0.00|0.00|0.00|99|0.00|999|venda "
                                       "<b>interna</b>");
    // A new rule gets both dates, the change date set to now.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_TRIBUTACAO_ICMSIPI WHERE TIC_UF = 'BA' AND TIC_DATAULTIMAALTERACAO >= "
                    "NOW() - INTERVAL 1 MINUTE AND TIC_DATACADASTRO IS NOT NULL"),
              "1");
    const std::string listagem = Mudancas(resposta, "LBLTRIBICMS").at("html");
    // The listing shows each coded column with its label and the rate with a comma.
    EXPECT_NE(listagem.find("<td>1 - Saída</td><td>BA</td><td>3 - Regime Normal</td><td>3 - Varejo &gt; Consumidor "
                            "Final</td><td>0 - Nacional</td><td>5102</td><td>00</td><td>18,50</td>"),
              std::string::npos)
        << listagem;
}

TEST_F(DialogoICMSTest, SavingTheSameKeyTwiceLeavesOneRow)
{
    AbreEditor("CRUD|E|22030000");
    RegraRJ("70", "5401", "50");
    EnviaAcao("CRUD|E|ICMS;22030000;1;RJ;1;2;5");
    // The key combos are locked: posted keys are ignored and the loaded key is written again.
    const auto resposta = Salva({{"EDTTIC_UF", Item("edtTIC_UF", "SP")},
                                 {"EDTTIC_TIPOTRANSACAO", Item("edtTIC_TIPOTRANSACAO", "3")},
                                 {"EDTICM_ALIQUOTA", "12"},
                                 {"EDTTIC_OBSERVACAO", ""}});
    EXPECT_TRUE(TemScriptIgual(resposta, kFecha)) << resposta.dump();
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_TRIBUTACAO_ICMSIPI WHERE TIC_UF = 'RJ'"), "1");
    // Only the rate changes, to 12, and the row keeps its RJ/2 key despite the posted SP/3. The
    // empty observation is stored as an empty text, not NULL: nothing follows the last bar.
    EXPECT_EQ(Regra("22030000", "RJ", 2), "1|RJ|1|2|5|0302100|5401|70|1|12.00|10.00|4|40.00|17.00|5.00|50|3.90|999|");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_TRIBUTACAO_ICMSIPI WHERE TIC_UF = 'RJ' AND TIC_DATAULTIMAALTERACAO >= "
                    "NOW() - INTERVAL 1 MINUTE"),
              "1");
}

// A rule included on the key of a stored one would replace it without a word: it is
// refused, on the first key field that can be changed (the state, unless the list's
// filter fixes it), and the dialog keeps what was typed.
TEST_F(DialogoICMSTest, ANewRuleOnAFiledKeyIsRefusedAndReplacesNothing)
{
    struct Caso {
        std::string filtro;
        std::string grupo;
        std::string foco;
    };
    // The RJ row exactly as RegraRJ wrote it; it must be unchanged after each refusal.
    const std::string guardada = "1|RJ|1|2|5|0302100|5401|70|1|18.00|10.00|4|40.00|17.00|5.00|50|3.90|999|retém "
                                 "<b>o</b> ICMS-ST";
    // With no filter the UF is the first key field that can be changed. When the filter fixes RJ,
    // the UF is locked, so the regime gets the mark.
    for (const auto& caso : std::vector<Caso>{{"", "dvTIC_UF", "EDTTIC_UF"}, {"RJ", "dvTIC_REGIME", "EDTTIC_REGIME"}}) {
        SCOPED_TRACE(caso.filtro);
        Administrador(caso.filtro);
        AbreEditor("CRUD|E|22030000");
        RegraRJ("70", "5401", "50");
        EnviaEvento("BTNINCLUIICMS", "click");
        // The posted key equals the stored row's: operation 1 by default, RJ, regime 1,
        // transaction 2 and origin 5.
        const auto resposta = Salva(Com(SaidaCST00(), {{"EDTTIC_UF", Item("edtTIC_UF", "RJ")},
                                                       {"EDTTIC_REGIME", Item("edtTIC_REGIME", "1")},
                                                       {"EDTTIC_TIPOTRANSACAO", Item("edtTIC_TIPOTRANSACAO", "2")},
                                                       {"EDTTIC_ORIGEM", Item("edtTIC_ORIGEM", "5")},
                                                       {"EDTIPI_ENQUADRAMENTO", "1"}}));
        EXPECT_TRUE(TemInit(resposta, "content.title = 'Cadastro de Tributação';content.message = 'Já existe uma "
                                      "Tributação de ICMS/IPI para a Operação 1 - Saída, UF RJ, Simples Nacional, "
                                      "Transação 2 - Atacado > Varejo e Origem 5. Para alterá-la, use o botão Editar "
                                      "na listagem.';"))
            << resposta.dump();
        EXPECT_EQ(resposta.at("scripts"), nlohmann::json({Classe(caso.grupo, "form-group has-error col col-auto")}));
        EXPECT_EQ(resposta.value("focus", ""), caso.foco);
        EXPECT_EQ(Regra("22030000", "RJ", 2), guardada);
        // The typed CFOP stays in its edit after the refusal.
        EXPECT_EQ(Edit("edtCFO_CODIGO").Text(), "5102");
        EXPECT_TRUE(Mudancas(resposta, "LBLTRIBICMS").empty());
        // Removes the row so the next case's RegraRJ insert does not clash with it.
        Exec("DELETE FROM NCM_TRIBUTACAO_ICMSIPI WHERE TIC_UF = 'RJ'");
    }

    // A loaded rule is written under the key it was loaded by: were its key fields ever
    // changed (they are locked), no other stored rule is touched.
    AbreEditor("CRUD|E|22030000");
    EnviaAcao("CRUD|E|ICMS;22030000;1;SP;3;1;0");
    // The test unlocks the UF combo itself to post a different key. The save still writes to the
    // loaded SP key, so SP gets rate 7 and MG's stored rule keeps 18.
    Combo("edtTIC_UF").SetEnabled(true);
    const auto movida = Salva(Com(SaidaCST00(), {{"EDTTIC_UF", Item("edtTIC_UF", "MG")},
                                                 {"EDTTIC_TIPOTRANSACAO", Item("edtTIC_TIPOTRANSACAO", "1")},
                                                 {"EDTIPI_ENQUADRAMENTO", "1"},
                                                 {"EDTICM_ALIQUOTA", "7"}}));
    EXPECT_TRUE(TemScriptIgual(movida, kFecha)) << movida.dump();
    EXPECT_EQ(Valor("SELECT GROUP_CONCAT(CONCAT(TIC_UF, ':', ICM_ALIQUOTA) ORDER BY TIC_UF) FROM "
                    "NCM_TRIBUTACAO_ICMSIPI WHERE NCM_CODIGO = '22030000'"),
              "MG:18.00,SP:7.00");
}

TEST_F(DialogoICMSTest, OnANewNCMTheFirstSaveWritesTheHeaderAndTheSecondDoesNot)
{
    AbreEditor("CRUD|I|22029900;NCM");
    EnviaEvento("BTNINCLUIICMS", "click");
    auto resposta = Salva(Com(SaidaCST00(), {{"EDTNCM_DESCRICAO", "refrigerantes"}}));
    EXPECT_TRUE(TemScriptIgual(resposta, kFecha)) << resposta.dump();
    EXPECT_FALSE(Editor().Inserindo);
    EXPECT_EQ(Valor("SELECT CONCAT(NCM_DESCRICAO, '|', NCM_STATUS) FROM NCM WHERE NCM_CODIGO = '22029900'"),
              "REFRIGERANTES|0");
    // The defaults as written: operation 1, MG, regime 3, transaction 3, origin 0, empty CEST and
    // framing, and ST modality -1.
    EXPECT_EQ(Regra("22029900", "MG"), "1|MG|3|3|0||5102|00|3|18.00|0.00|-1|0.00|0.00|0.00|99|0.00||");

    EnviaEvento("BTNINCLUIICMS", "click");
    resposta =
        Salva(Com(SaidaCST00(), {{"EDTNCM_DESCRICAO", "outra descricao"}, {"EDTTIC_UF", Item("edtTIC_UF", "SP")}}));
    EXPECT_TRUE(TemScriptIgual(resposta, kFecha));
    // The second save writes only the rule. The header keeps its first description although
    // another was posted.
    EXPECT_EQ(Valor("SELECT NCM_DESCRICAO FROM NCM WHERE NCM_CODIGO = '22029900'"), "REFRIGERANTES");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_TRIBUTACAO_ICMSIPI WHERE NCM_CODIGO = '22029900'"), "2");
}

TEST_F(DialogoICMSTest, AWriteTheDatabaseRefusesTellsTheUserAndWritesNothing)
{
    struct Caso {
        std::string nome;
        std::string acao;
        Valores mais;
    };
    // Neither can be typed in the browser: the CEST edit takes seven characters, and a
    // reduction this large does not fit the column.
    AbreEditor("CRUD|E|22030000");
    // One case runs on a new NCM, whose header goes into the same failed transaction; the other
    // runs on a filed NCM.
    const std::vector<Caso> casos = {
        {"new NCM, CEST too long", "CRUD|I|22029900;NCM",
         {{"EDTNCM_DESCRICAO", "refrigerantes"}, {"EDTCES_CODIGO", "12345678"}}},
        {"reduction too large", "CRUD|E|22030000",
         {{"EDTICM_CST", Item("edtICM_CST", "20")}, {"EDTICM_ALIQUOTAREDUCAOICMS", "99999999999"}}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        AbreEditor(caso.acao);
        // Insert mode before the save, which a refused write must leave unchanged.
        const bool inserindo = Editor().Inserindo;
        const std::string antes = Regras();
        EnviaEvento("BTNINCLUIICMS", "click");
        const auto resposta = Salva(Com(SaidaCST00(), caso.mais));
        EXPECT_TRUE(TemInit(resposta, "content.title = 'Cadastro de Tributação';content.message = 'Não foi possível "
                                      "gravar a Tributação de ICMS/IPI! O banco de dados recusou a operação.';"))
            << resposta.dump();
        EXPECT_FALSE(TemScriptIgual(resposta, kFecha));
        EXPECT_EQ(Regras(), antes);
        EXPECT_EQ(Editor().Inserindo, inserindo);
        EXPECT_EQ(Edit("edtICM_ALIQUOTA").Text(), "18") << "what was typed stays";
        EXPECT_NE(Log().find("TfrmBase_NCM_Ed.btnSalvarICMSAsyncClick: "), std::string::npos);
    }
    // The new NCM's header was rolled back with its rule.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM WHERE NCM_CODIGO = '22029900'"), "0");
}

// A number the edit refuses stays in it, as the browser shows it; the save reads every
// number edit of the dialog (the hidden ones too) and fails on the first refused one,
// with its sentence, before anything is written.
TEST_F(DialogoICMSTest, ANumberTheEditsRefuseFailsTheSaveBeforeAnythingIsWritten)
{
    // The cases: a word, a value below 0, a value above 100, three decimals, a thousands
    // separator, an MVA above its own limit of 200, and an exponent. Each one is refused.
    const struct {
        std::string controle, valor, mensagem;
    } casos[] = {
        {"EDTICM_ALIQUOTA", "dezoito", "Digite um número, com vírgula antes das casas decimais (por exemplo: 18,5)."},
        {"EDTICM_ALIQUOTA", "-1", "Digite um número de 0 a 100."},
        {"EDTICM_ALIQUOTA", "100,01", "Digite um número de 0 a 100."},
        {"EDTICM_ALIQUOTA", "18,555", "Digite no máximo 2 casas decimais."},
        {"EDTICM_ALIQUOTA", "1.234,5", "Digite um número, com vírgula antes das casas decimais (por exemplo: 18,5)."},
        {"EDTICM_ALIQUOTAMVA", "200,5", "Digite um número de 0 a 200."},
        {"EDTIPI_ALIQUOTA", "1e3", "Digite um número, com vírgula antes das casas decimais (por exemplo: 18,5)."},
    };
    AbreEditor("CRUD|E|22030000");
    EnviaEvento("BTNINCLUIICMS", "click");
    const std::string antes = Regras();
    // Every number edit of the dialog as the browser sends it, one of them refused.
    const Valores numeros = {{"EDTICM_ALIQUOTAMVA", "0"}, {"EDTIPI_ALIQUOTA", "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.controle + "=" + c.valor);
        const auto resposta = Salva(Com(Com(SaidaCST00(), numeros), {{c.controle, c.valor}}));
        // The response holds only the sentence and the edit to focus; no scripts or init come
        // back.
        EXPECT_EQ(resposta, nlohmann::json({{"error", c.mensagem}, {"focus", c.controle}}));
    }
    EXPECT_EQ(Regras(), antes);

    // The largest values the edits take are written.
    Salva(Com(Com(SaidaCST00(), numeros), {{"EDTICM_ALIQUOTA", "100"}}));
    // The upper limit itself passes the 0-to-100 check and is written.
    EXPECT_EQ(Valor("SELECT ICM_ALIQUOTA FROM NCM_TRIBUTACAO_ICMSIPI WHERE TIC_UF = 'MG' AND TIC_TIPOTRANSACAO = 3"),
              "100");
}

TEST_F(DialogoICMSTest, ChoicesTheCombosDoNotOfferAreRefusedBeforeAnyValueIsApplied)
{
    AbreEditor("CRUD|E|22030000");
    EnviaEvento("BTNINCLUIICMS", "click");
    const std::string antes = Regras();
    // Each value is posted where an item index is expected and matches no item the combo offers.
    for (const auto& [controle, valor] : Valores{{"EDTICM_CST", "25"}, {"EDTIPI_CST", "x"}, {"EDTTIC_UF", "27"}}) {
        SCOPED_TRACE(controle + "=" + valor);
        // These refusals come back with status 400, the focus on the control and a non-empty
        // error.
        const auto resposta = Salva(Com(SaidaCST00(), {{controle, valor}}), 400);
        EXPECT_EQ(resposta.value("focus", ""), controle);
        EXPECT_FALSE(resposta.value("error", "").empty());
    }
    EXPECT_EQ(Regras(), antes);
    // Although SaidaCST00 also posts a valid CST index, the CST combo still has no selection.
    EXPECT_EQ(Combo("edtICM_CST").ItemIndex(), -1) << "a refused event applies no value";
}

}  // namespace
}  // namespace vs
