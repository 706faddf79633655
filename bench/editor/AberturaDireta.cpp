/*
 * Opens an NCM editor straight over Connector/C prepared statements and builds the ICMS, PIS and
 * GTIN listings' HTML from the fetched rows. The constructor connects and prepares five statements
 * in a fixed order, and Abre's indexes into comandos_ depend on that order. Roda binds the code,
 * fetches every row into the fixed TColunas buffers and passes each row to a callback that appends
 * cells. The header and notification statements run for their cost alone; their rows are
 * discarded.
 */
#include "AberturaDireta.h"

#include <mysql.h>

#include <array>
#include <cstring>
#include <stdexcept>
#include <string_view>

#include "platform/db/ParamScanner.h"
#include "platform/rtl/Escape.h"

namespace vs::bench {
namespace {

constexpr char kSemDados[] = "-- Sem dados informados --";
constexpr char kCabecalhoICMS[] =
    "<table id=\"dtTribICMS\" class=\"table table-striped table-hover nowrap\"><thead><tr><th>Operação</th>"
    "<th>UF</th><th>Regime</th><th>Modelo de Transação</th><th>Origem</th><th>CFOP</th><th>CST/CSOSN</th>"
    "<th>Alíquota</th><th style=\"width:100px\"></th></tr></thead><tbody>";
constexpr char kCabecalhoPIS[] =
    "<table id=\"dtTribPIS\" class=\"table table-striped table-hover nowrap\"><thead><tr><th>Operação</th>"
    "<th>Regime</th><th>Modelo de Transação</th><th>PIS</th><th>Alíquota</th><th>COFINS</th><th>Alíquota</th>"
    "<th style=\"width:100px\"></th></tr></thead><tbody>";
constexpr char kCabecalhoGTIN[] =
    "<table id=\"dtGTIN\" class=\"table table-striped table-hover nowrap\"><thead><tr>"
    "<th style=\"width:150px\">EAN/GTIN</th><th>Produto</th><th style=\"width:100px\"></th></tr></thead><tbody>";
constexpr char kFim[] = "</tbody></table>";

// Ends a listing of `linhas` rows: the table's end, or the placeholder when it has none.
void Fecha(std::string& listagem, int linhas)
{
    // With no rows, the header already written is replaced as a whole by the placeholder text.
    if (linhas > 0)
        listagem += kFim;
    else
        listagem = kSemDados;
}

void Celula(std::string& out, std::string_view texto)
{
    out += "<td>";
    vs::AppendHtmlEscaped(out, texto);
    out += "</td>";
}

// A DECIMAL(9,2) as its text, with the decimal comma.
void Aliquota(std::string& out, std::string_view texto)
{
    std::string valor(texto);
    // Only the first point becomes a comma, so "12.50" gives "12,50". A NULL column gives an empty
    // cell.
    if (const auto ponto = valor.find('.'); ponto != std::string::npos)
        valor[ponto] = ',';
    Celula(out, valor);
}

// The row key in the single-quoted script string of an attribute.
void Chave(std::string& out, std::string_view chave)
{
    std::string script;
    // Backslashes and single quotes are escaped for the script string first. The result is then
    // HTML-escaped for the attribute, since the browser decodes the attribute before it runs the
    // script. For example, O'Neil becomes O\'Neil.
    for (const char c : chave) {
        if (c == '\\' || c == '\'')
            script += '\\';
        script += c;
    }
    vs::AppendHtmlEscaped(out, script);
}

void Acoes(std::string& out, std::string_view chave)
{
    // Each row gets an edit button calling SetaCrud('E', key) and a delete button calling
    // SetaCrud('X', key), both with the same key.
    out += "<td><div align=\"center\" style=\"width:100px\"><div class=\"form-button-action\">"
           "<button type=\"button\" data-toggle=\"tooltip\" title=\"Editar\" class=\"btn btn-link btn-primary btn-lg\" "
           "data-original-title=\"Editar\" onclick=\"SetaCrud('E','";
    Chave(out, chave);
    out += "');\"><i class=\"fas fa-edit\"></i></button>"
           "<button type=\"button\" data-toggle=\"tooltip\" title=\"Excluir\" class=\"btn btn-link btn-danger\" "
           "data-original-title=\"Excluir\" onclick=\"SetaCrud('X','";
    Chave(out, chave);
    out += "');\"><i class=\"fas fa-times\"></i></button></div></div></td>";
}

}  // namespace

// The columns of the current row, as texts.
struct TAberturaDireta::TColunas {
    // Up to 16 columns of 1024 bytes each; Roda refuses a statement with more columns.
    static constexpr std::size_t kMaximo = 16;
    std::array<std::array<char, 1024>, kMaximo> buffers{};
    std::array<unsigned long, kMaximo> tamanhos{};
    std::array<my_bool, kMaximo> nulos{};
    std::string_view operator[](std::size_t i) const { return {buffers[i].data(), nulos[i] ? 0 : tamanhos[i]}; }
};

TAberturaDireta::TAberturaDireta(const TBanco& banco, const TTextosAbertura& textos)
{
    conexao_ = ConectaDireto(banco);
    // The push order here (header, ICMS, PIS, GTIN, notifications) is the index order Abre uses.
    for (const std::string* sql : {&textos.cabecalho, &textos.icms, &textos.pis, &textos.gtin, &textos.notificacoes})
        comandos_.push_back(Prepara(*sql));
}

TAberturaDireta::~TAberturaDireta()
{
    for (st_mysql_stmt* stmt : comandos_)
        mysql_stmt_close(stmt);
    mysql_close(conexao_);
}

void TAberturaDireta::Falha(const std::string& onde) const
{
    throw std::runtime_error(onde + ": " + mysql_error(conexao_));
}

st_mysql_stmt* TAberturaDireta::Prepara(const std::string& sql)
{
    // The server prepares the Text that ParseNamedParams returns, not the :NAME source.
    const TParsedSql texto = ParseNamedParams(sql);
    MYSQL_STMT* stmt = mysql_stmt_init(conexao_);
    if (!stmt || mysql_stmt_prepare(stmt, texto.Text.data(), texto.Text.size()) != 0)
        Falha("prepare");
    return stmt;
}

template <class F>
int TAberturaDireta::Roda(st_mysql_stmt* stmt, const std::string& codigo, F&& linha)
{
    MYSQL_BIND parametro;
    std::memset(&parametro, 0, sizeof parametro);
    parametro.buffer_type = MYSQL_TYPE_STRING;
    parametro.buffer = const_cast<char*>(codigo.data());
    parametro.buffer_length = codigo.size();
    // The one bind carries codigo as a string, and a statement without parameters skips binding.
    // mysql_stmt_store_result brings the whole result to the client before the loop reads it.
    if ((mysql_stmt_param_count(stmt) > 0 && mysql_stmt_bind_param(stmt, &parametro) != 0) ||
        mysql_stmt_execute(stmt) != 0 || mysql_stmt_store_result(stmt) != 0)
        Falha("execute");
    const unsigned colunas = mysql_stmt_field_count(stmt);
    if (colunas > TColunas::kMaximo)
        throw std::runtime_error("too many columns");
    TColunas valores;
    std::array<MYSQL_BIND, TColunas::kMaximo> resultado{};
    for (unsigned i = 0; i < colunas; ++i) {
        // Every column is fetched as text into its own buffer, whatever its SQL type, with its
        // length and NULL flag beside it.
        resultado[i].buffer_type = MYSQL_TYPE_STRING;
        resultado[i].buffer = valores.buffers[i].data();
        resultado[i].buffer_length = valores.buffers[i].size();
        resultado[i].length = &valores.tamanhos[i];
        resultado[i].is_null = &valores.nulos[i];
    }
    if (mysql_stmt_bind_result(stmt, resultado.data()) != 0)
        Falha("bind result");
    int linhas = 0;
    int estado = 0;
    // A notification's text may pass the buffer: only the listings' columns are used.
    while ((estado = mysql_stmt_fetch(stmt)) == 0 || estado == MYSQL_DATA_TRUNCATED) {
        linha(valores);
        ++linhas;
    }
    // Any status other than MYSQL_NO_DATA ends the loop as a fetch error.
    if (estado != MYSQL_NO_DATA)
        Falha("fetch");
    // Freeing the stored result lets the same prepared statement run again on the next open.
    mysql_stmt_free_result(stmt);
    return linhas;
}

TListagens TAberturaDireta::Abre(const std::string& codigo)
{
    // The header's rows are fetched and discarded, so the open pays for the query without using
    // it.
    Roda(comandos_[0], codigo, [](const TColunas&) {});
    TListagens listagens;
    std::string chave;
    listagens.icms = kCabecalhoICMS;
    const int icms = Roda(comandos_[1], codigo, [&](const TColunas& c) {
        std::string& out = listagens.icms;
        out += "<tr>";
        // The ICMS cells show columns 2, 3, 5, 7, 9, 10 and 11, then column 12 as the rate. The
        // key joins columns 0, 1, 3, 4, 6 and 8 after "ICMS;", separated by semicolons.
        for (const std::size_t i : {2, 3, 5, 7, 9, 10, 11})
            Celula(out, c[i]);
        Aliquota(out, c[12]);
        chave.assign("ICMS;").append(c[0]).append(";").append(c[1]).append(";").append(c[3]).append(";");
        chave.append(c[4]).append(";").append(c[6]).append(";").append(c[8]);
        Acoes(out, chave);
        out += "</tr>";
    });
    Fecha(listagens.icms, icms);
    listagens.pis = kCabecalhoPIS;
    const int pis = Roda(comandos_[2], codigo, [&](const TColunas& c) {
        std::string& out = listagens.pis;
        out += "<tr>";
        // The PIS cells show columns 2, 4, 6 and 7, then column 8 as a rate, column 9, and column
        // 10 as a rate. The key is "PIS;" followed by columns 0, 1, 3 and 5.
        for (const std::size_t i : {2, 4, 6, 7})
            Celula(out, c[i]);
        Aliquota(out, c[8]);
        Celula(out, c[9]);
        Aliquota(out, c[10]);
        chave.assign("PIS;").append(c[0]).append(";").append(c[1]).append(";").append(c[3]).append(";").append(c[5]);
        Acoes(out, chave);
        out += "</tr>";
    });
    Fecha(listagens.pis, pis);
    listagens.gtin = kCabecalhoGTIN;
    const int gtin = Roda(comandos_[3], codigo, [&](const TColunas& c) {
        std::string& out = listagens.gtin;
        out += "<tr><td><div align=\"center\" style=\"width:150px\">";
        // Column 1 goes in a centered 150-pixel cell under the EAN/GTIN heading, then column 2
        // follows. The key is "GTIN;" followed by columns 0 and 1.
        vs::AppendHtmlEscaped(out, c[1]);
        out += "</div></td>";
        Celula(out, c[2]);
        chave.assign("GTIN;").append(c[0]).append(";").append(c[1]);
        Acoes(out, chave);
        out += "</tr>";
    });
    Fecha(listagens.gtin, gtin);
    Roda(comandos_[4], codigo, [](const TColunas&) {});
    return listagens;
}

}  // namespace vs::bench
