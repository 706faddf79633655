// The rules of the ICMS/IPI rule dialog without a page: the chain of checks in its order
// (the first failure wins), the values written by ICMS code, the groups each code shows,
// and the items and number settings of the dialog's form text.

#include "pages/Base_NCM_Ed/RegrasICMS.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

namespace vs {
namespace {

// An exit rule that passes every check: CFOP 5102, ICMS CST 00 with modality 3 and rate
// 18, IPI CST 99, transaction 3 (no framing code needed), no CEST.
TDialogoICMS Valido()
{
    // Transaction 3 is used because transactions 1 and 2 require a framing code. IPI CST 99 is in
    // the exit range 50 to 99 and needs no IPI rate.
    TDialogoICMS d;
    d.TipoOperacao = "1";
    d.UF = "MG";
    d.Regime = "3";
    d.TipoTransacao = "3";
    d.Origem = "0";
    d.CFOP = "5102";
    d.CST = "00";
    d.ModalidadeICMS = "3";
    d.Aliquota = 18;
    d.ModalidadeICMSST = "4";
    d.CSTIPI = "99";
    return d;
}

// Every ICMS field filled, so that only the field a case empties can fail.
TDialogoICMS ComTodoICMS(const std::string& cst)
{
    // Starts from Valido so the key, CFOP and IPI fields pass and only the ICMS fields are in
    // play. CEST 0302100 has the seven characters the ST codes require.
    TDialogoICMS d = Valido();
    d.CST = cst;
    d.CEST = "0302100";
    d.ModalidadeICMS = "1";
    d.Aliquota = 18;
    d.ReducaoICMS = 10;
    d.ModalidadeICMSST = "4";
    d.MVA = 40;
    d.AliquotaICMSST = 17;
    d.ReducaoICMSST = 5;
    return d;
}

// Builds the refusal expected for a database column. The group is "dv" plus the column and the
// control is "edt" plus the column. The two CST groups get the full-width class col-12 and every
// other group gets col-auto; for example, "ICM_ALIQUOTA" gives dvICM_ALIQUOTA, col-auto and
// edtICM_ALIQUOTA.
TRecusaICMS Recusa(const std::string& mensagem, const std::string& coluna)
{
    const bool cst = coluna == "ICM_CST" || coluna == "IPI_CST";
    return {mensagem, "dv" + coluna,
            cst ? "form-group has-error col col-12" : "form-group has-error col col-auto", "edt" + coluna};
}

struct CasoChecagem {
    std::string nome;
    TDialogoICMS dialogo;
    std::optional<TRecusaICMS> esperado;  // nothing: every check passes
};

// Takes the dialog by value, so the base returned by Valido or ComTodoICMS is never changed and
// each case starts from a fresh copy.
template <class F>
TDialogoICMS Com(TDialogoICMS d, F muda)
{
    muda(d);
    return d;
}

const std::string kCFOPValido = "Informe um CFOP válido";
const std::string kSemCFOP = "Necessário informar um CFOP!";
const std::string kSemCEST = "Necessário informar um CEST para este CST/CSOSN";
const std::string kCFOPEntrada = "Para operações de entrada, CFOP deve ser iniciado em 1,2 ou 3!";
const std::string kCFOPSaida = "Para operações de saída, CFOP deve de ser iniciado em 5,6 ou 7!";
const std::string kIPIEntrada = "Para operações de entrada, CST de IPI deve ser entre 00 e 49!";
const std::string kIPISaida = "Para operações de saída, CST de IPI deve ser entre 50 a 99!";

// An entry rule that passes: CFOP 1102, IPI CST 49.
TDialogoICMS Entrada(const std::string& cfop)
{
    // For entries the CFOP must begin with 1 to 3 and the IPI CST must be 00 to 49. CST 49 is the
    // top of that range.
    return Com(Valido(), [&](auto& d) {
        d.TipoOperacao = "0";
        d.CFOP = cfop;
        d.CSTIPI = "49";
    });
}

// Each "no X" case also empties fields that later checks read. The expected refusal therefore
// proves that the earlier check runs first, not merely that it exists.
TEST(RegrasICMSTest, TheSeventeenChecksRunInOrderAndTheFirstFailureWins)
{
    // The default TDialogoICMS has every field empty and fails only with the first check. "no IPI
    // CST" and "CST 10 without CEST" set CFOP 0510, which fails the four-digit check. Getting the
    // CST and CEST refusals instead shows that checks 8 and 9 come before check 10. The CFOP cases
    // show that 0510 (read as 510) and 999 pass check 6 but get the "must inform a CFOP" message.
    // Five digits, 0, negatives, letters and exponents fail at check 6. The entry/exit cases pin
    // the split at 5000: an entry accepts 1000 to 4999, an exit accepts 5000 and above. "IPI 50
    // without rate" also sets transaction 1 with no framing code, so the rate check must precede
    // the framing check.
    const std::vector<CasoChecagem> casos = {
        {"valid exit rule", Valido(), std::nullopt},
        // 1 to 5: each key combo, with every later field missing too.
        {"no operation", Com(TDialogoICMS{}, [](auto&) {}), Recusa("Informe o Tipo de Operação", "TIC_TIPOOPERACAO")},
        {"no state", Com(Valido(), [](auto& d) { d.UF = d.Regime = d.CST = ""; }),
         Recusa("Informe a UF de Operação", "TIC_UF")},
        {"no regime", Com(Valido(), [](auto& d) { d.Regime = d.TipoTransacao = ""; }),
         Recusa("Informe o Regime", "TIC_REGIME")},
        {"no transaction", Com(Valido(), [](auto& d) { d.TipoTransacao = d.Origem = ""; }),
         Recusa("Informe o Tipo de Transação", "TIC_TIPOTRANSACAO")},
        {"no origin", Com(Valido(), [](auto& d) { d.Origem = d.CFOP = ""; }),
         Recusa("Informe a Origem da Operação", "TIC_ORIGEM")},
        // 6: a CFOP that is no positive number.
        {"empty CFOP", Com(Valido(), [](auto& d) { d.CFOP = d.CST = ""; }), Recusa(kCFOPValido, "CFO_CODIGO")},
        {"CFOP 51A2", Com(Valido(), [](auto& d) { d.CFOP = "51A2"; }), Recusa(kCFOPValido, "CFO_CODIGO")},
        {"CFOP 0", Com(Valido(), [](auto& d) { d.CFOP = "0"; }), Recusa(kCFOPValido, "CFO_CODIGO")},
        {"CFOP -510", Com(Valido(), [](auto& d) { d.CFOP = "-510"; }), Recusa(kCFOPValido, "CFO_CODIGO")},
        {"CFOP 1E3", Com(Valido(), [](auto& d) { d.CFOP = "1E3"; }), Recusa(kCFOPValido, "CFO_CODIGO")},
        {"CFOP of five digits", Com(Valido(), [](auto& d) { d.CFOP = "51020"; }), Recusa(kCFOPValido, "CFO_CODIGO")},
        // 7, 8: the two CSTs.
        {"no ICMS CST", Com(Valido(), [](auto& d) { d.CST = d.CSTIPI = ""; }),
         Recusa("Informe o CST/CSOSN de ICMS", "ICM_CST")},
        {"no IPI CST", Com(Valido(), [](auto& d) { d.CSTIPI = ""; d.CFOP = "0510"; }),
         Recusa("Informe o CST de IPI", "IPI_CST")},
        // 9: the CEST of the ST codes, trimmed before counting, before the CFOP's range.
        {"CST 10 without CEST", Com(ComTodoICMS("10"), [](auto& d) { d.CEST = ""; d.CFOP = "0510"; }),
         Recusa(kSemCEST, "CES_CODIGO")},
        {"CST 30 CEST of 6", Com(ComTodoICMS("30"), [](auto& d) { d.CEST = "030210"; }),
         Recusa(kSemCEST, "CES_CODIGO")},
        {"CST 60 without CEST", Com(ComTodoICMS("60"), [](auto& d) { d.CEST = ""; }), Recusa(kSemCEST, "CES_CODIGO")},
        {"CST 70 without CEST", Com(ComTodoICMS("70"), [](auto& d) { d.CEST = ""; }), Recusa(kSemCEST, "CES_CODIGO")},
        {"CSOSN 201 without CEST", Com(ComTodoICMS("201"), [](auto& d) { d.CEST = ""; }),
         Recusa(kSemCEST, "CES_CODIGO")},
        {"CSOSN 202 without CEST", Com(ComTodoICMS("202"), [](auto& d) { d.CEST = ""; }),
         Recusa(kSemCEST, "CES_CODIGO")},
        {"CSOSN 203 without CEST", Com(ComTodoICMS("203"), [](auto& d) { d.CEST = ""; }),
         Recusa(kSemCEST, "CES_CODIGO")},
        {"CSOSN 500 without CEST", Com(ComTodoICMS("500"), [](auto& d) { d.CEST = ""; }),
         Recusa(kSemCEST, "CES_CODIGO")},
        {"CEST of five with two blanks", Com(ComTodoICMS("60"), [](auto& d) { d.CEST = "  03021"; }),
         Recusa(kSemCEST, "CES_CODIGO")},
        {"CEST of seven blanks", Com(ComTodoICMS("60"), [](auto& d) { d.CEST = "       "; }),
         Recusa(kSemCEST, "CES_CODIGO")},
        {"CST 60 with CEST", ComTodoICMS("60"), std::nullopt},
        {"CSOSN 500 with CEST", ComTodoICMS("500"), std::nullopt},
        {"CST 00 needs no CEST", Com(ComTodoICMS("00"), [](auto& d) { d.CEST = ""; }), std::nullopt},
        // 10 to 12: the CFOP's four digits and its split at 5000.
        {"CFOP 0510", Com(Valido(), [](auto& d) { d.CFOP = "0510"; }), Recusa(kSemCFOP, "CFO_CODIGO")},
        {"CFOP 999", Com(Valido(), [](auto& d) { d.CFOP = "999"; }), Recusa(kSemCFOP, "CFO_CODIGO")},
        {"entry 0510", Entrada("0510"), Recusa(kSemCFOP, "CFO_CODIGO")},
        {"entry 1000", Entrada("1000"), std::nullopt},
        {"entry 4999", Entrada("4999"), std::nullopt},
        {"entry 5000", Entrada("5000"), Recusa(kCFOPEntrada, "CFO_CODIGO")},
        {"entry 5102", Entrada("5102"), Recusa(kCFOPEntrada, "CFO_CODIGO")},
        {"exit 1102", Com(Valido(), [](auto& d) { d.CFOP = "1102"; }), Recusa(kCFOPSaida, "CFO_CODIGO")},
        {"exit 4999", Com(Valido(), [](auto& d) { d.CFOP = "4999"; }), Recusa(kCFOPSaida, "CFO_CODIGO")},
        {"exit 5000", Com(Valido(), [](auto& d) { d.CFOP = "5000"; }), std::nullopt},
        {"exit 8000", Com(Valido(), [](auto& d) { d.CFOP = "8000"; }), std::nullopt},
        {"exit 5102,9 reads 5102", Com(Valido(), [](auto& d) { d.CFOP = "5102,9"; }), std::nullopt},
        {"CFOP range before ICMS", Com(Valido(), [](auto& d) { d.CFOP = "1102"; d.Aliquota = 0; }),
         Recusa(kCFOPSaida, "CFO_CODIGO")},
        // 13 comes before the IPI checks.
        {"ICMS before IPI", Com(Valido(), [](auto& d) { d.Aliquota = 0; d.CSTIPI = "00"; }),
         Recusa("Informe a Alíquota de ICMS!", "ICM_ALIQUOTA")},
        // 14 to 17: IPI and the framing code.
        {"entry with IPI 50", Com(Entrada("1102"), [](auto& d) { d.CSTIPI = "50"; }), Recusa(kIPIEntrada, "IPI_CST")},
        {"entry with IPI 99", Com(Entrada("1102"), [](auto& d) { d.CSTIPI = "99"; }), Recusa(kIPIEntrada, "IPI_CST")},
        {"entry with IPI 00", Com(Entrada("1102"), [](auto& d) { d.CSTIPI = "00"; }), std::nullopt},
        {"exit with IPI 49", Com(Valido(), [](auto& d) { d.CSTIPI = "49"; }), Recusa(kIPISaida, "IPI_CST")},
        {"exit with IPI 00", Com(Valido(), [](auto& d) { d.CSTIPI = "00"; }), Recusa(kIPISaida, "IPI_CST")},
        {"IPI 50 without rate", Com(Valido(), [](auto& d) { d.CSTIPI = "50"; d.TipoTransacao = "1"; }),
         Recusa("Necessário informar alíquota para esse CST", "IPI_ALIQUOTA")},
        {"IPI 50 with rate", Com(Valido(), [](auto& d) { d.CSTIPI = "50"; d.AliquotaIPI = 5; }), std::nullopt},
        {"IPI 51 without rate", Com(Valido(), [](auto& d) { d.CSTIPI = "51"; }), std::nullopt},
        {"transaction 1 without framing", Com(Valido(), [](auto& d) { d.TipoTransacao = "1"; }),
         Recusa("Necessário informar Código de Enquadramento para esse perfil de transação!", "IPI_ENQUADRAMENTO")},
        {"transaction 2 with blank framing",
         Com(Valido(), [](auto& d) { d.TipoTransacao = "2"; d.Enquadramento = " "; }),
         Recusa("Necessário informar Código de Enquadramento para esse perfil de transação!", "IPI_ENQUADRAMENTO")},
        {"transaction 1 with framing", Com(Valido(), [](auto& d) { d.TipoTransacao = "1"; d.Enquadramento = "999"; }),
         std::nullopt},
    };
    // Each case is traced by name. Because ASSERT_EQ returns from the test, the first case whose
    // refusal is present or absent against expectation stops the loop and prints the actual
    // message.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto recusa = ConfereTributacaoICMS(caso.dialogo);
        ASSERT_EQ(recusa.has_value(), caso.esperado.has_value()) << (recusa ? recusa->Mensagem : "");
        if (!recusa) continue;
        EXPECT_EQ(recusa->Mensagem, caso.esperado->Mensagem);
        EXPECT_EQ(recusa->Grupo, caso.esperado->Grupo);
        EXPECT_EQ(recusa->Classe, caso.esperado->Classe);
        EXPECT_EQ(recusa->Controle, caso.esperado->Controle);
    }
}

// The ICMS checks of code c: emptying the n-th field that c checks fails with that
// field's check, while the fields before it are filled; emptying all of them fails with
// the first. Codes that check nothing pass with every ICMS field empty.
TEST(RegrasICMSTest, TheICMSChecksOfEachCodeRunInTheirOrder)
{
    // One ICMS field the checks can read: its letter, how to empty it (an empty text or a zero
    // number), and the refusal it then produces.
    struct Elementar {
        char letra;
        std::function<void(TDialogoICMS&)> esvazia;
        TRecusaICMS recusa;
    };
    // The vector is in the order the checks run. The letter strings in porCodigo follow the same
    // order, so the first letter of a code is its first check.
    const std::vector<Elementar> elementares = {
        {'M', [](auto& d) { d.ModalidadeICMS = ""; }, Recusa("Informe a Modalidade de ICMS!", "ICM_MODALIDADEICMS")},
        {'R', [](auto& d) { d.Aliquota = 0; }, Recusa("Informe a Alíquota de ICMS!", "ICM_ALIQUOTA")},
        {'D', [](auto& d) { d.ReducaoICMS = 0; },
         Recusa("Informe a Alíquota de Redução de ICMS!", "ICM_ALIQUOTAREDUCAOICMS")},
        {'S', [](auto& d) { d.ModalidadeICMSST = ""; },
         Recusa("Informe a Modalidade de ICMS ST!", "ICM_MODALIDADEICMSST")},
        {'V', [](auto& d) { d.MVA = 0; }, Recusa("Informe a Alíquota de MVA!", "ICM_ALIQUOTAMVA")},
        {'T', [](auto& d) { d.AliquotaICMSST = 0; }, Recusa("Informe a Alíquota de ICMS ST!", "ICM_ALIQUOTAICMSST")},
        {'E', [](auto& d) { d.ReducaoICMSST = 0; },
         Recusa("Informe a Alíquota de Redução de ICMS ST!", "ICM_ALIQUOTAREDUCAOICMSST")},
    };
    // Code to the letters it checks: M modality, R rate, D reduction, S ST modality, V MVA, T ST
    // rate, E ST reduction. For example, 30 checks R, S, V and T but not M, and 51 checks only M.
    const std::vector<std::pair<std::string, std::string>> porCodigo = {
        {"00", "MR"},   {"10", "MRSVT"}, {"20", "MRD"},  {"30", "RSVT"},    {"201", "RSVT"},
        {"202", "RSVT"}, {"203", "RSVT"}, {"51", "M"},   {"70", "MRDSVTE"},
        {"02", ""},     {"15", ""},      {"40", ""},     {"41", ""},        {"50", ""},
        {"53", ""},     {"60", ""},      {"61", ""},     {"90", ""},        {"101", ""},
        {"102", ""},    {"103", ""},     {"300", ""},    {"400", ""},       {"500", ""},
        {"900", ""}};
    for (const auto& [cst, letras] : porCodigo) {
        SCOPED_TRACE("CST " + cst);
        // With every ICMS field filled, every code passes, so any later refusal comes from the one
        // field the case empties.
        ASSERT_FALSE(ConfereTributacaoICMS(ComTodoICMS(cst)).has_value());
        TDialogoICMS todosVazios = ComTodoICMS(cst);
        // Empties all seven fields for the check that the first letter wins.
        for (const auto& e : elementares) e.esvazia(todosVazios);
        const auto primeiro = ConfereTributacaoICMS(todosVazios);
        // Codes with no letters check no ICMS field and pass even with all seven empty.
        if (letras.empty()) {
            EXPECT_FALSE(primeiro.has_value()) << primeiro->Mensagem;
            continue;
        }
        // Empties one field at a time. A refusal must appear exactly when the code's letters
        // include that field, and it must carry that field's message, group and control.
        for (const auto& e : elementares) {
            const bool checa = letras.find(e.letra) != std::string::npos;
            TDialogoICMS d = ComTodoICMS(cst);
            e.esvazia(d);
            const auto recusa = ConfereTributacaoICMS(d);
            EXPECT_EQ(recusa.has_value(), checa) << e.letra;
            if (recusa && checa) {
                EXPECT_EQ(recusa->Mensagem, e.recusa.Mensagem) << e.letra;
                EXPECT_EQ(recusa->Grupo, e.recusa.Grupo) << e.letra;
                EXPECT_EQ(recusa->Controle, e.recusa.Controle) << e.letra;
            }
            // Only the code's first letter must match the refusal of the all-empty dialog. For 30
            // that is R, the rate message, not the modality one, because 30 never checks M.
            if (e.letra == letras.front()) {
                ASSERT_TRUE(primeiro.has_value());
                EXPECT_EQ(primeiro->Mensagem, e.recusa.Mensagem);
            }
        }
    }
}

// ComTodoICMS sets ST modality 4. For the same code and the same missing MVA, modality 0 passes
// and modality 4 refuses with the MVA message.
TEST(RegrasICMSTest, TheMVAIsCheckedOnlyWithSTModality4)
{
    for (const std::string cst : {"10", "30", "70", "201"}) {
        SCOPED_TRACE(cst);
        const TDialogoICMS semMVA = Com(ComTodoICMS(cst), [](auto& d) { d.MVA = 0; });
        EXPECT_FALSE(ConfereTributacaoICMS(Com(semMVA, [](auto& d) { d.ModalidadeICMSST = "0"; })).has_value());
        EXPECT_EQ(ConfereTributacaoICMS(semMVA)->Mensagem, "Informe a Alíquota de MVA!");
    }
}

struct CasoValores {
    std::string nome;
    TDialogoICMS dialogo;
    int modalidade;
    double aliquota;
    double reducao;
    int modalidadeST;
    double mva;
    double aliquotaST;
    double reducaoST;
};

// LinhaGravadaICMS keeps only the values the CST uses. An unused modality is written as -1 and an
// unused number as 0. Trace for "10 with ST modality 0": modality 1, rate 18, reduction 0, ST
// modality 0, MVA 0 (written only with ST modality 4), ST rate 17, ST reduction 0. CST 51 checks
// only M but still writes rate 18 and reduction 10. An empty modality text is written as -1.
TEST(RegrasICMSTest, TheICMSColumnsAreWrittenByCode)
{
    // ComTodoICMS: modality 1, rate 18, reduction 10, ST modality 4, MVA 40, ST rate 17,
    // ST reduction 5; every column that the code does not use is written neutral.
    std::vector<CasoValores> casos = {
        {"00", ComTodoICMS("00"), 1, 18, 0, -1, 0, 0, 0},
        {"10", ComTodoICMS("10"), 1, 18, 0, 4, 40, 17, 0},
        {"10 with ST modality 0", Com(ComTodoICMS("10"), [](auto& d) { d.ModalidadeICMSST = "0"; }), 1, 18, 0, 0, 0,
         17, 0},
        {"20", ComTodoICMS("20"), 1, 18, 10, -1, 0, 0, 0},
        {"51 writes rate and reduction", ComTodoICMS("51"), 1, 18, 10, -1, 0, 0, 0},
        {"30", ComTodoICMS("30"), -1, 18, 0, 4, 40, 17, 0},
        {"30 with ST modality 2", Com(ComTodoICMS("30"), [](auto& d) { d.ModalidadeICMSST = "2"; }), -1, 18, 0, 2, 0,
         17, 0},
        {"201", ComTodoICMS("201"), -1, 18, 0, 4, 40, 17, 0},
        {"202", ComTodoICMS("202"), -1, 18, 0, 4, 40, 17, 0},
        {"203", ComTodoICMS("203"), -1, 18, 0, 4, 40, 17, 0},
        {"70", ComTodoICMS("70"), 1, 18, 10, 4, 40, 17, 5},
        {"70 with ST modality 5", Com(ComTodoICMS("70"), [](auto& d) { d.ModalidadeICMSST = "5"; }), 1, 18, 10, 5, 0,
         17, 5},
        {"00 without modality", Com(ComTodoICMS("00"), [](auto& d) { d.ModalidadeICMS = ""; }), -1, 18, 0, -1, 0, 0, 0},
    };
    // Every other code writes all ICMS columns neutral, even though ComTodoICMS filled them.
    for (const std::string outro :
         {"02", "15", "40", "41", "50", "53", "60", "61", "90", "101", "102", "103", "300", "400", "500", "900"})
        casos.push_back({outro, ComTodoICMS(outro), -1, 0, 0, -1, 0, 0, 0});
    // The CST itself is always written as typed.
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const TLinhaICMS l = LinhaGravadaICMS(caso.dialogo);
        EXPECT_EQ(l.CST, caso.dialogo.CST);
        EXPECT_EQ(l.ModalidadeICMS, caso.modalidade);
        EXPECT_EQ(l.Aliquota, caso.aliquota);
        EXPECT_EQ(l.ReducaoICMS, caso.reducao);
        EXPECT_EQ(l.ModalidadeICMSST, caso.modalidadeST);
        EXPECT_EQ(l.MVA, caso.mva);
        EXPECT_EQ(l.AliquotaICMSST, caso.aliquotaST);
        EXPECT_EQ(l.ReducaoICMSST, caso.reducaoST);
    }
}

