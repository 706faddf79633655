// The PIS/COFINS rule dialog's rules: the save's checks in order, the rates compared in
// ten-thousandths of a percent, the CSTs that show a rate or ask for a revenue code, and
// the groups' classes.

#include "pages/Base_NCM_Ed/RegrasPIS.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace vs {
namespace {

// The messages the cases expect, written exactly as VerificaRegraPIS must return them; a refusal
// matches a case only when both its message and its field agree.
const char kBasicasPIS[] = "As alíquotas básicas para PIS devem ser 0,65 ou 1,65!";
const char kBasicasCOF[] = "As alíquotas básicas para COFINS devem ser 3,00 ou 7,60!";
const char kBasicaProibida[] = "Não devem ser informadas alíquotas básicas para este CST!";
const char kAliquotaExigida[] = "Uma alíquota deve ser informada para este CST!";
const char kIguais[] = "CST de PIS e COFINS devem ser iguais!";
const char kEntrada[] = "Para operações de entrada, CST de PIS deve ser entre 50 e 99!";
const char kSaida[] = "Para operações de saída, CST de PIS deve ser entre 01 a 49!";
const char kReceita[] = "É necessário informar um Código de Receita para esse CST!";

// An exit rule under CST 01 with the lower basic rates: every check passes.
TRegraPIS Valida()
{
    // CST 01 is paired with the lower basic rates 0.65 and 3.00. The revenue code is left empty,
    // which passes because CST 01 is the one CST that asks for no code.
    return TRegraPIS{"1", "3", "1", "01", 0.65, "01", 3.00, ""};
}

// The same rule under CST `cst` for both taxes, with the rates and the revenue code given.
TRegraPIS ComCST(const std::string& cst, double pis, double cofins, const std::string& receita = "410")
{
    // Starting from Valida keeps the operation, regime and transaction valid, so only the CST,
    // rate and code checks can refuse.
    TRegraPIS regra = Valida();
    regra.PisCst = regra.CofCst = cst;
    regra.PisAliquota = pis;
    regra.CofAliquota = cofins;
    // The default "410" satisfies the revenue-code check, so a case fails that check only when it
    // passes an empty or blank code.
    regra.CodigoReceita = receita;
    return regra;
}

// Several cases break two checks at once, such as regime and transaction, or PIS rate 2 with no
// COFINS CST. Their expected refusal then proves which check runs first.
TEST(RegrasPIS, TheChecksComeInOrderAndTheFirstFailureWins)
{
    struct Caso {
        const char* nome;
        std::function<void(TRegraPIS&)> muda;
        // An empty optional means the rule must be accepted. Otherwise the check must refuse on
        // exactly this field with exactly this message.
        std::optional<TRecusaPIS> recusa;
    };
    using C = TCampoPIS;
    // The rate cases trace rounding to ten-thousandths. For example, 0.65004 becomes 6500.4 and
    // rounds to 6500, so it passes, while 0.6501 gives 6501 and fails. Ties go to even: 0.65005
    // gives 6500.5, which rounds to 6500 and passes, and 0.65015 gives 6501.5, which rounds to
    // 6502 and fails. Likewise 0.00005 rounds to 0 and counts as no rate, while 0.00006 rounds to
    // 1. The "basic COFINS rate" case shows the rate checks for COFINS CST 02 run before the
    // equal-CST check.
    const std::vector<Caso> casos = {
        {"valid", [](TRegraPIS&) {}, std::nullopt},
        // 1 to 4: what must be selected; an empty rule fails at the first.
        {"empty", [](TRegraPIS& r) { r = TRegraPIS{}; }, TRecusaPIS{C::TipoOperacao, "Informe o Tipo de Operação"}},
        {"no regime", [](TRegraPIS& r) { r.Regime = ""; r.TipoTransacao = ""; },
         TRecusaPIS{C::Regime, "Informe o Regime"}},
        {"no transaction", [](TRegraPIS& r) { r.TipoTransacao = ""; r.PisCst = ""; },
         TRecusaPIS{C::TipoTransacao, "Informe o Tipo de Transação"}},
        {"no PIS CST", [](TRegraPIS& r) { r.PisCst = ""; r.CofCst = ""; },
         TRecusaPIS{C::PisCst, "Informe o CST de PIS"}},
        // 5: PIS CST 01 takes 0.65 or 1.65 only, compared after rounding to four decimals.
        {"PIS 01 1.65", [](TRegraPIS& r) { r.PisAliquota = 1.65; }, std::nullopt},
        {"PIS 01 0.65004", [](TRegraPIS& r) { r.PisAliquota = 0.65004; }, std::nullopt},
        {"PIS 01 0.6501", [](TRegraPIS& r) { r.PisAliquota = 0.6501; }, TRecusaPIS{C::PisAliquota, kBasicasPIS}},
        {"PIS 01 tie to even 0.65005", [](TRegraPIS& r) { r.PisAliquota = 0.65005; }, std::nullopt},
        {"PIS 01 tie to even 0.65015", [](TRegraPIS& r) { r.PisAliquota = 0.65015; },
         TRecusaPIS{C::PisAliquota, kBasicasPIS}},
        {"PIS 01 0", [](TRegraPIS& r) { r.PisAliquota = 0; }, TRecusaPIS{C::PisAliquota, kBasicasPIS}},
        {"PIS 01 before no COFINS CST", [](TRegraPIS& r) { r.PisAliquota = 2; r.CofCst = ""; },
         TRecusaPIS{C::PisAliquota, kBasicasPIS}},
        // 6, 7: PIS CST 02 takes any positive rate but the basic ones.
        {"PIS 02 2.10", [](TRegraPIS& r) { r = ComCST("02", 2.1, 9.65); }, std::nullopt},
        {"PIS 02 0.65", [](TRegraPIS& r) { r = ComCST("02", 0.65, 9.65); }, TRecusaPIS{C::PisAliquota, kBasicaProibida}},
        {"PIS 02 1.65", [](TRegraPIS& r) { r = ComCST("02", 1.65, 9.65); }, TRecusaPIS{C::PisAliquota, kBasicaProibida}},
        {"PIS 02 0", [](TRegraPIS& r) { r = ComCST("02", 0, 9.65); }, TRecusaPIS{C::PisAliquota, kAliquotaExigida}},
        {"PIS 02 negative", [](TRegraPIS& r) { r = ComCST("02", -1, 9.65); },
         TRecusaPIS{C::PisAliquota, kAliquotaExigida}},
        {"PIS 02 rounds to 0", [](TRegraPIS& r) { r = ComCST("02", 0.00004, 9.65); },
         TRecusaPIS{C::PisAliquota, kAliquotaExigida}},
        {"PIS 02 tie to even 0.00005", [](TRegraPIS& r) { r = ComCST("02", 0.00005, 9.65); },
         TRecusaPIS{C::PisAliquota, kAliquotaExigida}},
        {"PIS 02 0.00006", [](TRegraPIS& r) { r = ComCST("02", 0.00006, 9.65); }, std::nullopt},
        // 8: the COFINS CST.
        {"no COFINS CST", [](TRegraPIS& r) { r.CofCst = ""; }, TRecusaPIS{C::CofCst, "Informe o CST de COFINS"}},
        // 9 to 11: the same for COFINS with 3.00 and 7.60.
        {"COF 01 7.60", [](TRegraPIS& r) { r.CofAliquota = 7.6; }, std::nullopt},
        {"COF 01 7.59995", [](TRegraPIS& r) { r.CofAliquota = 7.59995; }, std::nullopt},
        {"COF 01 7.61", [](TRegraPIS& r) { r.CofAliquota = 7.61; }, TRecusaPIS{C::CofAliquota, kBasicasCOF}},
        {"COF 01 0.65", [](TRegraPIS& r) { r.CofAliquota = 0.65; }, TRecusaPIS{C::CofAliquota, kBasicasCOF}},
        {"COF 02 3.00", [](TRegraPIS& r) { r = ComCST("02", 2.1, 3); }, TRecusaPIS{C::CofAliquota, kBasicaProibida}},
        {"COF 02 7.60", [](TRegraPIS& r) { r = ComCST("02", 2.1, 7.6); }, TRecusaPIS{C::CofAliquota, kBasicaProibida}},
        {"COF 02 0", [](TRegraPIS& r) { r = ComCST("02", 2.1, 0); }, TRecusaPIS{C::CofAliquota, kAliquotaExigida}},
        // 12: once both rates passed their own checks, the CSTs must be equal.
        {"PIS 01 COF 02", [](TRegraPIS& r) { r.CofCst = "02"; r.CofAliquota = 9.65; },
         TRecusaPIS{C::CofCst, kIguais}},
        {"PIS 01 COF 02 with a basic COFINS rate", [](TRegraPIS& r) { r.CofCst = "02"; },
         TRecusaPIS{C::CofAliquota, kBasicaProibida}},
        {"PIS 06 COF 07", [](TRegraPIS& r) { r = ComCST("06", 0, 0); r.CofCst = "07"; },
         TRecusaPIS{C::CofCst, kIguais}},
        // 13, 14: the CST's range by operation.
        {"exit 49", [](TRegraPIS& r) { r = ComCST("49", 0, 0); }, std::nullopt},
        {"exit 50", [](TRegraPIS& r) { r = ComCST("50", 0, 0); }, TRecusaPIS{C::PisCst, kSaida}},
        {"exit 99", [](TRegraPIS& r) { r = ComCST("99", 0, 0); }, TRecusaPIS{C::PisCst, kSaida}},
        {"entry 50", [](TRegraPIS& r) { r = ComCST("50", 0, 0); r.TipoOperacao = "0"; }, std::nullopt},
        {"entry 49", [](TRegraPIS& r) { r = ComCST("49", 0, 0); r.TipoOperacao = "0"; },
         TRecusaPIS{C::PisCst, kEntrada}},
        {"entry 01", [](TRegraPIS& r) { r.TipoOperacao = "0"; }, TRecusaPIS{C::PisCst, kEntrada}},
        // 15: every CST but 01 asks for a revenue code, trimmed; entry rules as well.
        {"exit 06 no code", [](TRegraPIS& r) { r = ComCST("06", 0, 0, ""); }, TRecusaPIS{C::CodigoReceita, kReceita}},
        {"exit 05 blank code", [](TRegraPIS& r) { r = ComCST("05", 1, 2, " \t "); },
         TRecusaPIS{C::CodigoReceita, kReceita}},
        {"entry 70 no code", [](TRegraPIS& r) { r = ComCST("70", 0, 0, ""); r.TipoOperacao = "0"; },
         TRecusaPIS{C::CodigoReceita, kReceita}},
        {"exit 05 any rate with a code", [](TRegraPIS& r) { r = ComCST("05", 12.34, 0, "A1"); }, std::nullopt},
        {"exit 01 with a code", [](TRegraPIS& r) { r.CodigoReceita = "410"; }, std::nullopt},
    };
    // Each case mutates a fresh copy of Valida, so no case leaks changes into the next.
    for (const auto& caso : casos) {
        // Labels any failure with the case's name, since all cases share one test body.
        SCOPED_TRACE(caso.nome);
        TRegraPIS regra = Valida();
        caso.muda(regra);
        const auto recusa = VerificaRegraPIS(regra);
        // Presence is compared first. The field and message are read only when both sides hold a
        // refusal, which avoids dereferencing an empty optional.
        EXPECT_EQ(recusa.has_value(), caso.recusa.has_value());
        if (recusa && caso.recusa) {
            EXPECT_EQ(recusa->Mensagem, caso.recusa->Mensagem);
            EXPECT_EQ(recusa->Campo, caso.recusa->Campo);
        }
    }
}

// The CST list covers the empty string and the range edges 49/50 and 98/99, so any CST outside the
// three rate-bearing ones must behave alike.
TEST(RegrasPIS, OnlyThreeCSTsShowARateAndOnly01NeedsNoRevenueCode)
{
    const std::set<std::string> comAliquota = {"01", "02", "05"};
    for (const std::string cst : {"", "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "70", "98",
                                  "99"}) {
        SCOPED_TRACE(cst);
        // CSTTemAliquota must be true for exactly 01, 02 and 05.
        EXPECT_EQ(CSTTemAliquota(cst), comAliquota.count(cst) == 1);
        // AliquotaGravada must return the given rate unchanged for those three CSTs and exactly
        // zero for every other one. That is why an exact floating comparison is used.
        EXPECT_EQ(AliquotaGravada(cst, 2.5), comAliquota.count(cst) == 1 ? 2.5 : 0);
        // Only "01" skips the revenue code; even the empty CST asks for one.
        EXPECT_EQ(PedeCodigoReceita(cst), cst != "01");
    }
}

// For each group, the error class is derived from its normal class, and looking the group up by
// field must lead back to the same entry.
TEST(RegrasPIS, EveryGroupHasItsErrorClassWithHasErrorAfterFormGroup)
{
    std::set<std::string> grupos;
    for (const TGrupoPIS& g : GruposPIS()) {
        SCOPED_TRACE(g.Grupo);
        std::string esperada = g.Classe;
        // Inserts " has-error" right after the ten-character "form-group" prefix. For example,
        // "form-group col col-12" becomes "form-group has-error col col-12". This assumes every
        // Classe starts with that prefix.
        esperada.insert(std::string("form-group").size(), " has-error");
        EXPECT_EQ(g.ClasseErro, esperada);
        // Compares addresses, so GrupoPIS must return a reference into the same storage GruposPIS
        // iterates, not a copy.
        EXPECT_EQ(&GrupoPIS(g.Campo), &g);
        // Group names are gathered in a set, so a repeated name would merge rather than fail the
        // check below.
        grupos.insert(g.Grupo);
    }
    // The names must be exactly these eight, one for each field that VerificaRegraPIS can refuse
    // on.
    EXPECT_EQ(grupos, (std::set<std::string>{"dvTPC_TIPOOPERACAO", "dvTPC_REGIME", "dvTPC_TIPOTRANSACAO", "dvPIS_CST",
                                             "dvPIS_ALIQUOTA", "dvCOF_CST", "dvCOF_ALIQUOTA", "dvTPC_CODIGORECEITA"}));
    // Spot checks of two layouts: the PIS CST group spans the full row, while the revenue code
    // group sizes to its content.
    EXPECT_STREQ(GrupoPIS(TCampoPIS::PisCst).Classe, "form-group col col-12");
    EXPECT_STREQ(GrupoPIS(TCampoPIS::CodigoReceita).Classe, "form-group col col-auto");
}

}  // namespace
}  // namespace vs
