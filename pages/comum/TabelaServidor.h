#pragma once
// The server-side table protocol of the list pages. The table plug-in sends one request
// for every page of rows, change of the search text and click on a column header; the
// page answers it through a named callback with one page of rows as JSON. A page only
// describes its table (TDefinicaoTabela); RespondeTabela reads the request, runs the
// count query and the page query on the page's query and writes the reply:
//
//   {"draw": 3, "recordsTotal": 41, "recordsFiltered": 41, "data": [["..","..."],[...]]}
//
// Request fields: "draw" (echoed; not a number reads 0), "start" and "length" (the
// page: OFFSET and LIMIT), "search[value]" (the search text), "order[0][column]" and
// "order[0][dir]" (the first order entry only). "start", "length" and
// "order[0][column]" must be whole numbers: anything else fails the request, which
// writes one log line with the error and answers with an empty text. A negative "start"
// or "length" gives an empty page (the counts still stand), and "length" is cut to
// kMaximoLinhasPagina.
//
// The search text, upper-cased and with every blank made a "%", between two "%", is
// bound as the parameter :Pesquisa for every search column, joined by OR, in both
// queries; "%" and "_" typed by the user keep their LIKE meaning. Only the columns of
// the order map ever enter ORDER BY; a column number the map lacks gives no ORDER BY.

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
    // Asked once per request, when the page query is built: a column that orders this
    // request whatever column the request names ("order[0][column]" is then not read),
    // or nothing to use the order map. May be empty.
    std::function<std::optional<std::string>()> OrdemFixa;
    // The cells of the page query's current row, each as JSON text (CelulasTabela.h).
    std::function<std::vector<std::string>(const TZQuery&)> Celulas;
    // Put before the error's message in the log line.
    std::string PrefixoLog;
};

// Answers one request of the table plug-in; the query is closed on return, whatever
// happened. A failure gives the empty text after one log line.
std::string RespondeTabela(TZQuery& query, const TNameValueList& campos, const TDefinicaoTabela& tabela);

// The LIKE pattern for a search text: "%", the text upper-cased (ASCII letters) with
// every blank made "%", and "%".
std::string PadraoPesquisa(const std::string& texto);

}  // namespace vs
