/*
 * Keeps the PIS/COFINS dialog's field groups in a fixed table and decides which CSTs keep a rate,
 * when a revenue code is needed, and the first check a rule fails. VerificaRegraPIS runs its
 * checks in a fixed order and returns at the first failure. It names the field whose group the
 * page looks up through GrupoPIS. Rates are compared as whole ten-thousandths of a percent, so
 * typed values match the basic rates without relying on exact floating-point equality.
 */
#include "pages/Base_NCM_Ed/RegrasPIS.h"

#include <cmath>
#include <stdexcept>

#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

constexpr char kAuto[] = "form-group col col-auto";
constexpr char kAutoErro[] = "form-group has-error col col-auto";
constexpr char kLinha[] = "form-group col col-12";
constexpr char kLinhaErro[] = "form-group has-error col col-12";

// Holds one entry per TCampoPIS value, in the enum's order, and the two CST groups span the full
// row. GrupoPIS searches this table, so a field added to the enum without an entry here makes
// GrupoPIS throw.
constexpr std::array<TGrupoPIS, 8> kGrupos = {{
    {TCampoPIS::TipoOperacao, "dvTPC_TIPOOPERACAO", kAuto, kAutoErro},
    {TCampoPIS::Regime, "dvTPC_REGIME", kAuto, kAutoErro},
    {TCampoPIS::TipoTransacao, "dvTPC_TIPOTRANSACAO", kAuto, kAutoErro},
    {TCampoPIS::PisCst, "dvPIS_CST", kLinha, kLinhaErro},
    {TCampoPIS::PisAliquota, "dvPIS_ALIQUOTA", kAuto, kAutoErro},
    {TCampoPIS::CofCst, "dvCOF_CST", kLinha, kLinhaErro},
    {TCampoPIS::CofAliquota, "dvCOF_ALIQUOTA", kAuto, kAutoErro},
    {TCampoPIS::CodigoReceita, "dvTPC_CODIGORECEITA", kAuto, kAutoErro},
}};

// The basic rates, in ten-thousandths of a percent.
constexpr double kPisBasica1 = 6500;    // 0.65 %
constexpr double kPisBasica2 = 16500;   // 1.65 %
constexpr double kCofBasica1 = 30000;   // 3.00 %
constexpr double kCofBasica2 = 76000;   // 7.60 %

constexpr char kBasicaProibida[] = "Não devem ser informadas alíquotas básicas para este CST!";
constexpr char kAliquotaExigida[] = "Uma alíquota deve ser informada para este CST!";

// A CST's number; nothing selected (or a value that is no number) counts as 99.
int NumeroCST(std::string_view cst)
{
    // The fallback 99 makes an empty CST behave as 99, which has neither a rate field nor a rate
    // check.
    return StrToIntDef(cst, 99);
}

// Checks 5 to 7 (PIS) or 9 to 11 (COFINS): CST 01 takes one of the two basic rates only,
// CST 02 any positive rate but those; no other CST has a rate check.
std::optional<TRecusaPIS> VerificaAliquota(std::string_view cst, double percentual, double basica1, double basica2,
                                           TCampoPIS campo, const char* mensagemBasica)
{
    // Both rates are whole numbers after rounding, so == compares exactly: 1.65 becomes 16500 and
    // matches kPisBasica2. CST "01" with 1.00 gets the basic-rate message, "02" with 0.65 is
    // refused as a basic rate, and "02" with 0 is refused as missing. CST "05" has a rate field
    // but passes any value.
    const double aliquota = AliquotaDezMilesimos(percentual);
    const bool basica = aliquota == basica1 || aliquota == basica2;
    const int numero = NumeroCST(cst);
    if (numero == 1 && !basica) return TRecusaPIS{campo, mensagemBasica};
    if (numero == 2 && basica) return TRecusaPIS{campo, kBasicaProibida};
    if (numero == 2 && aliquota <= 0) return TRecusaPIS{campo, kAliquotaExigida};
    return std::nullopt;
}

}  // namespace