// The key combos are read as integers. When a key is empty it falls back to 1 for the operation, 3
// for the regime, 1 for the transaction and 0 for the origin.
TEST(RegrasICMSTest, TheOtherColumnsAreWrittenFromTheirControls)
{
    struct Caso {
        std::string nome;
        TDialogoICMS dialogo;
        std::function<void(const TLinhaICMS&)> confere;
    };
    const std::vector<Caso> casos = {
        {"key and texts", Com(Valido(), [](auto& d) {
             d.UF = "SP";
             d.Origem = "7";
             d.TipoTransacao = "2";
             d.CEST = "  03021 ";
             d.CFOP = "5405";
             d.Enquadramento = " 999 ";
             d.Observacao = "\n  retém o ICMS-ST \t";
         }),
         [](const TLinhaICMS& l) {
             EXPECT_EQ(l.TipoOperacao, 1);
             EXPECT_EQ(l.UF, "SP");
             EXPECT_EQ(l.Regime, 3);
             EXPECT_EQ(l.TipoTransacao, 2);
             EXPECT_EQ(l.Origem, 7);
             // The CEST is written with its blanks, even though check 9 trims it before counting.
             EXPECT_EQ(l.CEST, "  03021 ") << "the CEST is written untrimmed";
             EXPECT_EQ(l.CFOP, 5405);
             // The framing code and the note are trimmed, the note of a newline, spaces and a tab
             // as well.
             EXPECT_EQ(l.Enquadramento, "999");
             EXPECT_EQ(l.Observacao, "retém o ICMS-ST");
         }},
        {"entry and simples", Com(Valido(), [](auto& d) { d.TipoOperacao = "0"; d.Regime = "1"; }),
         [](const TLinhaICMS& l) {
             EXPECT_EQ(l.TipoOperacao, 0);
             EXPECT_EQ(l.Regime, 1);
         }},
        {"keys that are no integers", Com(Valido(), [](auto& d) {
             d.TipoOperacao = d.Regime = d.TipoTransacao = d.Origem = "";
         }),
         [](const TLinhaICMS& l) {
             EXPECT_EQ(l.TipoOperacao, 1);
             EXPECT_EQ(l.Regime, 3);
             EXPECT_EQ(l.TipoTransacao, 1);
             EXPECT_EQ(l.Origem, 0);
         }},
        {"CFOP truncated", Com(Valido(), [](auto& d) { d.CFOP = "5102,9"; }),
         [](const TLinhaICMS& l) { EXPECT_EQ(l.CFOP, 5102); }},
        {"IPI 50 keeps its rate", Com(Valido(), [](auto& d) { d.CSTIPI = "50"; d.AliquotaIPI = 3.9; }),
         [](const TLinhaICMS& l) {
             EXPECT_EQ(l.CSTIPI, "50");
             EXPECT_EQ(l.AliquotaIPI, 3.9);
         }},
        {"another IPI code writes rate 0", Com(Valido(), [](auto& d) { d.CSTIPI = "99"; d.AliquotaIPI = 3.9; }),
         [](const TLinhaICMS& l) {
             EXPECT_EQ(l.CSTIPI, "99");
             EXPECT_EQ(l.AliquotaIPI, 0);
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        caso.confere(LinhaGravadaICMS(caso.dialogo));
    }
}

TEST(RegrasICMSTest, TheCFOPReadsAsATruncatedNumber)
{
    // A leading blank is skipped. A comma or dot fraction is truncated toward zero, so "-0,5"
    // reads 0. Letters, an exponent or two separators ("1.234,5") read 0. A text far past the long
    // long range reads 1000000000000000.
    const std::vector<std::pair<std::string, long long>> casos = {
        {"5102", 5102}, {"0510", 510}, {" 510", 510}, {"5102,9", 5102}, {"5102.9", 5102}, {"-0,5", 0},
        {"-510", -510}, {"51A2", 0},   {"1E3", 0},    {"", 0},          {"1.234,5", 0},  {"51020", 51020},
        {"99999999999999999999999", 1000000000000000}};
    for (const auto& [texto, valor] : casos)
        EXPECT_EQ(ValorCFOP(texto), valor) << texto;
}

TEST(RegrasICMSTest, EachCodeShowsItsGroups)
{
    // The eight ICMS groups in the order the hide script writes them. dvICMSST1 is shown together
    // with the ST modality group.
    const std::vector<std::string> todos = {"dvICM_MODALIDADEICMS", "dvICM_ALIQUOTA",      "dvICM_ALIQUOTAREDUCAOICMS",
                                            "dvICMSST1",            "dvICM_MODALIDADEICMSST", "dvICM_ALIQUOTAMVA",
                                            "dvICM_ALIQUOTAICMSST", "dvICM_ALIQUOTAREDUCAOICMSST"};
    // The code is an int here, so "00" is 0. A code shows exactly the groups of the fields it
    // writes: 51 shows rate and reduction, and 30 and 201 to 203 show the rate but not the
    // modality. -1 and the codes that check nothing show no group and give an empty show script.
    const std::vector<std::pair<int, std::vector<std::string>>> casos = {
        {0, {"dvICM_MODALIDADEICMS", "dvICM_ALIQUOTA"}},
        {10,
         {"dvICM_MODALIDADEICMS", "dvICM_ALIQUOTA", "dvICMSST1", "dvICM_MODALIDADEICMSST", "dvICM_ALIQUOTAMVA",
          "dvICM_ALIQUOTAICMSST"}},
        {20, {"dvICM_MODALIDADEICMS", "dvICM_ALIQUOTA", "dvICM_ALIQUOTAREDUCAOICMS"}},
        {51, {"dvICM_MODALIDADEICMS", "dvICM_ALIQUOTA", "dvICM_ALIQUOTAREDUCAOICMS"}},
        {30, {"dvICM_ALIQUOTA", "dvICMSST1", "dvICM_MODALIDADEICMSST", "dvICM_ALIQUOTAMVA", "dvICM_ALIQUOTAICMSST"}},
        {201, {"dvICM_ALIQUOTA", "dvICMSST1", "dvICM_MODALIDADEICMSST", "dvICM_ALIQUOTAMVA", "dvICM_ALIQUOTAICMSST"}},
        {202, {"dvICM_ALIQUOTA", "dvICMSST1", "dvICM_MODALIDADEICMSST", "dvICM_ALIQUOTAMVA", "dvICM_ALIQUOTAICMSST"}},
        {203, {"dvICM_ALIQUOTA", "dvICMSST1", "dvICM_MODALIDADEICMSST", "dvICM_ALIQUOTAMVA", "dvICM_ALIQUOTAICMSST"}},
        {70, todos},
        {-1, {}}, {2, {}}, {40, {}}, {41, {}}, {60, {}}, {90, {}}, {101, {}}, {500, {}}, {900, {}}};
    for (const auto& [c, grupos] : casos) {
        SCOPED_TRACE(c);
        const auto exibidos = GruposICMSExibidos(c);
        EXPECT_EQ(std::vector<std::string>(exibidos.begin(), exibidos.end()), grupos);
        std::string script;
        // The show script is one display 'block' statement per group, in the group order and with
        // no separator between them.
        for (const auto& g : grupos) script += "document.getElementById(\"" + g + "\").style.display = 'block';";
        EXPECT_EQ(ScriptExibeGruposICMS(c), script);
    }
    std::string oculta;
    for (const auto& g : todos) oculta += "document.getElementById(\"" + g + "\").style.display = 'none';";
    EXPECT_EQ(ScriptOcultaGruposICMS(), oculta);

    // Only IPI CST 50 takes a rate.
    for (int v : {0, 49, 51, 99}) EXPECT_FALSE(CSTIPIComAliquota(v)) << v;
    EXPECT_TRUE(CSTIPIComAliquota(50));
    // An empty text gives the fallback, while "00" gives 0, not the fallback.
    EXPECT_EQ(ValorInteiro("", 99), 99);
    EXPECT_EQ(ValorInteiro("00", 99), 0);
    EXPECT_EQ(ValorInteiro("201", -1), 201);
}

// ---- the dialog's form text --------------------------------------------------------------

nlohmann::json Componente(const std::string& nome)
{
    // The form text is parsed once, on the first call, from the source tree that VS_SOURCE_DIR
    // points at.
    static const nlohmann::json forma = [] {
        std::ifstream arquivo(VS_SOURCE_DIR "/forms/frmBase_NCM_Ed.json");
        return nlohmann::json::parse(arquivo);
    }();
    for (const auto& c : forma.at("components"))
        if (c.at("name") == nome) return c;
    // A missing name records a failure that does not stop the test and returns an empty object.
    // The test's later at() calls on it then throw, and the test reports the exception.
    ADD_FAILURE() << "no component " << nome;
    return nlohmann::json::object();
}

TEST(RegrasICMSTest, TheCombosHoldTheirItemsInOrder)
{
    const std::vector<std::pair<std::string, std::vector<std::string>>> combos = {
        {"edtTIC_TIPOOPERACAO", {"0 - Entrada=0", "1 - Saída=1"}},
        {"edtTIC_UF",
         {"AC - Acre=AC", "AL - Alagoas=AL", "AP - Amapá=AP", "AM - Amazonas=AM", "BA - Bahia=BA", "CE - Ceará=CE",
          "DF - Distrito Federal=DF", "ES - Espírito Santo=ES", "GO - Goiás=GO", "MA - Maranhão=MA",
          "MT - Mato Grosso=MT", "MS - Mato Grosso do Sul=MS", "MG - Minas Gerais=MG", "PA - Pará=PA",
          "PB - Paraíba=PB", "PR - Paraná=PR", "PE - Pernambuco=PE", "PI - Piauí=PI", "RJ - Rio de Janeiro=RJ",
          "RN - Rio Grande do Norte=RN", "RS - Rio Grande do Sul=RS", "RO - Rondônia=RO", "RR - Roraima=RR",
          "SC - Santa Catarina=SC", "SP - São Paulo=SP", "SE - Sergipe=SE", "TO - Tocantins=TO"}},
        {"edtTIC_REGIME", {"Simples Nacional=1", "Regime Normal=3"}},
        {"edtTIC_TIPOTRANSACAO",
         {"1 - Indústria > Atacado=1", "2 - Atacado > Varejo=2", "3 - Varejo > Consumidor Final=3"}},
        {"edtTIC_ORIGEM",
         {"0 - Nacional, exceto as indicadas nos códigos 3 a 5=0",
          "1 - Estrangeira - Importação direta, exceto a indicada no código 6=1",
          "2 - Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7=2",
          "3 - Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40%=3",
          "4 - Nacional, cuja produção tenha sido feita em conformidade com os processos produtivos básicos de que "
          "tratam o Decreto-Lei nº 288/1967 , e as Leis nºs 8.248/1991, 8.387/1991, 10.176/2001 e 11.484/2007=4",
          "5 - Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%=5",
          "6 - Estrangeira - Importação direta, sem similar nacional, constante em lista de Resolução Camex e gás "
          "natural=6",
          "7 - Estrangeira - Adquirida no mercado interno, sem similar nacional, constante em lista de Resolução Camex "
          "e gás natural=7"}},
        {"edtICM_CST",
         {"00 - Tributada integralmente=00",
          "02 - Tributação monofásica própria sobre combustíveis=02",
          "10 - Tributada e com Cobrança do ICMS por substituição sributária=10",
          "15 - Tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis=15",
          "20 - Com redução da base de cálculo=20",
          "30 - Isenta/Não Tributada e com cobrança do ICMS por substituição tributária=30",
          "40 - Isenta=40",
          "41 - Não tributada=41",
          "50 - Com suspensão=50",
          "51 - Com diferimento=51",
          "53 - Tributação monofásica sobre combustíveis com recolhimento diferido=53",
          "60 - ICMS cobrado anteriormente por substituição tributária=60",
          "61 - Tributação monofásica sobre combustíveis cobrada anteriormente=61",
          "70 - Com redução da base de cálculo e cobrança do ICMS por substituição tributária=70",
          "90 - Outras=90",
          "101 - Tributada pelo Simples Nacional com permissão de crédito=101",
          "102 - Tributada pelo Simples Nacional sem permissão de crédito=102",
          "103 - Isenção do ICMS no Simples Nacional para faixa de receita Bruta=103",
          "201 - Tributada pelo Simples Nacional com permissão de crédito e com cobrança do ICMS por substituição "
          "tributária=201",
          "202 - Tributada pelo Simples Nacional sem permissão de crédito e com cobrança do ICMS por substituição "
          "tributária=202",
          "203 - Isenção do ICMS no Simples Nacional para faixa de receita bruta e com cobrança do ICMS por "
          "substituição tributária=203",
          "300 - Imune=300",
          "400 - Não tributada pelo Simples Nacional=400",
          "500 - ICMS cobrado anteriormente por substituição tributária (substituído) ou por antecipação=500",
          "900 - Outros=900"}},
        {"edtICM_MODALIDADEICMS",
         {"0 - Margem Valor Agregado (%)=0", "1 - Pauta (Valor)=1", "2 - Preço Tabelado Máx. (valor)=2",
          "3 - Valor da Operação=3"}},
        {"edtICM_MODALIDADEICMSST",
         {"0 - Preço tabelado ou máximo sugerido=0", "1 - Lista Negativa (valor)=1", "2 - Lista Positiva (valor)=2",
          "3 - Lista Neutra (valor)=3", "4 - Margem Valor Agregado (%)=4", "5 - Pauta (valor)=5"}},
        {"edtIPI_CST",
         {"00 - Entrada com Recuperação de Crédito=00", "01 - Entrada Tributada com Alíquota Zero=01",
          "02 - Entrada Isenta=02", "03 - Entrada não Tributada=03", "04 - Entrada Imune=04",
          "05 - Entrada com Suspensão=05", "49 - Outras Entradas=49", "50 - Saída Tributada=50",
          "51 - Saída Tributada com a Alíquota Zero=51", "52 - Saída Isenta=52", "53 - Saída não Tributada=53",
          "54 - Saída Imune=54", "55 - Saída com suspensão=55", "99 - Outras saídas=99"}},
    };
    // Because ItemsHaveValues is true, each item is "text=value". ItemIndex -1 opens the combo
    // with nothing selected, showing the no-selection text. Each combo sends its change to a
    // handler named after it plus "AsyncChange".
    for (const auto& [nome, itens] : combos) {
        SCOPED_TRACE(nome);
        const nlohmann::json c = Componente(nome);
        EXPECT_EQ(c.value("type", ""), "TIWComboBox");
        EXPECT_EQ(c.at("Items").get<std::vector<std::string>>(), itens);
        EXPECT_EQ(c.value("ItemsHaveValues", false), true);
        EXPECT_EQ(c.value("ItemIndex", 0), -1);
        EXPECT_EQ(c.value("NoSelectionText", ""), "-- nao selecionado --");
        EXPECT_EQ(c.value("OnAsyncChange", ""), nome + "AsyncChange");
    }
}

TEST(RegrasICMSTest, TheNumberEditsTakeTwoDecimalsFromZeroToTheirMaximum)
{
    // The maximum per edit: 200 for the MVA, 100 for the other rates, and none for the ICMS
    // reduction, whose Max is empty.
    const std::vector<std::pair<std::string, std::string>> edits = {
        {"edtICM_ALIQUOTA", "100"},       {"edtICM_ALIQUOTAREDUCAOICMS", ""}, {"edtICM_ALIQUOTAMVA", "200"},
        {"edtICM_ALIQUOTAICMSST", "100"}, {"edtICM_ALIQUOTAREDUCAOICMSST", "100"}, {"edtIPI_ALIQUOTA", "100"}};
    // Each number edit allows two decimals from "0" up to its maximum and nine characters. The
    // step "0,5" is written with a decimal comma.
    for (const auto& [nome, maximo] : edits) {
        SCOPED_TRACE(nome);
        const nlohmann::json e = Componente(nome);
        EXPECT_EQ(e.value("DataType", ""), "stNumber");
        EXPECT_EQ(e.value("MaxLength", 0), 9);
        const nlohmann::json& o = e.at("DataTypeOptions");
        EXPECT_EQ(o.value("Decimals", -1), 2);
        EXPECT_EQ(o.value("Min", ""), "0");
        EXPECT_EQ(o.value("Max", ""), maximo);
        EXPECT_EQ(o.value("Step", ""), "0,5");
        EXPECT_EQ(e.value("OnAsyncChange", ""), nome + "AsyncChange");
    }
    // The MVA edit gets lang="pt-BR" as an extra tag parameter.
    EXPECT_EQ(Componente("edtICM_ALIQUOTAMVA").at("ExtraTagParams"), nlohmann::json({"lang=\"pt-BR\""}));
}

}  // namespace
}  // namespace vs
