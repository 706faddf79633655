/*
 * Turns the ICMS/IPI rule dialog's values into three answers: the field groups an ICMS code shows,
 * the first check a dialog fails, and the row it writes. One split of the codes into five
 * predicates (ICMS only, ICMS with ST, reduction, ST only, all) drives the groups shown, the
 * per-code checks and the columns copied into the row, so the three stay in step. LinhaGravadaICMS
 * expects a dialog that ConfereTributacaoICMS has passed. It fills the columns a code does not use
 * with the neutral defaults of TLinhaICMS.
 */
#include "pages/Base_NCM_Ed/RegrasICMS.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "pages/comum/GruposCampos.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"
#include "platform/web/EditNumber.h"

namespace vs {
namespace {

// Element ids of the ICMS groups. kBlocoST is the container of the ST part: it is only shown or
// hidden, and is never checked or marked in error.
constexpr char kModalidadeICMS[] = "dvICM_MODALIDADEICMS";
constexpr char kAliquota[] = "dvICM_ALIQUOTA";
constexpr char kReducao[] = "dvICM_ALIQUOTAREDUCAOICMS";
constexpr char kBlocoST[] = "dvICMSST1";
constexpr char kModalidadeST[] = "dvICM_MODALIDADEICMSST";
constexpr char kMVA[] = "dvICM_ALIQUOTAMVA";
constexpr char kAliquotaST[] = "dvICM_ALIQUOTAICMSST";
constexpr char kReducaoST[] = "dvICM_ALIQUOTAREDUCAOICMSST";

// The ST modality whose base is the value added (MVA): only it needs an MVA.
constexpr char kModalidadeSTMVA[] = "4";
// A CEST code has seven characters.
constexpr std::size_t kTamanhoCEST = 7;

// True when c is one of the listed codes, found by a linear search over the list.
bool Entre(int c, std::initializer_list<int> codigos)
{
    return std::find(codigos.begin(), codigos.end(), c) != codigos.end();
}

// The codes by the ICMS fields they use. Display, checks and values written follow the
// same split, so a check never points at a hidden field.
bool UsaSomenteICMS(int c) { return c == 0; }
bool UsaICMSComST(int c) { return c == 10; }
// 20 and 51 show the same groups, but ChecagensICMS gives them different checks.
bool UsaReducao(int c) { return c == 20 || c == 51; }
bool UsaSomenteST(int c) { return Entre(c, {30, 201, 202, 203}); }
bool UsaTudo(int c) { return c == 70; }
// The codes whose goods are under tax substitution, which a CEST must identify.
bool ExigeCEST(int c) { return Entre(c, {10, 30, 60, 70, 201, 202, 203, 500}); }

// Builds a refusal from a column name. For example, "ICM_ALIQUOTA" gives the group
// "dvICM_ALIQUOTA", that group's error class, and the control "edtICM_ALIQUOTA" to focus.
TRecusaICMS Recusa(std::string mensagem, std::string_view coluna)
{
    const std::string grupo = "dv" + std::string(coluna);
    return {std::move(mensagem), grupo, ClasseErroICMS(grupo), "edt" + std::string(coluna)};
}

// The elementary ICMS checks, by their letter.
std::optional<TRecusaICMS> ConfereICMS(char letra, const TDialogoICMS& d)
{
    // Each letter checks one field and refuses it only when it is empty or not positive; an
    // unknown letter passes. 'V' asks for the MVA only under ST modality "4", so the MVA group can
    // be visible while its edit stays at 0.
    switch (letra) {
    case 'M':
        if (d.ModalidadeICMS.empty()) return Recusa("Informe a Modalidade de ICMS!", "ICM_MODALIDADEICMS");
        break;
    case 'R':
        if (d.Aliquota <= 0) return Recusa("Informe a Alíquota de ICMS!", "ICM_ALIQUOTA");
        break;
    case 'D':
        if (d.ReducaoICMS <= 0) return Recusa("Informe a Alíquota de Redução de ICMS!", "ICM_ALIQUOTAREDUCAOICMS");
        break;
    case 'S':
        if (d.ModalidadeICMSST.empty()) return Recusa("Informe a Modalidade de ICMS ST!", "ICM_MODALIDADEICMSST");
        break;
    case 'V':
        if (d.ModalidadeICMSST == kModalidadeSTMVA && d.MVA <= 0)
            return Recusa("Informe a Alíquota de MVA!", "ICM_ALIQUOTAMVA");
        break;
    case 'T':
        if (d.AliquotaICMSST <= 0) return Recusa("Informe a Alíquota de ICMS ST!", "ICM_ALIQUOTAICMSST");
        break;
    case 'E':
        if (d.ReducaoICMSST <= 0)
            return Recusa("Informe a Alíquota de Redução de ICMS ST!", "ICM_ALIQUOTAREDUCAOICMSST");
        break;
    }
    return std::nullopt;
}

// The elementary checks that code c runs, in order.
std::string_view ChecagensICMS(int c)
{
    // Letters run left to right, so the first failing field in this order is the one reported. For
    // example, c = 70 with every field filled but the ST reduction at 0 passes M, R, D, S, V and
    // T, then is refused at 'E'. Codes with no string here, such as 60 or -1, run no ICMS check.
    if (UsaSomenteICMS(c)) return "MR";
    if (UsaICMSComST(c)) return "MRSVT";
    if (c == 20) return "MRD";
    if (UsaSomenteST(c)) return "RSVT";
    if (c == 51) return "M";  // 51 shows the rate and the reduction but requires neither
    if (UsaTudo(c)) return "MRDSVTE";
    return "";
}

// Counts code points rather than bytes by decoding the UTF-8 text, so a seven-character CEST
// counts as 7 whatever its byte length.
std::size_t Caracteres(std::string_view texto)
{
    return Utf8ToUtf32(texto).size();
}

}  // namespace

// ---- field groups ----------------------------------------------------------------------

const std::vector<std::string_view>& GruposDialogoICMS()
{
    // Built once on first use and kept for the program's life, so the returned reference stays
    // valid.
    static const std::vector<std::string_view> grupos = {
        "dvTIC_TIPOOPERACAO", "dvTIC_UF",       "dvTIC_REGIME",  "dvTIC_TIPOTRANSACAO", "dvTIC_ORIGEM",
        "dvCFO_CODIGO",       "dvICM_CST",      kModalidadeICMS, kAliquota,             kReducao,
        kModalidadeST,        kMVA,             kAliquotaST,     kReducaoST,            "dvIPI_CST",
        "dvIPI_ALIQUOTA",     "dvIPI_ENQUADRAMENTO"};
    return grupos;
}

std::string ClasseRepousoICMS(std::string_view grupo)
{
    // The two CST groups span the whole row (col-12); every other group sizes to its content.
    return grupo == "dvICM_CST" || grupo == "dvIPI_CST" ? "form-group col col-12" : "form-group col col-auto";
}

std::string ClasseErroICMS(std::string_view grupo)
{
    return grupo == "dvICM_CST" || grupo == "dvIPI_CST" ? "form-group has-error col col-12"
                                                        : "form-group has-error col col-auto";
}

// ---- display rules ---------------------------------------------------------------------

int ValorInteiro(std::string_view valor, int semItem)
{
    // An empty value returns semItem without parsing; any other text goes to StrToIntDef with
    // semItem as its fallback.
    return valor.empty() ? semItem : StrToIntDef(valor, semItem);
}

std::vector<std::string_view> GruposICMSExibidos(int c)
{
    // The ST-only codes (30, 201, 202, 203) show the rate but not the ICMS modality. Only 70 shows
    // the ST reduction, and so only 70 shows all eight groups.
    if (UsaSomenteICMS(c)) return {kModalidadeICMS, kAliquota};
    if (UsaICMSComST(c)) return {kModalidadeICMS, kAliquota, kBlocoST, kModalidadeST, kMVA, kAliquotaST};
    if (UsaReducao(c)) return {kModalidadeICMS, kAliquota, kReducao};
    if (UsaSomenteST(c)) return {kAliquota, kBlocoST, kModalidadeST, kMVA, kAliquotaST};
    if (UsaTudo(c))
        return {kModalidadeICMS, kAliquota, kReducao, kBlocoST, kModalidadeST, kMVA, kAliquotaST, kReducaoST};
    return {};
}

std::string ScriptOcultaGruposICMS()
{
    std::string script;
    // Code 70 shows every ICMS group, so its list is the full set to hide. The per-group scripts
    // are concatenated in the list's order.
    for (std::string_view grupo : GruposICMSExibidos(70))
        script += ScriptExibeGrupo(grupo, false);
    return script;
}

std::string ScriptExibeGruposICMS(int c)
{
    std::string script;
    // Only show calls are added. Groups outside c's list keep whatever state they had, so hiding
    // them all first gives a display of c's groups alone.
    for (std::string_view grupo : GruposICMSExibidos(c))
        script += ScriptExibeGrupo(grupo, true);
    return script;
}

bool CSTIPIComAliquota(int v)
{
    return v == 50;
}

// ---- checks and the row written --------------------------------------------------------

long long ValorCFOP(std::string_view texto)
{
    // Beyond any CFOP: a number this large is only clamped so that it converts.
    constexpr double kLimite = 1e15;
    // An unreadable text reads as 0, which the CFOP check then refuses. Clamping keeps the double
    // inside long long's range before the cast. std::trunc drops the fraction toward zero: 999.9
    // becomes 999 and is later refused as below 1000.
    const double numero = ReadEditNumber(texto).value_or(0);
    return static_cast<long long>(std::trunc(std::clamp(numero, -kLimite, kLimite)));
}

std::optional<TRecusaICMS> ConfereTributacaoICMS(const TDialogoICMS& d)
{
    // c is -1 for an empty CST and matches no predicate, but an empty CST is refused before c is
    // used.
    const long long cfop = ValorCFOP(d.CFOP);
    const int c = ValorInteiro(d.CST, -1);

    if (d.TipoOperacao.empty()) return Recusa("Informe o Tipo de Operação", "TIC_TIPOOPERACAO");
    if (d.UF.empty()) return Recusa("Informe a UF de Operação", "TIC_UF");
    if (d.Regime.empty()) return Recusa("Informe o Regime", "TIC_REGIME");
    if (d.TipoTransacao.empty()) return Recusa("Informe o Tipo de Transação", "TIC_TIPOTRANSACAO");
    if (d.Origem.empty()) return Recusa("Informe a Origem da Operação", "TIC_ORIGEM");
    // A CFOP has four digits: the edit takes no more, and a value of five digits or more
    // (posted by other means than the page) is no CFOP either.
    if (cfop <= 0 || cfop > 9999) return Recusa("Informe um CFOP válido", "CFO_CODIGO");
    if (d.CST.empty()) return Recusa("Informe o CST/CSOSN de ICMS", "ICM_CST");
    if (d.CSTIPI.empty()) return Recusa("Informe o CST de IPI", "IPI_CST");
    // Only codes under tax substitution need a CEST. The trimmed text must have at least seven
    // characters, so a blank entry or a six-digit one is refused.
    if (ExigeCEST(c) && Caracteres(Trim(d.CEST)) < kTamanhoCEST)
        return Recusa("Necessário informar um CEST para este CST/CSOSN", "CES_CODIGO");
    // Values 1 to 999 pass the range check above but are refused here, after the CST and CEST
    // checks. An entry (TipoOperacao "0") needs a CFOP below 5000 and an exit one of 5000 or more,
    // so 5102 on an entry is refused.
    if (cfop < 1000) return Recusa("Necessário informar um CFOP!", "CFO_CODIGO");
    if (d.TipoOperacao == "0" && cfop >= 5000)
        return Recusa("Para operações de entrada, CFOP deve ser iniciado em 1,2 ou 3!", "CFO_CODIGO");
    if (d.TipoOperacao == "1" && cfop < 5000)
        return Recusa("Para operações de saída, CFOP deve de ser iniciado em 5,6 ou 7!", "CFO_CODIGO");
    for (char letra : ChecagensICMS(c))
        if (auto recusa = ConfereICMS(letra, d)) return recusa;

    // The IPI CST range depends on the direction: an entry takes 00 to 49 and an exit 50 to 99, so
    // "49" on an exit is refused. Only CST 50 then requires a positive IPI rate, which matches
    // CSTIPIComAliquota.
    const int ipi = ValorInteiro(d.CSTIPI, -1);
    if (d.TipoOperacao == "0" && ipi > 49)
        return Recusa("Para operações de entrada, CST de IPI deve ser entre 00 e 49!", "IPI_CST");
    if (d.TipoOperacao == "1" && ipi < 50)
        return Recusa("Para operações de saída, CST de IPI deve ser entre 50 a 99!", "IPI_CST");
    if (ipi == 50 && d.AliquotaIPI <= 0) return Recusa("Necessário informar alíquota para esse CST", "IPI_ALIQUOTA");
    const int transacao = ValorInteiro(d.TipoTransacao, -1);
    // Transaction types 1 and 2 require a classification code. The text is trimmed first, so a
    // code made only of spaces counts as missing.
    if ((transacao == 1 || transacao == 2) && Trim(d.Enquadramento).empty())
        return Recusa("Necessário informar Código de Enquadramento para esse perfil de transação!",
                      "IPI_ENQUADRAMENTO");
    return std::nullopt;
}

TLinhaICMS LinhaGravadaICMS(const TDialogoICMS& d)
{
    const int c = ValorInteiro(d.CST, -1);
    TLinhaICMS linha;
    // The fallbacks for empty combos (operation 1, regime 3, transaction 1, origin 0) are the same
    // as TLinhaICMS's defaults.
    linha.TipoOperacao = ValorInteiro(d.TipoOperacao, 1);
    linha.UF = d.UF;
    linha.Regime = ValorInteiro(d.Regime, 3);
    linha.TipoTransacao = ValorInteiro(d.TipoTransacao, 1);
    linha.Origem = ValorInteiro(d.Origem, 0);
    linha.CEST = d.CEST;
    linha.CFOP = static_cast<int>(ValorCFOP(d.CFOP));
    linha.CST = d.CST;

    const int modalidade = ValorInteiro(d.ModalidadeICMS, -1);
    const int modalidadeST = ValorInteiro(d.ModalidadeICMSST, -1);
    // The MVA is written only under ST modality "4"; under any other modality it is 0, whatever
    // the edit holds.
    const double mva = d.ModalidadeICMSST == kModalidadeSTMVA ? d.MVA : 0;
    // Each column is copied only for the codes that show its group, mirroring GruposICMSExibidos,
    // and the rest keep -1 or 0. For example, c = 30 writes the rate and the three ST columns but
    // leaves ModalidadeICMS at -1.
    if (UsaSomenteICMS(c) || UsaICMSComST(c) || UsaReducao(c) || UsaTudo(c)) linha.ModalidadeICMS = modalidade;
    if (UsaSomenteICMS(c) || UsaICMSComST(c) || UsaReducao(c) || UsaSomenteST(c) || UsaTudo(c))
        linha.Aliquota = d.Aliquota;
    if (UsaReducao(c) || UsaTudo(c)) linha.ReducaoICMS = d.ReducaoICMS;
    if (UsaICMSComST(c) || UsaSomenteST(c) || UsaTudo(c)) {
        linha.ModalidadeICMSST = modalidadeST;
        linha.MVA = mva;
        linha.AliquotaICMSST = d.AliquotaICMSST;
    }
    if (UsaTudo(c)) linha.ReducaoICMSST = d.ReducaoICMSST;

    linha.CSTIPI = d.CSTIPI;
    // Only IPI CST 50 keeps a rate; the dialog empties it for every other code.
    linha.AliquotaIPI = CSTIPIComAliquota(ValorInteiro(d.CSTIPI, 99)) ? d.AliquotaIPI : 0;
    // Enquadramento and Observacao are trimmed, but the CEST is written as typed.
    linha.Enquadramento = Trim(d.Enquadramento);
    linha.Observacao = Trim(d.Observacao);
    return linha;
}

}  // namespace vs
