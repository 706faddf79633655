/*
 * Fills the NCM list's table definition, choosing one of two queries by whether a state is chosen,
 * and hands it to RespondeTabela, which calls Celulas for each row of the page. The state is used
 * twice. It is the :TIC_UF parameter of the join, and Celulas captures it to mark the rows that
 * the join left without a rule.
 */
#include "pages/Base_NCM/TabelaNCM.h"

#include "pages/comum/CelulasTabela.h"
#include "pages/comum/TabelaServidor.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

// The state sits in the join's ON clause, not in a WHERE, so every NCM keeps its row. An NCM with
// no rule for the state gets a null TIC_UF, which the page query turns into ''.
const char* const kJuncaoUF =
    "LEFT JOIN NCM_TRIBUTACAO_ICMSIPI ON NCM.NCM_CODIGO = NCM_TRIBUTACAO_ICMSIPI.NCM_CODIGO "
    "AND NCM_TRIBUTACAO_ICMSIPI.TIC_UF = :TIC_UF";

// The day count of the date-times the pages format starts at 30/12/1899 00:00; a
// revision at or before it (or none) counts as never made.
const TDateTime kDataZero{1899, 12, 30, 0, 0, 0};

// A status other than 0 and 1 shows no badge.
std::string BadgeStatus(std::int64_t status)
{
    switch (status) {
    case 0:
        return Badge("inverse", "Não publicado");
    case 1:
        return Badge("success", "Publicado");
    default:
        return {};
    }
}

std::string Revisao(const TDateTime& data)
{
    // The comparison is strict, so a stamp equal to day zero also counts as never revised.
    if (data > kDataZero)
        return TextoCelula(FormatDateTime("dd/mm/yyyy hh:mm", data));
    return R"(<i class="fas fa-exclamation-circle text-danger"></i> <span class="text-danger">Nunca revisado</span>)";
}

std::vector<std::string> Celulas(const TZQuery& query, const std::string& uf)
{
    const std::string codigo = query.FieldByName("NCM_CODIGO").AsString();
    std::string status = BadgeStatus(query.FieldByName("NCM_STATUS").AsInteger());
    // An empty TIC_UF is the join's no-match case, and only DefinicaoComUF selects that column.
    // Without a state uf is empty and the field is not read.
    if (!uf.empty() && query.FieldByName("TIC_UF").AsString().empty())
        status += Badge("danger", "Sem tributação para " + uf);
    // The code is trimmed for display, but the edit button gets it as read, so the editor receives
    // the code as filed.
    return {CelulaCentralizada(status),
            CelulaCentralizada(TextoCelula(Trim(codigo))),
            TextoCelula(Trim(query.FieldByName("NCM_DESCRICAO").AsString())),
            CelulaCentralizada(Revisao(query.FieldByName("NCM_DATAULTIMAALTERACAO").AsDateTime())),
            CelulaAcoes(BotaoEditar(codigo))};
}

TDefinicaoTabela DefinicaoSemUF()
{
    TDefinicaoTabela tabela;
    tabela.LinhasContagem = {"SELECT COUNT(*) AS TOTAL", "FROM NCM"};
    tabela.LinhasPagina = {"COALESCE(NCM_CODIGO,'') AS NCM_CODIGO,", "COALESCE(NCM_DESCRICAO,'') AS NCM_DESCRICAO,",
                           "COALESCE(NCM_STATUS,1) AS NCM_STATUS,", "NCM_DATAULTIMAALTERACAO", "FROM NCM"};
    return tabela;
}

TDefinicaoTabela DefinicaoComUF(const std::string& uf)
{
    TDefinicaoTabela tabela;
    // A state may have several rules per NCM, which multiplies the joined rows. DISTINCT on the
    // page and COUNT(DISTINCT) on the total keep one row per code, so paging and total agree.
    tabela.LinhasContagem = {"SELECT COUNT(DISTINCT NCM.NCM_CODIGO) AS TOTAL", "FROM NCM", kJuncaoUF};
    tabela.LinhasPagina = {"DISTINCT(COALESCE(NCM.NCM_CODIGO,'')) AS NCM_CODIGO,",
                           "COALESCE(NCM.NCM_DESCRICAO,'') AS NCM_DESCRICAO,",
                           "COALESCE(NCM.NCM_STATUS,1) AS NCM_STATUS,",
                           "COALESCE(NCM_TRIBUTACAO_ICMSIPI.TIC_UF,'') AS TIC_UF,",
                           "NCM.NCM_DATAULTIMAALTERACAO",
                           "FROM NCM",
                           kJuncaoUF};
    // Only this definition names :TIC_UF, so only it binds the parameter. uf is copied into the
    // lambda.
    tabela.AtribuiParametros = [uf](TZQuery& consulta) { consulta.ParamByName("TIC_UF").AsString(uf); };
    return tabela;
}

}  // namespace

std::string RespondeTabelaNCM(TZQuery& query, const TNameValueList& campos, const std::string& uf,
                              bool ordemPorCodigo)
{
    TDefinicaoTabela tabela = uf.empty() ? DefinicaoSemUF() : DefinicaoComUF(uf);
    // These fields are qualified with "NCM." because, with a state, the joined table also has
    // NCM_CODIGO, and the bare name would be ambiguous.
    tabela.CamposPesquisa = {"NCM.NCM_CODIGO", "NCM.NCM_DESCRICAO"};
    tabela.MapaOrdem = {{0, "NCM_STATUS"}, {1, "NCM_CODIGO"}, {2, "NCM_DESCRICAO"}, {3, "NCM_DATAULTIMAALTERACAO"}};
    if (ordemPorCodigo)
        tabela.OrdemFixa = "NCM_CODIGO";
    // uf is captured by reference; `tabela` is local to this call, so the reference outlives every
    // use of it.
    tabela.Celulas = [&uf](const TZQuery& linha) { return Celulas(linha, uf); };
    return RespondeTabela(query, campos, tabela);
}

}  // namespace vs