const std::array<TGrupoPIS, 8>& GruposPIS()
{
    return kGrupos;
}

const TGrupoPIS& GrupoPIS(TCampoPIS campo)
{
    // A linear search over the eight groups; it throws std::logic_error only for a field absent
    // from kGrupos.
    for (const TGrupoPIS& grupo : kGrupos)
        if (grupo.Campo == campo)
            return grupo;
    throw std::logic_error("a PIS/COFINS field without a group");
}

bool CSTTemAliquota(std::string_view cst)
{
    const int numero = NumeroCST(cst);
    return numero == 1 || numero == 2 || numero == 5;
}

double AliquotaGravada(std::string_view cst, double percentual)
{
    return CSTTemAliquota(cst) ? percentual : 0;
}

bool PedeCodigoReceita(std::string_view cstCofins)
{
    // A plain text comparison: an empty selection differs from "01", so it also asks for the code.
    return cstCofins != "01";
}

double AliquotaDezMilesimos(double percentual)
{
    // nearbyint rounds in the default mode, to nearest with ties to even.
    return std::nearbyint(percentual * 10000.0);
}

std::optional<TRecusaPIS> VerificaRegraPIS(const TRegraPIS& regra)
{
    // The order is the PIS fields and rate, then the COFINS CST and rate, then the equality of the
    // two CSTs, then the direction, then the revenue code. Each check returns as soon as it fails.
    if (regra.TipoOperacao.empty()) return TRecusaPIS{TCampoPIS::TipoOperacao, "Informe o Tipo de Operação"};
    if (regra.Regime.empty()) return TRecusaPIS{TCampoPIS::Regime, "Informe o Regime"};
    if (regra.TipoTransacao.empty()) return TRecusaPIS{TCampoPIS::TipoTransacao, "Informe o Tipo de Transação"};
    if (regra.PisCst.empty()) return TRecusaPIS{TCampoPIS::PisCst, "Informe o CST de PIS"};
    if (auto recusa = VerificaAliquota(regra.PisCst, regra.PisAliquota, kPisBasica1, kPisBasica2,
                                       TCampoPIS::PisAliquota, "As alíquotas básicas para PIS devem ser 0,65 ou 1,65!"))
        return recusa;
    if (regra.CofCst.empty()) return TRecusaPIS{TCampoPIS::CofCst, "Informe o CST de COFINS"};
    if (auto recusa =
            VerificaAliquota(regra.CofCst, regra.CofAliquota, kCofBasica1, kCofBasica2, TCampoPIS::CofAliquota,
                             "As alíquotas básicas para COFINS devem ser 3,00 ou 7,60!"))
        return recusa;
    // A mismatch marks the COFINS CST, not the PIS one.
    if (regra.PisCst != regra.CofCst) return TRecusaPIS{TCampoPIS::CofCst, "CST de PIS e COFINS devem ser iguais!"};
    // The two CSTs are equal from here on, so the operation's range holds for both.
    const int cst = NumeroCST(regra.PisCst);
    // Entries take CSTs 50 to 99 and exits 01 to 49, so "01" on an entry is refused, and so is
    // "50" on an exit.
    if (regra.TipoOperacao == "0" && cst < 50)
        return TRecusaPIS{TCampoPIS::PisCst, "Para operações de entrada, CST de PIS deve ser entre 50 e 99!"};
    if (regra.TipoOperacao == "1" && cst > 49)
        return TRecusaPIS{TCampoPIS::PisCst, "Para operações de saída, CST de PIS deve ser entre 01 a 49!"};
    // The revenue code is trimmed first, so text made only of blanks counts as missing.
    if (PedeCodigoReceita(regra.CofCst) && Trim(regra.CodigoReceita).empty())
        return TRecusaPIS{TCampoPIS::CodigoReceita, "É necessário informar um Código de Receita para esse CST!"};
    return std::nullopt;
}

}  // namespace vs
