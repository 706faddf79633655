// The NCM editor's PIS/COFINS rule dialog: opening it for a new rule and on a stored one,
// the CST display rules and the error-mark resets, the save's refusals through the page,
// the values written by the REPLACE, the header of a new NCM written first and in one
// transaction with the rule, and the bad input the web layer refuses.

#include "pages/Base_NCM_Ed/Base_NCM_Ed.h"

#include "core/Formatacao.h"
#include "platform/web/IWMemo.h"
#include "tests/pages/Base_NCM_Ed/EditorNCMFixture.h"

namespace vs {
namespace {

// Tests drive the dialog through the editor fixture: each test opens the editor with an action
// string, then posts clicks, changes and actions, and compares the JSON reply with strings built
// by the helpers at the top. Those helpers rebuild, character for character, the class and display
// statements the page emits, because replies are compared by JSON equality and any spacing
// difference fails. Regra turns readable values into the combo indexes a real post carries. Salva
// posts the save click. Linha and Regras read the table back so each write, or its absence, is
// checked in the database and not only in the reply.
const std::string kAbre = "$('#ModalCadPIS').modal('show');";
// The reply to a successful save or a cancel carries this script alone, and the tests look for it
// to tell a closed dialog from one still open.
const std::string kFecha = "$('#ModalCadPIS').modal('hide');";

// Builds the statement that replaces a group's whole className; the tests compare it as an exact
// string.
std::string Classe(const std::string& grupo, const std::string& classe)
{
    return "document.getElementById(\"" + grupo + "\").className = \"" + classe + "\";";
}
std::string Exibe(const std::string& grupo, bool exibe)
{
    return "document.getElementById(\"" + grupo + "\").style.display = '" + (exibe ? "block" : "none") + "';";
}
// The two CST groups take a full row (col-12) and the rest size to content, so
// Repouso("dvPIS_CST") ends in "form-group col col-12\";".
std::string Repouso(const std::string& grupo)
{
    const bool linha = grupo == "dvPIS_CST" || grupo == "dvCOF_CST";
    return Classe(grupo, linha ? "form-group col col-12" : "form-group col col-auto");
}
// The same layout as Repouso with has-error added, so a marked group and a group at rest differ by
// that class only.
std::string Erro(const std::string& grupo)
{
    const bool linha = grupo == "dvPIS_CST" || grupo == "dvCOF_CST";
    return Classe(grupo, linha ? "form-group has-error col col-12" : "form-group has-error col col-auto");
}

// What every opening adds to the reply: the two CST groups at rest (their change
// handlers), the eight groups at rest in order, and the modal shown.
nlohmann::json ScriptsDeAbertura()
{
    nlohmann::json scripts = {Repouso("dvPIS_CST"), Repouso("dvCOF_CST")};
    // JSON arrays compare in order, so this list must follow the page's order; dvPIS_CST and
    // dvCOF_CST therefore appear twice in the expected reply.
    for (const char* g : {"dvTPC_TIPOOPERACAO", "dvTPC_REGIME", "dvTPC_TIPOTRANSACAO", "dvPIS_CST", "dvPIS_ALIQUOTA",
                          "dvCOF_CST", "dvCOF_ALIQUOTA", "dvTPC_CODIGORECEITA"})
        scripts.push_back(Repouso(g));
    scripts.push_back(kAbre);
    return scripts;
}

class DialogoPISTest : public test::EditorNCMFixture {
protected:
    // The index a combo posts for the item whose value is `valor`.
    std::string Indice(const std::string& combo, const std::string& valor) const
    {
        // Combos post the position of the chosen item as a string, not its value, so every posted
        // choice goes through this lookup on the live items.
        return std::to_string(IndiceValor(Combo(combo).Items(), valor));
    }
    // The values a rule's save posts: key combos by value, CSTs by value, rates as typed.
    std::vector<std::pair<std::string, std::string>> Regra(const std::string& transacao, const std::string& cst,
                                                           const std::string& pis, const std::string& cofins,
                                                           const std::string& receita, const std::string& obs = "")
    {
        // The one CST fills both PIS and COFINS because the save refuses differing CSTs; regime
        // and operation are left out, so the dialog keeps the ones it already shows.
        return {{"EDTTPC_TIPOTRANSACAO", Indice("edtTPC_TIPOTRANSACAO", transacao)},
                {"EDTPIS_CST", Indice("edtPIS_CST", cst)},
                {"EDTPIS_ALIQUOTA", pis},
                {"EDTCOF_CST", Indice("edtCOF_CST", cst)},
                {"EDTCOF_ALIQUOTA", cofins},
                {"EDTTPC_CODIGORECEITA", receita},
                {"EDTTPC_OBSERVACAO", obs}};
    }
    nlohmann::json Salva(const std::vector<std::pair<std::string, std::string>>& valores, unsigned status = 200)
    {
        // Replies that the web layer refuses before the handler runs are asked for with status
        // 400.
        return EnviaEvento("BTNSALVARPIS", "click", valores, status);
    }
    static std::string Linha(const std::string& ncm, int op, int regime, int transacao)
    {
        // CONCAT_WS skips NULL columns, so a seeded row with a NULL text column reads one '|'
        // shorter than a row the save wrote with empty strings, as in "01|1.65|01|7.60|" against
        // "01|0.65|01|3.00||".
        return Valor("SELECT CONCAT_WS('|', PIS_CST, PIS_ALIQUOTA, COF_CST, COF_ALIQUOTA, TPC_CODIGORECEITA, "
                     "TPC_OBSERVACAO) FROM NCM_TRIBUTACAO_PISCOFINS WHERE NCM_CODIGO = '" +
                     ncm + "' AND TPC_TIPOOPERACAO = " + std::to_string(op) + " AND TPC_REGIME = " +
                     std::to_string(regime) + " AND TPC_TIPOTRANSACAO = " + std::to_string(transacao));
    }
    static std::string Regras()
    {
        // One ordered string for the whole table, taken before and after a batch of refused saves
        // to show that none of them wrote anything.
        return Valor("SELECT GROUP_CONCAT(CONCAT_WS(':', NCM_CODIGO, TPC_TIPOOPERACAO, TPC_REGIME, TPC_TIPOTRANSACAO, "
                     "PIS_CST, PIS_ALIQUOTA, COF_CST, COF_ALIQUOTA, TPC_CODIGORECEITA) ORDER BY NCM_CODIGO, "
                     "TPC_TIPOOPERACAO, TPC_REGIME, TPC_TIPOTRANSACAO) FROM NCM_TRIBUTACAO_PISCOFINS");
    }
    const TIWMemo& Memo() const { return Controle<TIWMemo>("edtTPC_OBSERVACAO"); }
};

TEST_F(DialogoPISTest, BothCSTCombosHoldThe33ItemsWithTheEnDashWhereItBelongs)
{
    AbreEditor("CRUD|E|22030000");
    const auto& pis = Combo("edtPIS_CST").Items();
    EXPECT_EQ(pis, Combo("edtCOF_CST").Items());
    const std::vector<std::string> valores = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
                                              "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                                              "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
    ASSERT_EQ(pis.size(), valores.size());
    for (std::size_t i = 0; i < pis.size(); ++i) {
        SCOPED_TRACE(pis[i]);
        const std::string& v = valores[i];
        EXPECT_EQ(Combo("edtPIS_CST").ItemValue(static_cast<int>(i)), v);
        // Every item starts with its own value and " - ", so rfind at position 0 returns 0 only
        // when that prefix is there.
        EXPECT_EQ(pis[i].rfind(v + " - ", 0), 0u);
        // String comparison is enough here because every value has two digits, so "50" <= v <=
        // "56" means 50 to 56.
        const bool travessao = v == "04" || (v >= "50" && v <= "56") || (v >= "60" && v <= "67");
        EXPECT_EQ(pis[i].find(" \u2013 ") != std::string::npos, travessao);
        // The prefix "NN - " takes positions 2 to 4, so starting the search at 5 skips it and
        // finds only a hyphen inside the description.
        EXPECT_EQ(pis[i].find(" - ", 5), std::string::npos) << "a hyphen where an en dash belongs";
    }
    // The item text ends in "=04", the value after the sign.
    EXPECT_EQ(pis[3], "04 - Operação Tributável Monofásica \u2013 Revenda a Alíquota Zero=04");
    EXPECT_EQ(pis[32], "99 - Outras Operações=99");
}

TEST_F(DialogoPISTest, OpeningForANewRuleSetsAnExitRuleUnderRegimeNormal)
{
    AbreEditor("CRUD|E|22030000");
    // Filled from a stored rule first, and cancelled: the include clears every field.
    EnviaAcao("CRUD|E|PIS;22030000;1;3;3");
    // Cancel only hides the modal; the fields are cleared by the include that follows, not by the
    // cancel.
    EXPECT_EQ(EnviaEvento("BTNCANCELARPIS", "click").at("scripts"), nlohmann::json({kFecha}));
    const auto resposta = EnviaEvento("BTNINCLUIPIS", "click");

    EXPECT_EQ(Combo("edtTPC_TIPOOPERACAO").SelectedText(), "1 - Saída");
    EXPECT_FALSE(Combo("edtTPC_TIPOOPERACAO").Enabled());
    EXPECT_EQ(Combo("edtTPC_REGIME").SelectedText(), "Regime Normal");
    EXPECT_TRUE(Combo("edtTPC_REGIME").Enabled());
    // Index -1 means no item is chosen, so the user must pick the transaction and the CSTs.
    EXPECT_EQ(Combo("edtTPC_TIPOTRANSACAO").ItemIndex(), -1);
    EXPECT_TRUE(Combo("edtTPC_TIPOTRANSACAO").Enabled());
    EXPECT_EQ(Combo("edtPIS_CST").ItemIndex(), -1);
    EXPECT_EQ(Combo("edtCOF_CST").ItemIndex(), -1);
    EXPECT_EQ(Edit("edtPIS_ALIQUOTA").Text(), "0");
    EXPECT_EQ(Edit("edtCOF_ALIQUOTA").Text(), "0");
    EXPECT_EQ(Edit("edtTPC_CODIGORECEITA").Text(), "");
    EXPECT_EQ(Memo().Text(), "");
    EXPECT_EQ(resposta.at("scripts"), ScriptsDeAbertura());
    // With no CST chosen both rates are hidden and the revenue code is shown.
    EXPECT_EQ(resposta.at("init"), nlohmann::json({Exibe("dvPIS_ALIQUOTA", false), Exibe("dvCOF_ALIQUOTA", false),
                                                   Exibe("dvTPC_CODIGORECEITA", true)}));
    EXPECT_EQ(resposta.value("focus", ""), "EDTTPC_TIPOTRANSACAO");
}

TEST_F(DialogoPISTest, LoadingAStoredRuleFixesItsKeyAndZeroesARateItsCSTDoesNotShow)
{
    Exec("INSERT INTO NCM_TRIBUTACAO_PISCOFINS (NCM_CODIGO, TPC_TIPOOPERACAO, TPC_REGIME, TPC_TIPOTRANSACAO, PIS_CST,"
         " PIS_ALIQUOTA, COF_CST, COF_ALIQUOTA, TPC_CODIGORECEITA, TPC_OBSERVACAO) VALUES"
         " ('22030000', 1, 1, 2, '06', 1.5, '06', 2.5, '105', '<b>cesta</b> \"básica\"')");
    AbreEditor("CRUD|E|22030000");
    // The action names the rule as NCM;operation;regime;transaction, here the row inserted above.
    auto resposta = EnviaAcao("CRUD|E|PIS;22030000;1;1;2");
    EXPECT_EQ(Combo("edtTPC_TIPOOPERACAO").SelectedValue(), "1");
    EXPECT_EQ(Combo("edtTPC_REGIME").SelectedValue(), "1");
    EXPECT_EQ(Combo("edtTPC_TIPOTRANSACAO").SelectedValue(), "2");
    for (const char* chave : {"edtTPC_TIPOOPERACAO", "edtTPC_REGIME", "edtTPC_TIPOTRANSACAO"})
        EXPECT_FALSE(Combo(chave).Enabled()) << chave;
    EXPECT_TRUE(Combo("edtPIS_CST").Enabled());
    EXPECT_EQ(Combo("edtPIS_CST").SelectedValue(), "06");
    EXPECT_EQ(Combo("edtCOF_CST").SelectedValue(), "06");
    // The stored 1.5 and 2.5 are not shown: CST 06 shows no rate, and loading zeroes a rate its
    // CST hides.
    EXPECT_EQ(Edit("edtPIS_ALIQUOTA").Text(), "0");
    EXPECT_EQ(Edit("edtCOF_ALIQUOTA").Text(), "0");
    EXPECT_EQ(Edit("edtTPC_CODIGORECEITA").Text(), "105");
    // The observation comes back exactly as stored, tags and quotes included.
    EXPECT_EQ(Memo().Text(), "<b>cesta</b> \"básica\"");
    EXPECT_EQ(resposta.at("scripts"), ScriptsDeAbertura());
    EXPECT_EQ(resposta.at("init"), nlohmann::json({Exibe("dvPIS_ALIQUOTA", false), Exibe("dvCOF_ALIQUOTA", false),
                                                   Exibe("dvTPC_CODIGORECEITA", true)}));
    EXPECT_EQ(resposta.value("focus", ""), "EDTPIS_CST");

    // Saved again as loaded: the hidden rates are written as 0.
    EXPECT_TRUE(TemScriptIgual(Salva({}), kFecha));
    EXPECT_EQ(Linha("22030000", 1, 1, 2), "06|0.00|06|0.00|105|<b>cesta</b> \"básica\"");

    // CST 01 shows both rates and hides the revenue code, which still holds the stored one.
    Exec("UPDATE NCM_TRIBUTACAO_PISCOFINS SET TPC_CODIGORECEITA = '999' WHERE TPC_REGIME = 3 AND TPC_TIPOTRANSACAO = 3");
    resposta = EnviaAcao("CRUD|E|PIS;22030000;1;3;3");
    EXPECT_EQ(Edit("edtPIS_ALIQUOTA").Text(), "1,65");
    // Rates are shown with a comma and without trailing zeros: 7.60 becomes "7,6".
    EXPECT_EQ(Edit("edtCOF_ALIQUOTA").Text(), "7,6");
    EXPECT_EQ(Edit("edtTPC_CODIGORECEITA").Text(), "999");
    EXPECT_EQ(Memo().Text(), "");
    EXPECT_EQ(resposta.at("init"), nlohmann::json({Exibe("dvPIS_ALIQUOTA", true), Exibe("dvCOF_ALIQUOTA", true),
                                                   Exibe("dvTPC_CODIGORECEITA", false)}));
}

TEST_F(DialogoPISTest, ARuleDeletedMeanwhileIsNotOpened)
{
    AbreEditor("CRUD|E|22030000");
    // The rule leaves the database after the editor has built its listing, so the listing still
    // offers it.
    Exec("DELETE FROM NCM_TRIBUTACAO_PISCOFINS WHERE TPC_TIPOOPERACAO = 0");
    const auto resposta = EnviaAcao("CRUD|E|PIS;22030000;0;3;2");
    EXPECT_FALSE(TemScriptIgual(resposta, kAbre));
    EXPECT_TRUE(TemInit(resposta, "content.title = 'Cadastro de Tributação';content.message = 'A Tributação de "
                                  "PIS/COFINS selecionada não está mais cadastrada.';"));
    // The listing is rebuilt from the database in the same reply, so the deleted key no longer
    // appears in it.
    EXPECT_EQ(Mudancas(resposta, "LBLTRIBPIS").at("html").get<std::string>().find("PIS;22030000;0;3;2"),
              std::string::npos);
    EXPECT_TRUE(Combo("edtTPC_REGIME").Enabled()) << "no field was touched";
}

TEST_F(DialogoPISTest, TheCSTsShowAndHideTheirFieldsAndEveryHandlerClearsItsMark)
{
    AbreEditor("CRUD|E|22030000");
    EnviaEvento("BTNINCLUIPIS", "click");

    // CST 05 shows the PIS rate, and the handler also clears the mark on its own group.
    auto resposta = EnviaEvento("EDTPIS_CST", "change", {{"EDTPIS_CST", Indice("edtPIS_CST", "05")}});
    EXPECT_EQ(resposta.at("scripts"), nlohmann::json({Repouso("dvPIS_CST")}));
    EXPECT_EQ(resposta.at("init"), nlohmann::json({Exibe("dvPIS_ALIQUOTA", true)}));
    // Moving to CST 03 hides the rate and overwrites the 12,5 typed there with 0.
    resposta = EnviaEvento("EDTPIS_CST", "change",
                           {{"EDTPIS_CST", Indice("edtPIS_CST", "03")}, {"EDTPIS_ALIQUOTA", "12,5"}});
    EXPECT_EQ(resposta.at("init"), nlohmann::json({Exibe("dvPIS_ALIQUOTA", false)}));
    EXPECT_EQ(Edit("edtPIS_ALIQUOTA").Text(), "0");

    // COFINS CST 01 empties and hides the revenue code; another CST shows it again, empty.
    resposta = EnviaEvento("EDTCOF_CST", "change",
                           {{"EDTCOF_CST", Indice("edtCOF_CST", "01")}, {"EDTTPC_CODIGORECEITA", "410"}});
    EXPECT_EQ(resposta.at("scripts"), nlohmann::json({Repouso("dvCOF_CST")}));
    EXPECT_EQ(resposta.at("init"),
              nlohmann::json({Exibe("dvCOF_ALIQUOTA", true), Exibe("dvTPC_CODIGORECEITA", false)}));
    EXPECT_EQ(Edit("edtTPC_CODIGORECEITA").Text(), "");
    resposta = EnviaEvento("EDTCOF_CST", "change", {{"EDTCOF_CST", Indice("edtCOF_CST", "02")}});
    EXPECT_EQ(resposta.at("init"), nlohmann::json({Exibe("dvCOF_ALIQUOTA", true), Exibe("dvTPC_CODIGORECEITA", true)}));
    EXPECT_EQ(Edit("edtTPC_CODIGORECEITA").Text(), "");
    // "-1" posts no selection; with no CST the COFINS rate is hidden and zeroed, while the revenue
    // code is shown.
    resposta = EnviaEvento("EDTCOF_CST", "change", {{"EDTCOF_CST", "-1"}, {"EDTCOF_ALIQUOTA", "3"}});
    EXPECT_EQ(resposta.at("init"),
              nlohmann::json({Exibe("dvCOF_ALIQUOTA", false), Exibe("dvTPC_CODIGORECEITA", true)}));
    EXPECT_EQ(Edit("edtCOF_ALIQUOTA").Text(), "0");

    const std::vector<std::pair<std::string, std::string>> resets = {
        {"EDTTPC_TIPOOPERACAO", "dvTPC_TIPOOPERACAO"}, {"EDTTPC_REGIME", "dvTPC_REGIME"},
        {"EDTTPC_TIPOTRANSACAO", "dvTPC_TIPOTRANSACAO"}, {"EDTPIS_ALIQUOTA", "dvPIS_ALIQUOTA"},
        {"EDTCOF_ALIQUOTA", "dvCOF_ALIQUOTA"},         {"EDTTPC_CODIGORECEITA", "dvTPC_CODIGORECEITA"}};
    // Every other field's change handler only restores its own group and changes no visibility.
    for (const auto& [controle, grupo] : resets) {
        resposta = EnviaEvento(controle, "change");
        EXPECT_EQ(resposta.at("scripts"), nlohmann::json({Repouso(grupo)})) << controle;
        EXPECT_TRUE(resposta.at("init").empty()) << controle;
    }
}

TEST_F(DialogoPISTest, ARefusedCheckIsToldMarkedAndFocusedAndWritesNothing)
{
    struct Caso {
        std::string nome;
        std::vector<std::pair<std::string, std::string>> valores;
        std::string mensagem;
        std::string grupo;
        std::string foco;
    };
    AbreEditor("CRUD|E|22030000");
    EnviaEvento("BTNINCLUIPIS", "click");
    // The cases run in order, and a refused save keeps what was posted, so each case builds on the
    // values left by the one before; "CSTs differ" posts only the COFINS CST and relies on the PIS
    // CST 02 kept from the case above it.
    const std::vector<Caso> casos = {
        {"no transaction", {{"EDTTPC_TIPOTRANSACAO", "-1"}}, "Informe o Tipo de Transação", "dvTPC_TIPOTRANSACAO",
         "EDTTPC_TIPOTRANSACAO"},
        {"PIS 01 at 1%", Regra("1", "01", "1", "3", ""), "As alíquotas básicas para PIS devem ser 0,65 ou 1,65!",
         "dvPIS_ALIQUOTA", "EDTPIS_ALIQUOTA"},
        {"COF 02 at 7,60", Regra("1", "02", "2", "7,60", "410"),
         "Não devem ser informadas alíquotas básicas para este CST!", "dvCOF_ALIQUOTA", "EDTCOF_ALIQUOTA"},
        {"CSTs differ", {{"EDTCOF_CST", Indice("edtCOF_CST", "07")}, {"EDTCOF_ALIQUOTA", "0"}},
         "CST de PIS e COFINS devem ser iguais!", "dvCOF_CST", "EDTCOF_CST"},
        {"exit 50", Regra("1", "50", "0", "0", "410"), "Para operações de saída, CST de PIS deve ser entre 01 a 49!",
         "dvPIS_CST", "EDTPIS_CST"},
        {"06 without a code", Regra("1", "06", "0", "0", "  "),
         "É necessário informar um Código de Receita para esse CST!", "dvTPC_CODIGORECEITA", "EDTTPC_CODIGORECEITA"},
    };
    const std::string antes = Regras();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto resposta = Salva(caso.valores);
        EXPECT_TRUE(TemInit(resposta, "content.title = 'Cadastro de Tributação';content.message = '" + caso.mensagem +
                                          "';content.icon = 'fas fa-exclamation-circle';"))
            << resposta.dump();
        // Refusals show a danger notice that stays for 4000 ms.
        EXPECT_TRUE(TemInit(resposta, "type: 'danger'") && TemInit(resposta, "delay: 4000,"));
        EXPECT_EQ(resposta.at("scripts"), nlohmann::json({Erro(caso.grupo)}));
        EXPECT_EQ(resposta.value("focus", ""), caso.foco);
        // A refused save leaves the listing as it was.
        EXPECT_TRUE(Mudancas(resposta, "LBLTRIBPIS").empty());
    }
    EXPECT_EQ(Regras(), antes);
}

TEST_F(DialogoPISTest, ANewRuleIsWrittenWithItsValuesAndTheListingRebuilt)
{
    AbreEditor("CRUD|E|22030000");
    EnviaEvento("BTNINCLUIPIS", "click");
    // The code " ab1 " is trimmed and upper-cased to AB1, and the observation is trimmed at both
    // ends while its inner newline is kept; "2,1" is stored as 2.10.
    auto valores = Regra("1", "02", "2,1", "9.65", " ab1 ", "  linha 1\nlinha 2 \n ");
    valores.emplace_back("EDTTPC_REGIME", Indice("edtTPC_REGIME", "1"));
    valores.emplace_back("EDTTPC_TIPOOPERACAO", Indice("edtTPC_TIPOOPERACAO", "0"));  // disabled: ignored
    const auto resposta = Salva(valores);
    EXPECT_EQ(resposta.at("scripts"), nlohmann::json({kFecha}));
    EXPECT_TRUE(resposta.at("init").empty()) << "no success message";
    EXPECT_EQ(Linha("22030000", 1, 1, 1), "02|2.10|02|9.65|AB1|linha 1\nlinha 2");
    // Each comparison gives 1 when true, so "11" means a creation date is set and the last change
    // is less than a minute old.
    EXPECT_EQ(Valor("SELECT CONCAT(TPC_DATACADASTRO IS NOT NULL, TPC_DATAULTIMAALTERACAO >= NOW() - INTERVAL 1 MINUTE)"
                    " FROM NCM_TRIBUTACAO_PISCOFINS WHERE TPC_REGIME = 1"),
              "11");
    // The listing escapes the '>' of the transaction name as &gt;.
    EXPECT_NE(Mudancas(resposta, "LBLTRIBPIS").at("html").get<std::string>().find(
                  "<td>1 - Saída</td><td>1 - Simples Nacional</td><td>1 - Industria &gt; Atacado</td><td>02</td>"),
              std::string::npos);
}

TEST_F(DialogoPISTest, ANewRuleOnAFiledKeyIsRefusedAndALoadedOneIsReplaced)
{
    AbreEditor("CRUD|E|22030000");
    // A new rule with the key of a stored one would replace it: it is refused.
    EnviaEvento("BTNINCLUIPIS", "click");
    const auto recusa = Salva(Regra("3", "01", "0,65", "3", ""));
    EXPECT_TRUE(TemInit(recusa, "content.title = 'Cadastro de Tributação';content.message = 'Já existe uma Tributação "
                                "de PIS/COFINS para a Operação 1 - Saída, Regime Normal e Transação 3 - Varejo > "
                                "Consumidor Final. Para alterá-la, use o botão Editar na listagem.';"))
        << recusa.dump();
    EXPECT_EQ(recusa.at("scripts"), nlohmann::json({Erro("dvTPC_REGIME")}));
    EXPECT_EQ(recusa.value("focus", ""), "EDTTPC_REGIME");
    EXPECT_EQ(Edit("edtPIS_ALIQUOTA").Text(), "0,65") << "what was typed stays";
    // The stored row is untouched by the refused save.
    EXPECT_EQ(Linha("22030000", 1, 3, 3), "01|1.65|01|7.60|");

    // Loaded, the same rule is replaced.
    EnviaAcao("CRUD|E|PIS;22030000;1;3;3");
    // Only the rates are posted; the loaded CST 01 stays and is written again with empty code and
    // observation, hence six fields.
    EXPECT_TRUE(TemScriptIgual(Salva({{"EDTPIS_ALIQUOTA", "0,65"}, {"EDTCOF_ALIQUOTA", "3"}}), kFecha));
    EXPECT_EQ(Linha("22030000", 1, 3, 3), "01|0.65|01|3.00||");

    // A stored entry rule keeps its key: forged key values are not taken.
    EnviaAcao("CRUD|E|PIS;22030000;0;3;2");
    EXPECT_TRUE(TemScriptIgual(
        Salva({{"EDTTPC_TIPOOPERACAO", Indice("edtTPC_TIPOOPERACAO", "1")},
               {"EDTTPC_REGIME", Indice("edtTPC_REGIME", "1")},
               {"EDTTPC_TIPOTRANSACAO", Indice("edtTPC_TIPOTRANSACAO", "1")},
               {"EDTPIS_CST", Indice("edtPIS_CST", "50")}, {"EDTCOF_CST", Indice("edtCOF_CST", "50")},
               {"EDTTPC_CODIGORECEITA", "x9"}}),
        kFecha));
    // The key combos of a loaded rule are disabled, so the forged operation, regime and
    // transaction are dropped, and CST 50 is accepted on this entry rule.
    EXPECT_EQ(Linha("22030000", 0, 3, 2), "50|0.00|50|0.00|X9|");
    // The table still holds just these two rows, so the forged key created no third one.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_TRIBUTACAO_PISCOFINS"), "2");
}

TEST_F(DialogoPISTest, OnANewNCMTheHeaderIsWrittenFirstAndOnlyOnceAllChecksPassed)
{
    AbreEditor("CRUD|I|22029900;NCM");
    EnviaEvento("BTNINCLUIPIS", "click");
    auto refusada = Regra("2", "01", "2", "3", "");
    refusada.emplace_back("EDTNCM_DESCRICAO", "refrigerantes");
    EXPECT_TRUE(TemInit(Salva(refusada), "As alíquotas básicas para PIS"));
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM WHERE NCM_CODIGO = '22029900'"), "0");
    // A refused check leaves the editor inserting and writes no header.
    EXPECT_TRUE(Editor().Inserindo);

    // Only the PIS rate changes; the description and the other values posted before stay in the
    // controls and are saved with it.
    const auto resposta = Salva({{"EDTPIS_ALIQUOTA", "1,65"}});
    EXPECT_TRUE(TemScriptIgual(resposta, kFecha));
    EXPECT_FALSE(Editor().Inserindo);
    EXPECT_EQ(Editor().CodigoNCM, "22029900");
    // The description is stored upper-cased, with status 0.
    EXPECT_EQ(Valor("SELECT CONCAT(NCM_DESCRICAO, '|', NCM_STATUS) FROM NCM WHERE NCM_CODIGO = '22029900'"),
              "REFRIGERANTES|0");
    EXPECT_EQ(Linha("22029900", 1, 3, 2), "01|1.65|01|3.00||");

    // The second save writes its rule only: the header is the header save's again.
    EnviaEvento("BTNINCLUIPIS", "click");
    auto segunda = Regra("3", "04", "0", "0", "410");
    segunda.emplace_back("EDTNCM_DESCRICAO", "refrigerantes e sucos");
    EXPECT_TRUE(TemScriptIgual(Salva(segunda), kFecha));
    // Once the header exists, a later rule save leaves the description alone even though a new one
    // was posted.
    EXPECT_EQ(Valor("SELECT NCM_DESCRICAO FROM NCM WHERE NCM_CODIGO = '22029900'"), "REFRIGERANTES");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_TRIBUTACAO_PISCOFINS WHERE NCM_CODIGO = '22029900'"), "2");
}

TEST_F(DialogoPISTest, AFailedStatementKeepsTheDialogOpenSaysSoAndWritesNothing)
{
    AbreEditor("CRUD|I|22029900;NCM");
    EnviaEvento("BTNINCLUIPIS", "click");
    // Longer than the column (a page that skips the edit's length): the database refuses
    // the rule after the header went in.
    auto valores = Regra("1", "06", "0", "0", "ABCDEF");
    valores.emplace_back("EDTNCM_DESCRICAO", "refrigerantes");
    auto resposta = Salva(valores);
    EXPECT_FALSE(TemScriptIgual(resposta, kFecha));
    EXPECT_TRUE(TemInit(resposta, "content.title = 'Cadastro de Tributação';content.message = 'Não foi possível "
                                  "gravar a Tributação de PIS/COFINS! O banco de dados recusou a operação.';"))
        << resposta.dump();
    // The database error goes to the log under the handler's name.
    EXPECT_NE(Log().find("TfrmBase_NCM_Ed.btnSalvarPISAsyncClick: "), std::string::npos);
    // The header written before the rule is rolled back with it, so the NCM is not stored.
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM WHERE NCM_CODIGO = '22029900'"), "0");
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM NCM_TRIBUTACAO_PISCOFINS WHERE NCM_CODIGO = '22029900'"), "0");
    EXPECT_TRUE(Editor().Inserindo);
    EXPECT_EQ(Edit("edtTPC_CODIGORECEITA").Text(), "ABCDEF");

    // What was typed is still there: with a code that fits, the same save goes through.
    resposta = Salva({{"EDTTPC_CODIGORECEITA", "ABCDE"}});
    EXPECT_TRUE(TemScriptIgual(resposta, kFecha));
    EXPECT_EQ(Linha("22029900", 1, 3, 1), "06|0.00|06|0.00|ABCDE|");

    // Editing, the one statement fails alone and the stored row stays.
    EnviaAcao("CRUD|E|PIS;22029900;1;3;1");
    // On a stored rule only the rule statement runs, and its failure leaves the row as it was.
    resposta = Salva({{"EDTTPC_CODIGORECEITA", "ABCDEFG"}});
    EXPECT_TRUE(TemInit(resposta, "Não foi possível gravar a Tributação de PIS/COFINS! O banco de dados recusou a "
                                  "operação."));
    EXPECT_EQ(Linha("22029900", 1, 3, 1), "06|0.00|06|0.00|ABCDE|");
}

// A rate the edit refuses stays in it, as the browser shows it: the save, which reads it,
// fails with the edit's sentence on it and writes nothing; the events that do not read it
// (a CST chosen, the cancel) run.
TEST_F(DialogoPISTest, ARateTheEditRefusesFailsOnlyTheSaveWithItsSentence)
{
    AbreEditor("CRUD|E|22030000");
    EnviaEvento("BTNINCLUIPIS", "click");
    const std::string antes = Regras();
    const struct {
        std::string controle, valor, mensagem;
    } recusados[] = {
        {"EDTPIS_ALIQUOTA", "abc", "Digite um número, com vírgula antes das casas decimais (por exemplo: 18,5)."},
        {"EDTPIS_ALIQUOTA", "-1", "Digite um número de 0 a 100."},
        {"EDTCOF_ALIQUOTA", "100,01", "Digite um número de 0 a 100."},
        {"EDTCOF_ALIQUOTA", "1e3", "Digite um número, com vírgula antes das casas decimais (por exemplo: 18,5)."},
        {"EDTPIS_ALIQUOTA", "1.234,56", "Digite um número, com vírgula antes das casas decimais (por exemplo: 18,5)."},
        {"EDTPIS_ALIQUOTA", "0,6555", "Digite no máximo 2 casas decimais."},
    };
    for (const auto& r : recusados) {
        SCOPED_TRACE(r.controle + "=" + r.valor);
        auto regra = Regra("2", "01", "1,65", "7,60", "");
        // Each case starts from a valid rule and swaps in the one refused value.
        for (auto& [controle, valor] : regra)
            if (controle == r.controle) valor = r.valor;
        const auto resposta = Salva(regra);
        // The whole reply is the edit's message and its focus, so nothing else ran.
        EXPECT_EQ(resposta, nlohmann::json({{"error", r.mensagem}, {"focus", r.controle}}));
    }
    EXPECT_EQ(Regras(), antes);

    // The PIS rate still holds "0,6555": choosing the COFINS CST shows or hides its rate.
    auto resposta = EnviaEvento("EDTCOF_CST", "change", {{"EDTCOF_CST", Indice("edtCOF_CST", "04")}});
    EXPECT_TRUE(TemInit(resposta, Exibe("dvCOF_ALIQUOTA", false)));
    // The save still fails, now on the PIS rate that still holds "0,6555".
    EXPECT_EQ(Salva({}).value("focus", ""), "EDTPIS_ALIQUOTA");
    EXPECT_TRUE(TemScriptIgual(EnviaEvento("BTNCANCELARPIS", "click"), kFecha));

    // A comma is the decimal separator the edits read.
    EnviaEvento("BTNINCLUIPIS", "click");
    // With a comma for the decimals and regime normal left as default, the rule is written under
    // key 1;3;2.
    EXPECT_TRUE(TemScriptIgual(Salva(Regra("2", "01", "1,65", "7,60", "")), kFecha));
    EXPECT_EQ(Linha("22030000", 1, 3, 2), "01|1.65|01|7.60||");
}

TEST_F(DialogoPISTest, CSTsTheDialogDoesNotOfferAreRefusedBeforeTheHandler)
{
    AbreEditor("CRUD|E|22030000");
    EnviaEvento("BTNINCLUIPIS", "click");
    const std::string antes = Regras();
    for (const auto& [controle, valor] : std::vector<std::pair<std::string, std::string>>{
             {"EDTPIS_CST", "33"}, {"EDTCOF_CST", "x"}, {"EDTTPC_TIPOTRANSACAO", "3"}}) {
        SCOPED_TRACE(controle + "=" + valor);
        // The CST combos hold 33 items, indexes 0 to 32, so "33" names none of them; a status of
        // 400 means the web layer refused the event.
        const auto resposta = Salva({{"EDTTPC_CODIGORECEITA", "Z"}, {controle, valor}}, 400);
        EXPECT_EQ(resposta.value("focus", ""), controle);
        EXPECT_FALSE(resposta.value("error", "").empty());
    }
    EXPECT_EQ(Regras(), antes);
    // The "Z" posted with each refused event never reaches the edit.
    EXPECT_EQ(Edit("edtTPC_CODIGORECEITA").Text(), "") << "a refused event applies no value";

    // Rates posted for a CST that shows no rate field (the page empties them as the CST
    // is chosen, a forged event does not): the rule is written with rate 0.
    EnviaEvento("BTNINCLUIPIS", "click");
    auto regra = Regra("3", "06", "12,5", "9", "410");
    regra.emplace_back("EDTTPC_REGIME", Indice("edtTPC_REGIME", "1"));
    EXPECT_TRUE(TemScriptIgual(Salva(regra), kFecha));
    // CST 06 shows no rate field, so the posted 12,5 and 9 are stored as 0.
    EXPECT_EQ(Linha("22030000", 1, 1, 3), "06|0.00|06|0.00|410|");
}

}  // namespace
}  // namespace vs
