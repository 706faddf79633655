/*
 * Builds the HTML tables that list one NCM's ICMS/IPI, PIS/COFINS and GTIN rows. Each public
 * builder gives MontaListagem a function that sets the SQL, a header and a row-writer type.
 * MontaListagem binds the NCM code, runs the query, writes the header, has the row writer append
 * every row and closes the table. Each row writer also builds the row's key and puts it into the
 * Edit and Delete buttons of the action cell. An empty code or an empty result gives the no-data
 * text, and a std::exception gives the escaped error message.
 */
#include "pages/Base_NCM_Ed/ListagensNCM.h"

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Log.h"
#include "pages/Base_NCM_Ed/ChavesNCM.h"
#include "platform/db/UserMessage.h"
#include "platform/db/ZField.h"
#include "platform/rtl/Escape.h"
#include "platform/rtl/Numbers.h"

namespace vs {
namespace {

// The column order must match the cells TLinhaICMS appends: eight data columns, then the action
// column.
constexpr std::string_view kCabecalhoICMS =
    "<table id=\"dtTribICMS\" class=\"table table-striped table-hover nowrap\"><thead><tr><th>Operação</th>"
    "<th>UF</th><th>Regime</th><th>Modelo de Transação</th><th>Origem</th><th>CFOP</th><th>CST/CSOSN</th>"
    "<th>Alíquota</th><th style=\"width:100px\"></th></tr></thead><tbody>";
// The column order must match TLinhaPIS's cells: seven data columns, then the action column.
constexpr std::string_view kCabecalhoPIS =
    "<table id=\"dtTribPIS\" class=\"table table-striped table-hover nowrap\"><thead><tr><th>Operação</th>"
    "<th>Regime</th><th>Modelo de Transação</th><th>PIS</th><th>Alíquota</th><th>COFINS</th><th>Alíquota</th>"
    "<th style=\"width:100px\"></th></tr></thead><tbody>";
// The EAN/GTIN column is 150px wide, the same width as the div TLinhaGTIN wraps each code in.
constexpr std::string_view kCabecalhoGTIN =
    "<table id=\"dtGTIN\" class=\"table table-striped table-hover nowrap\"><thead><tr>"
    "<th style=\"width:150px\">EAN/GTIN</th><th>Produto</th><th style=\"width:100px\"></th></tr></thead><tbody>";

// The description columns give the stored value's text; a value without one shows as
// the stored number itself.
void ConsultaICMS(TZQuery& query, const std::string& filtroUF)
{
    // The key columns are coalesced to fixed numbers so that every row key is built from numbers.
    // The CASE arms label the codes the table knows and print any other code as its number.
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
    // The clause and the parameter depend on the same test, so TIC_UF exists only when the SQL
    // names it. An empty filter lists every state.
    if (!filtroUF.empty())
        linhas.push_back("AND TIC_UF = :TIC_UF");
    query.SetSQL(std::move(linhas));
    if (!filtroUF.empty())
        query.ParamByName("TIC_UF").AsString(filtroUF);
}

// Same shape as the ICMS query, with no state or origin. MontaListagem binds NCM_CODIGO after this
// returns.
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

// The key of a GTIN row is the NCM plus the GTIN code, so no number columns are needed.
void ConsultaGTIN(TZQuery& query)
{
    query.SetSQL({"SELECT",
                  "COALESCE(NCM_CODIGO,'') AS NCM_CODIGO,",
                  "COALESCE(GTI_CODIGO,'') AS GTI_CODIGO,",
                  "COALESCE(GTI_DESCRICAO,'') AS GTI_DESCRICAO",
                  "FROM NCM_GTIN",
                  "WHERE NCM_CODIGO = :NCM_CODIGO"});
}

// Every text cell goes through HTML escaping, so stored text cannot change the table's markup.
void Celula(std::string& html, std::string_view texto)
{
    html += "<td>";
    AppendHtmlEscaped(html, texto);
    html += "</td>";
}

// Digits need no escaping.
void CelulaInteira(std::string& html, std::int64_t valor)
{
    html += "<td>";
    AppendInteger(html, valor);
    html += "</td>";
}

// The key builders take 32-bit numbers, so the field's integer is narrowed to that width.
std::int32_t Inteiro(const TZField& campo)
{
    return static_cast<std::int32_t>(campo.AsInteger());
}

// Uses two decimals: a stored 7.6 shows as "7.60" and 0 shows as "0.00".
void Aliquota(std::string& html, const TZField& campo)
{
    Celula(html, FormatFloat("##0.00", campo.AsFloat()));
}

// Only ASCII letters and digits count. Any byte of a multibyte UTF-8 character fails, so such a
// key takes the escaping path.
bool LetraOuDigito(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Whether `chave` stands in the script string of an attribute as it is: no character
// that either escaping changes (the keys the base holds are codes, digits and states).
bool ChaveSemEscape(std::string_view chave)
{
    // A key of digits, letters and ';' passes unchanged. One holding an apostrophe, a space or '<'
    // fails and is escaped. An empty key passes.
    for (const char c : chave)
        if (!LetraOuDigito(c) && c != ';' && c != '.' && c != '-' && c != '_')
            return false;
    return true;
}

// The action cell for the plain-text key `chave`, appended to `html`.
void Acoes(std::string& html, std::string_view chave)
{
    // The key is escaped first as a single-quoted JavaScript string and then for HTML. The browser
    // decodes the attribute before it runs the script, so the two steps are undone in reverse
    // order.
    std::string escapada;
    if (!ChaveSemEscape(chave))
        escapada = HtmlEscape(JsStringEscape(chave, '\''));
    // An empty escapada means no escaping was needed, and the key is used as it is without a copy.
    const std::string_view chaveNoAtributo = escapada.empty() ? chave : std::string_view(escapada);
    html += "<td>"
            "<div align=\"center\" style=\"width:100px\">"
            "<div class=\"form-button-action\">"
            "<button type=\"button\" data-toggle=\"tooltip\" title=\"Editar\" class=\"btn btn-link btn-primary btn-lg\" "
            "data-original-title=\"Editar\" onclick=\"SetaCrud('E','";
    // The Edit and Delete buttons carry the same key and differ only in the letter passed to
    // SetaCrud.
    html += chaveNoAtributo;
    html += "');\">"
            "<i class=\"fas fa-edit\"></i>"
            "</button>"
            "<button type=\"button\" data-toggle=\"tooltip\" title=\"Excluir\" class=\"btn btn-link btn-danger\" "
            "data-original-title=\"Excluir\" onclick=\"SetaCrud('X','";
    html += chaveNoAtributo;
    html += "');\">"
            "<i class=\"fas fa-times\"></i>"
            "</button>"
            "</div>"
            "</div>"
            "</td>";
}

// Each kind's row writer finds its fields once, when the query has opened, and then
// appends the current row to the listing for every row. Texts are read where the query
// keeps them and the row key is put together in one reused text.
class TLinhaICMS {
public:
    // The field handles are looked up once, right after the query opens, and are read again on
    // each row the query moves to.
    explicit TLinhaICMS(const TZQuery& q)
        : codigo_(q.FieldByName("NCM_CODIGO")), operacao_(q.FieldByName("TIC_TIPOOPERACAO")),
          operacaoDesc_(q.FieldByName("TIC_TIPOOPERACAO_DESC")), uf_(q.FieldByName("TIC_UF")),
          regime_(q.FieldByName("TIC_REGIME")), regimeDesc_(q.FieldByName("TIC_REGIME_DESC")),
          transacao_(q.FieldByName("TIC_TIPOTRANSACAO")), transacaoDesc_(q.FieldByName("TIC_TIPOTRANSACAO_DESC")),
          origem_(q.FieldByName("TIC_ORIGEM")), origemDesc_(q.FieldByName("TIC_ORIGEM_DESC")),
          cfop_(q.FieldByName("CFO_CODIGO")), cst_(q.FieldByName("ICM_CST")), aliquota_(q.FieldByName("ICM_ALIQUOTA"))
    {
    }

    void operator()(std::string& html)
    {
        // The state is read once and used both in the key and in its own cell.
        const std::string_view uf = uf_.AsStringView();
        // Clearing the buffer keeps its capacity, so after the first row, building the key seldom
        // allocates.
        chave_.clear();
        AcrescentaChaveICMS(chave_, codigo_.AsStringView(), Inteiro(operacao_), uf, Inteiro(regime_),
                            Inteiro(transacao_), Inteiro(origem_));
        html += "<tr>";
        Celula(html, operacaoDesc_.AsStringView());
        Celula(html, uf);
        Celula(html, regimeDesc_.AsStringView());
        Celula(html, transacaoDesc_.AsStringView());
        Celula(html, origemDesc_.AsStringView());
        CelulaInteira(html, cfop_.AsInteger());
        Celula(html, cst_.AsStringView());
        Aliquota(html, aliquota_);
        Acoes(html, chave_);
        html += "</tr>";
    }

private:
    TZField codigo_, operacao_, operacaoDesc_, uf_, regime_, regimeDesc_, transacao_, transacaoDesc_, origem_,
        origemDesc_, cfop_, cst_, aliquota_;
    std::string chave_;
};

// Same pattern as TLinhaICMS. The key has no state or origin.
class TLinhaPIS {
public:
    explicit TLinhaPIS(const TZQuery& q)
        : codigo_(q.FieldByName("NCM_CODIGO")), operacao_(q.FieldByName("TPC_TIPOOPERACAO")),
          operacaoDesc_(q.FieldByName("TPC_TIPOOPERACAO_DESC")), regime_(q.FieldByName("TPC_REGIME")),
          regimeDesc_(q.FieldByName("TPC_REGIME_DESC")), transacao_(q.FieldByName("TPC_TIPOTRANSACAO")),
          transacaoDesc_(q.FieldByName("TPC_TIPOTRANSACAO_DESC")), pisCST_(q.FieldByName("PIS_CST")),
          pisAliquota_(q.FieldByName("PIS_ALIQUOTA")), cofinsCST_(q.FieldByName("COF_CST")),
          cofinsAliquota_(q.FieldByName("COF_ALIQUOTA"))
    {
    }

    void operator()(std::string& html)
    {
        chave_.clear();
        AcrescentaChavePIS(chave_, codigo_.AsStringView(), Inteiro(operacao_), Inteiro(regime_), Inteiro(transacao_));
        html += "<tr>";
        Celula(html, operacaoDesc_.AsStringView());
        Celula(html, regimeDesc_.AsStringView());
        Celula(html, transacaoDesc_.AsStringView());
        Celula(html, pisCST_.AsStringView());
        Aliquota(html, pisAliquota_);
        Celula(html, cofinsCST_.AsStringView());
        Aliquota(html, cofinsAliquota_);
        Acoes(html, chave_);
        html += "</tr>";
    }

private:
    TZField codigo_, operacao_, operacaoDesc_, regime_, regimeDesc_, transacao_, transacaoDesc_, pisCST_, pisAliquota_,
        cofinsCST_, cofinsAliquota_;
    std::string chave_;
};

// The key is the NCM plus the GTIN code.
class TLinhaGTIN {
public:
    explicit TLinhaGTIN(const TZQuery& q)
        : codigo_(q.FieldByName("NCM_CODIGO")), gtin_(q.FieldByName("GTI_CODIGO")),
          descricao_(q.FieldByName("GTI_DESCRICAO"))
    {
    }

    void operator()(std::string& html)
    {
        const std::string_view gtin = gtin_.AsStringView();
        chave_.clear();
        AcrescentaChaveGTIN(chave_, codigo_.AsStringView(), gtin);
        // The code cell is written here rather than through Celula so it can sit in the centered
        // 150px div that the header's width matches.
        html += "<tr><td><div align=\"center\" style=\"width:150px\">";
        AppendHtmlEscaped(html, gtin);
        html += "</div></td>";
        Celula(html, descricao_.AsStringView());
        Acoes(html, chave_);
        html += "</tr>";
    }

private:
    TZField codigo_, gtin_, descricao_;
    std::string chave_;
};

// A listing never raises (a dialog's save rebuilds its listing after it wrote): a log
// that cannot be written is passed over, the user has the sentence all the same.
void RegistraFalha(const char* rotina, const std::exception& erro)
{
    // A failed log write is swallowed so that the caller still gets the error text instead of an
    // exception.
    try {
        GravaLog(std::string(rotina) + ": " + erro.what());
    } catch (const std::exception&) {
    }
}

// The frame the three listings share. `consulta` sets the kind's SQL (and any parameter
// but NCM_CODIGO); TLinha draws the current row; `rotina` names the listing in the log.
// The rows of a listing are much alike, so the first one tells how much room the rest
// will take, and the text is sized once for them.
template <class TLinha>
std::string MontaListagem(const char* rotina, TZQuery& query, const std::string& codigoNCM,
                          std::string_view cabecalho, const std::function<void(TZQuery&)>& consulta)
{
    // Returns before the query is touched, so nothing is opened or closed.
    if (codigoNCM.empty())
        return kSemDadosInformados;
    // Starts as the no-data text, so a query with no rows returns it unchanged.
    std::string html = kSemDadosInformados;
    try {
        consulta(query);
        query.ParamByName("NCM_CODIGO").AsString(codigoNCM);
        query.Open();
        // A row writer is built only when a row exists, because its constructor looks up the
        // fields of the open query.
        if (!query.Eof()) {
            TLinha linha(query);
            html = cabecalho;
            linha(html);
            // Example: a 200-byte header grows to 560 bytes after the first row, so porLinha is
            // 360. For 10 records, 560 + (360 + 45) * 10 = 4610 bytes are reserved. The extra
            // eighth allows for longer rows.
            const std::size_t porLinha = html.size() - cabecalho.size();
            html.reserve(html.size() + (porLinha + porLinha / 8) * static_cast<std::size_t>(query.RecordCount()));
            // Starts with Next because the first row was already written while measuring.
            for (query.Next(); !query.Eof(); query.Next())
                linha(html);
            html += "</tbody></table>";
        }
    } catch (const std::exception& e) {
        // Replaces any partial table, so the user sees only the message.
        html = HtmlEscape(UserMessage(e));
        RegistraFalha(rotina, e);
    }
    // Runs after both success and a caught error, so the shared query is always left closed.
    query.Close();
    return html;
}

}  // namespace

// Builds one action cell for a key, with the same escaping as the listing rows, for callers
// outside the listings.
std::string CelulaAcoesListagem(std::string_view chave)
{
    std::string html;
    Acoes(html, chave);
    return html;
}

// The lambda holds filtroUF by reference, which is fine because MontaListagem uses it only during
// this call.
std::string MontaListagemICMS(TZQuery& query, const std::string& codigoNCM, const std::string& filtroUF)
{
    return MontaListagem<TLinhaICMS>("CarregaTributacaoICMS", query, codigoNCM, kCabecalhoICMS,
                                     [&filtroUF](TZQuery& q) { ConsultaICMS(q, filtroUF); });
}

std::string MontaListagemPIS(TZQuery& query, const std::string& codigoNCM)
{
    // ConsultaPIS takes no extra parameter, so it converts straight to the std::function.
    return MontaListagem<TLinhaPIS>("CarregaTributacaoPIS", query, codigoNCM, kCabecalhoPIS, ConsultaPIS);
}

std::string MontaListagemGTIN(TZQuery& query, const std::string& codigoNCM)
{
    return MontaListagem<TLinhaGTIN>("CarregaGTIN", query, codigoNCM, kCabecalhoGTIN, ConsultaGTIN);
}

}  // namespace vs
