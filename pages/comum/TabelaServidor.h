#pragma once
// The server-side table protocol of the list pages and search dialogs. The table plug-in
// sends one request for every page of rows, change of the search text and click on a
// column header; the page answers it through a named callback with one page of rows as
// JSON. A page only describes its table (TDefinicaoTabela) and its cells
// (CelulasTabela.h); RespondeTabela does the rest:
//
//   1. reads the request into one TPedidoTabela (LePedidoTabela), so a bad field fails
//      the request before any query runs;
//   2. runs the count query and then the page query on the given query;
//   3. writes the reply, each cell escaped for its JSON string as the row is written:
//
//   {"draw": 3, "recordsTotal": 41, "recordsFiltered": 41, "data": [["..","..."],[...]]}
//
// The search text, upper-cased and with every blank made a "%", between two "%", is
// bound as the parameter :Pesquisa for every search column, joined by OR, in both
// queries; "%" and "_" typed by the user keep their LIKE meaning. Only the columns of
// the order map (or the fixed order) ever enter ORDER BY; a column number the map lacks
// gives no ORDER BY.
//
// A failure (a bad field, the database, a cell) writes one log line, PrefixoLog and the
// error's message, and answers with no rows and the plug-in's "error" member, the
// sentence that tells the user what happened (UserMessage), which the page shows in
// place of the rows (tabelas.js):
//
//   {"draw": 3, "recordsTotal": 0, "recordsFiltered": 0, "data": [], "error": "O banco de dados ..."}
//
// The query is closed on return.
//
// A page that answers a table:
//
//   TDefinicaoTabela tabela;
//   tabela.LinhasContagem = {"SELECT COUNT(*) AS TOTAL", "FROM ITENS"};
//   tabela.LinhasPagina = {"COD,", "COALESCE(NOME,'') AS NOME", "FROM ITENS"};
//   tabela.CamposPesquisa = {"NOME"};
//   tabela.MapaOrdem = {{0, "COD"}, {1, "NOME"}};
//   tabela.Celulas = [](const TZQuery& q) {
//       return std::vector<std::string>{CelulaCentralizada(TextoCelula(q.FieldByName("COD").AsString())),
//                                       TextoCelula(q.FieldByName("NOME").AsString())};
//   };
//   return RespondeTabela(query, campos, tabela);

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/ZQuery.h"
#include "platform/web/NameValueList.h"

namespace vs {

// The content type of the replies, for RegisterCallBack.
inline constexpr const char* kTipoJson = "application/json; charset=utf-8";

// The most rows one request gets, whatever its "length" asks for.
inline constexpr std::int64_t kMaximoLinhasPagina = 1000;

// One request of the table plug-in, read from its fields (a missing field reads as an
// empty text). Only the first order entry counts; every other field is ignored.
struct TPedidoTabela {
    std::int32_t Draw = 0;          // "draw", echoed; 0 when it is not a whole number
    std::int64_t Inicio = 0;        // "start": the page's first row (OFFSET)
    std::int64_t Quantidade = 0;    // "length": the page's rows (LIMIT), at most kMaximoLinhasPagina
    std::string Pesquisa;           // "search[value]", as sent
    std::optional<std::int32_t> ColunaOrdem;  // "order[0][column]"; nothing when not read
    bool Descendente = false;       // "order[0][dir]" is exactly "desc"
};

// Reads a request. "start", "length" and, when `leColunaOrdem`, "order[0][column]" must
// be whole numbers: anything else raises EConvertError. A negative "start" or "length"
// gives an empty page (Inicio and Quantidade 0).
TPedidoTabela LePedidoTabela(const TNameValueList& campos, bool leColunaOrdem);

struct TDefinicaoTabela {
    // The count query up to the search condition: the count line (one column named
    // "TOTAL"), the FROM line and the join line, if any.
    std::vector<std::string> LinhasContagem;
    // The page query between the line "SELECT" and the search condition: the column
    // lines, the FROM line and the join line, if any.
    std::vector<std::string> LinhasPagina;
    // Columns compared with LIKE against the search pattern, in this order.
    std::vector<std::string> CamposPesquisa;
    // Table column number -> database column to order by.
    std::map<int, std::string> MapaOrdem;
    // Binds the page's own parameters (a join's) in both queries; may be empty.
    std::function<void(TZQuery&)> AtribuiParametros;
    // A column that orders this request whatever column the request names
    // ("order[0][column]" is then not read, nor checked); nothing to use the order map.
    std::optional<std::string> OrdemFixa;
    // The cells of the page query's current row, each as plain HTML (CelulasTabela.h).
    std::function<std::vector<std::string>(const TZQuery&)> Celulas;
    // Put before the error's message in the log line.
    std::string PrefixoLog;
};

// Answers one request of the table plug-in on `query`; the query is closed on return,
// whatever happened. A failure gives the reply with "error" after one log line.
std::string RespondeTabela(TZQuery& query, const TNameValueList& campos, const TDefinicaoTabela& tabela);

// The LIKE pattern for a search text: "%", the text upper-cased (ASCII letters) with
// every blank made "%", and "%".
std::string PadraoPesquisa(const std::string& texto);

}  // namespace vs
