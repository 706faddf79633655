#include "pages/Base_NCM_Ed/ListagensNCM.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "pages/Base_NCM_Ed/ChavesNCM.h"
#include "platform/db/UserMessage.h"
#include "platform/rtl/Escape.h"
#include "platform/rtl/Numbers.h"

namespace vs {
namespace {

const char* const kCabecalhoICMS =
    "<table id=\"dtTribICMS\" class=\"table table-striped table-hover nowrap\"><thead><tr><th>Operação</th>"
    "<th>UF</th><th>Regime</th><th>Modelo de Transação</th><th>Origem</th><th>CFOP</th><th>CST/CSOSN</th>"
    "<th>Alíquota</th><th style=\"width:100px\"></th></tr></thead><tbody>";
const char* const kCabecalhoPIS =
    "<table id=\"dtTribPIS\" class=\"table table-striped table-hover nowrap\"><thead><tr><th>Operação</th>"
    "<th>Regime</th><th>Modelo de Transação</th><th>PIS</th><th>Alíquota</th><th>COFINS</th><th>Alíquota</th>"
    "<th style=\"width:100px\"></th></tr></thead><tbody>";
const char* const kCabecalhoGTIN =
    "<table id=\"dtGTIN\" class=\"table table-striped table-hover nowrap\"><thead><tr>"
    "<th style=\"width:150px\">EAN/GTIN</th><th>Produto</th><th style=\"width:100px\"></th></tr></thead><tbody>";

// The description columns give the stored value's text; a value without one shows as
// the stored number itself.
void ConsultaICMS(TZQuery& query, const std::string& filtroUF)
{
    std::vector<std::string> linhas = {
        "SELECT",
        "COALESCE(NCM_CODIGO,'') AS NCM_CODIGO,",
        "COALESCE(TIC_TIPOOPERACAO,1) AS TIC_TIPOOPERACAO,",
        "CASE TIC_TIPOOPERACAO WHEN 0 THEN '0 - Entrada' WHEN 1 THEN '1 - Saída' "
        "ELSE CAST(TIC_TIPOOPERACAO AS CHAR) END AS TIC_TIPOOPERACAO_DESC,",
        "COALESCE(TIC_UF,'') AS TIC_UF,",
        "COALESCE(TIC_REGIME,1) AS TIC_REGIME,",
        "CASE TIC_REGIME WHEN 1 THEN '1 - Simples Nacional' WHEN 2 THEN '2 - Simples Nacional - Excesso' "
        "WHEN 3 THEN '3 - Regime Normal' ELSE CAST(TIC_REGIME AS CHAR) END AS TIC_REGIME_DESC,",
        "COALESCE(TIC_TIPOTRANSACAO,1) AS TIC_TIPOTRANSACAO,",
        "CASE TIC_TIPOTRANSACAO WHEN 1 THEN '1 - Industria > Atacado' WHEN 2 THEN '2 - Atacado > Varejo' "
        "WHEN 3 THEN '3 - Varejo > Consumidor Final' "
        "ELSE CAST(TIC_TIPOTRANSACAO AS CHAR) END AS TIC_TIPOTRANSACAO_DESC,",
        "COALESCE(TIC_ORIGEM,0) AS TIC_ORIGEM,",
        "CASE TIC_ORIGEM WHEN 0 THEN '0 - Nacional' WHEN 1 THEN '1 - Estrangeira' WHEN 2 THEN "
        "'2 - Estrangeira' WHEN 3 THEN '3 - Nacional' WHEN 4 THEN '4 - Nacional' WHEN 5 THEN "
        "'5 - Nacional' WHEN 6 THEN '6 - Estrangeira' WHEN 7 THEN '7 - Estrangeira' "
        "ELSE CAST(TIC_ORIGEM AS CHAR) END AS TIC_ORIGEM_DESC,",
        "COALESCE(CFO_CODIGO,0) AS CFO_CODIGO,",
        "COALESCE(ICM_CST,'') AS ICM_CST,",
        "COALESCE(ICM_ALIQUOTA,0) AS ICM_ALIQUOTA",
        "FROM NCM_TRIBUTACAO_ICMSIPI",
        "WHERE NCM_CODIGO = :NCM_CODIGO"
    };
    if (!filtroUF.empty())
        linhas.push_back("AND TIC_UF = :TIC_UF");
    query.SetSQL(std::move(linhas));
    if (!filtroUF.empty())
        query.ParamByName("TIC_UF").AsString(filtroUF);
}

void ConsultaPIS(TZQuery& query)
{
    query.SetSQL({"SELECT",
                  "COALESCE(NCM_CODIGO,'') AS NCM_CODIGO,",
                  "COALESCE(TPC_TIPOOPERACAO,1) AS TPC_TIPOOPERACAO,",
                  "CASE TPC_TIPOOPERACAO WHEN 0 THEN '0 - Entrada' WHEN 1 THEN '1 - Saída' "
                  "ELSE CAST(TPC_TIPOOPERACAO AS CHAR) END AS TPC_TIPOOPERACAO_DESC,",
                  "COALESCE(TPC_REGIME,1) AS TPC_REGIME,",
                  "CASE TPC_REGIME WHEN 1 THEN '1 - Simples Nacional' WHEN 2 THEN '2 - Simples Nacional - Excesso' "
                  "WHEN 3 THEN '3 - Regime Normal' ELSE CAST(TPC_REGIME AS CHAR) END AS TPC_REGIME_DESC,",
                  "COALESCE(TPC_TIPOTRANSACAO,1) AS TPC_TIPOTRANSACAO,",
                  "CASE TPC_TIPOTRANSACAO WHEN 1 THEN '1 - Industria > Atacado' WHEN 2 THEN '2 - Atacado > Varejo' "
                  "WHEN 3 THEN '3 - Varejo > Consumidor Final' "
                  "ELSE CAST(TPC_TIPOTRANSACAO AS CHAR) END AS TPC_TIPOTRANSACAO_DESC,",
                  "COALESCE(PIS_CST,'') AS PIS_CST,",
                  "COALESCE(PIS_ALIQUOTA,0) AS PIS_ALIQUOTA,",
                  "COALESCE(COF_CST,'') AS COF_CST,",
                  "COALESCE(COF_ALIQUOTA,0) AS COF_ALIQUOTA",
                  "FROM NCM_TRIBUTACAO_PISCOFINS",
                  "WHERE NCM_CODIGO = :NCM_CODIGO"});
}

void ConsultaGTIN(TZQuery& query)
{
    query.SetSQL({"SELECT",
                  "COALESCE(NCM_CODIGO,'') AS NCM_CODIGO,",
                  "COALESCE(GTI_CODIGO,'') AS GTI_CODIGO,",
                  "COALESCE(GTI_DESCRICAO,'') AS GTI_DESCRICAO",
                  "FROM NCM_GTIN",
                  "WHERE NCM_CODIGO = :NCM_CODIGO"});
}

std::string Celula(std::string_view texto)
{
    return "<td>" + HtmlEscape(texto) + "</td>";
}

std::string Texto(const TZQuery& query, const char* campo)
{
    return query.FieldByName(campo).AsString();
}

std::int32_t Inteiro(const TZQuery& query, const char* campo)
{
    return static_cast<std::int32_t>(query.FieldByName(campo).AsInteger());
}

std::string Aliquota(const TZQuery& query, const char* campo)
{
    return Celula(FormatFloat("##0.00", query.FieldByName(campo).AsFloat()));
}

std::string Linha(const std::string& celulas, const std::string& chave)
{
    return "<tr>" + celulas + CelulaAcoesListagem(chave) + "</tr>";
}

std::string LinhaICMS(const TZQuery& q)
{
    const TChaveICMS chave{Texto(q, "NCM_CODIGO"), Inteiro(q, "TIC_TIPOOPERACAO"), Texto(q, "TIC_UF"),
                           Inteiro(q, "TIC_REGIME"), Inteiro(q, "TIC_TIPOTRANSACAO"), Inteiro(q, "TIC_ORIGEM")};
    return Linha(Celula(Texto(q, "TIC_TIPOOPERACAO_DESC")) + Celula(chave.UF) + Celula(Texto(q, "TIC_REGIME_DESC")) +
                     Celula(Texto(q, "TIC_TIPOTRANSACAO_DESC")) + Celula(Texto(q, "TIC_ORIGEM_DESC")) +
                     Celula(std::to_string(q.FieldByName("CFO_CODIGO").AsInteger())) + Celula(Texto(q, "ICM_CST")) +
                     Aliquota(q, "ICM_ALIQUOTA"),
                 MontaChave(chave));
}

std::string LinhaPIS(const TZQuery& q)
{
    const TChavePIS chave{Texto(q, "NCM_CODIGO"), Inteiro(q, "TPC_TIPOOPERACAO"), Inteiro(q, "TPC_REGIME"),
                          Inteiro(q, "TPC_TIPOTRANSACAO")};
    return Linha(Celula(Texto(q, "TPC_TIPOOPERACAO_DESC")) + Celula(Texto(q, "TPC_REGIME_DESC")) +
                     Celula(Texto(q, "TPC_TIPOTRANSACAO_DESC")) + Celula(Texto(q, "PIS_CST")) +
                     Aliquota(q, "PIS_ALIQUOTA") + Celula(Texto(q, "COF_CST")) + Aliquota(q, "COF_ALIQUOTA"),
                 MontaChave(chave));
}

std::string LinhaGTIN(const TZQuery& q)
{
    const TChaveGTIN chave{Texto(q, "NCM_CODIGO"), Texto(q, "GTI_CODIGO")};
    return Linha("<td><div align=\"center\" style=\"width:150px\">" + HtmlEscape(chave.GTIN) + "</div></td>" +
                     Celula(Texto(q, "GTI_DESCRICAO")),
                 MontaChave(chave));
}

// A listing never raises (a dialog's save rebuilds its listing after it wrote): a log
// that cannot be written is passed over, the user has the sentence all the same.
void RegistraFalha(const char* rotina, const std::exception& erro)
{
    try {
        GravaLog(std::string(rotina) + ": " + erro.what());
    } catch (const std::exception&) {
    }
}

// The frame the three listings share. `consulta` sets the kind's SQL (and any parameter
// but NCM_CODIGO); `linha` draws the current row; `rotina` names the listing in the log.
std::string MontaListagem(const char* rotina, TZQuery& query, const std::string& codigoNCM, const char* cabecalho,
                          const std::function<void(TZQuery&)>& consulta,
                          const std::function<std::string(const TZQuery&)>& linha)
{
    if (codigoNCM.empty())
        return kSemDadosInformados;
    std::string html = kSemDadosInformados;
    try {
        consulta(query);
        query.ParamByName("NCM_CODIGO").AsString(codigoNCM);
        query.Open();
        if (!query.Eof()) {
            html = cabecalho;
            for (; !query.Eof(); query.Next())
                html += linha(query);
            html += "</tbody></table>";
        }
    } catch (const std::exception& e) {
        html = HtmlEscape(UserMessage(e));
        RegistraFalha(rotina, e);
    }
    query.Close();
    return html;
}

}  // namespace

std::string CelulaAcoesListagem(std::string_view chave)
{
    const std::string chaveNoAtributo = HtmlEscape(JsStringEscape(chave, '\''));
    return "<td>"
           "<div align=\"center\" style=\"width:100px\">"
           "<div class=\"form-button-action\">"
           "<button type=\"button\" data-toggle=\"tooltip\" title=\"Editar\" class=\"btn btn-link btn-primary btn-lg\" "
           "data-original-title=\"Editar\" onclick=\"SetaCrud('E','" +
           chaveNoAtributo +
           "');\">"
           "<i class=\"fas fa-edit\"></i>"
           "</button>"
           "<button type=\"button\" data-toggle=\"tooltip\" title=\"Excluir\" class=\"btn btn-link btn-danger\" "
           "data-original-title=\"Excluir\" onclick=\"SetaCrud('X','" +
           chaveNoAtributo +
           "');\">"
           "<i class=\"fas fa-times\"></i>"
           "</button>"
           "</div>"
           "</div>"
           "</td>";
}

std::string MontaListagemICMS(TZQuery& query, const std::string& codigoNCM, const std::string& filtroUF)
{
    return MontaListagem(
        "CarregaTributacaoICMS", query, codigoNCM, kCabecalhoICMS,
        [&filtroUF](TZQuery& q) { ConsultaICMS(q, filtroUF); }, LinhaICMS);
}

std::string MontaListagemPIS(TZQuery& query, const std::string& codigoNCM)
{
    return MontaListagem("CarregaTributacaoPIS", query, codigoNCM, kCabecalhoPIS, ConsultaPIS, LinhaPIS);
}

std::string MontaListagemGTIN(TZQuery& query, const std::string& codigoNCM)
{
    return MontaListagem("CarregaGTIN", query, codigoNCM, kCabecalhoGTIN, ConsultaGTIN, LinhaGTIN);
}

}  // namespace vs
