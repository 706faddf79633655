/*
 * Answers one table plug-in request in two database passes on a single query. RespondeTabela reads
 * the request first and builds one LIKE condition shared by both passes. It counts with
 * LinhasContagem, then reopens the same query with LinhasPagina, the order, LIMIT and OFFSET. Each
 * row's cells are then appended straight into the JSON array. Any exception inside becomes one log
 * line and an error reply. TFechaConsulta closes the query on every path.
 */
#include "pages/comum/TabelaServidor.h"

#include "core/Log.h"
#include "platform/db/UserMessage.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Escape.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace vs {
namespace {

const char* const kParametroPesquisa = "Pesquisa";

// Closes the query when the request is done, on every path.
class TFechaConsulta {
public:
    explicit TFechaConsulta(TZQuery& query) : query_(query) {}
    ~TFechaConsulta() { query_.Close(); }
    TFechaConsulta(const TFechaConsulta&) = delete;
    TFechaConsulta& operator=(const TFechaConsulta&) = delete;

private:
    TZQuery& query_;
};

// A whole-number field of the request; raises EConvertError for anything else. The
// text is escaped in the message so that it cannot break the log line.
std::int32_t CampoInteiro(const TNameValueList& campos, const std::string& nome)
{
    // A missing field reads as the empty text, which TryStrToInt rejects, so it fails like any
    // non-number.
    const std::string texto = campos.Values(nome);
    std::int32_t valor = 0;
    if (!TryStrToInt(texto, valor))
        throw EConvertError("'" + JsonEscape(texto) + "' is not a valid integer value");
    return valor;
}

std::string CondicaoPesquisa(const std::vector<std::string>& camposPesquisa)
{
    // CamposPesquisa {"NOME","COD"} gives "WHERE (NOME LIKE :Pesquisa OR COD LIKE :Pesquisa)"; one
    // named parameter serves every column.
    std::string condicao = "WHERE (";
    for (std::size_t i = 0; i < camposPesquisa.size(); ++i) {
        if (i > 0)
            condicao += " OR ";
        condicao += camposPesquisa[i] + " LIKE :" + kParametroPesquisa;
    }
    return condicao + ")";
}

void AtribuiPesquisa(TZQuery& query, const TDefinicaoTabela& tabela, const std::string& padrao)
{
    // Called after each SetSQL, so both the count and the page query get :Pesquisa and then the
    // page's own parameters.
    query.ParamByName(kParametroPesquisa).AsString(padrao);
    if (tabela.AtribuiParametros)
        tabela.AtribuiParametros(query);
}

// "ORDER BY <column> asc|desc", or empty when the request names no column of the map.
std::string ClausulaOrdem(const TPedidoTabela& pedido, const TDefinicaoTabela& tabela)
{
    std::string coluna;
    // A fixed order wins. Otherwise a missing column number is looked up as -1, which gives no
    // ORDER BY unless -1 is mapped.
    if (tabela.OrdemFixa) {
        coluna = *tabela.OrdemFixa;
    } else {
        const auto mapeada = tabela.MapaOrdem.find(pedido.ColunaOrdem.value_or(-1));
        if (mapeada == tabela.MapaOrdem.end())
            return {};
        coluna = mapeada->second;
    }
    // Column 1 of the sample map with "desc" gives "ORDER BY NOME desc". Only map values or
    // OrdemFixa reach the SQL, never the request's text.
    return "ORDER BY " + coluna + (pedido.Descendente ? " desc" : " asc");
}

std::int64_t ContaLinhas(TZQuery& query, const TDefinicaoTabela& tabela, const std::string& condicao,
                         const std::string& padrao)
{
    // The definition's lines are copied, so appending the condition leaves the shared definition
    // unchanged.
    std::vector<std::string> linhas = tabela.LinhasContagem;
    linhas.push_back(condicao);
    query.SetSQL(std::move(linhas));
    AtribuiPesquisa(query, tabela, padrao);
    query.Open();
    // The count's single row is read right after Open, which is why the column must be named
    // TOTAL.
    return query.FieldByName("TOTAL").AsInteger();
}

void AbrePagina(TZQuery& query, const TPedidoTabela& pedido, const TDefinicaoTabela& tabela,
                const std::string& condicao, const std::string& padrao)
{
    // Start 20 and length 10 end the SQL with the condition, the optional order and "LIMIT :Limit
    // OFFSET :Offset", bound as 10 and 20.
    std::vector<std::string> linhas = {"SELECT"};
    linhas.insert(linhas.end(), tabela.LinhasPagina.begin(), tabela.LinhasPagina.end());
    linhas.push_back(condicao);
    if (std::string ordem = ClausulaOrdem(pedido, tabela); !ordem.empty())
        linhas.push_back(std::move(ordem));
    linhas.emplace_back("LIMIT :Limit OFFSET :Offset");
    query.SetSQL(std::move(linhas));
    AtribuiPesquisa(query, tabela, padrao);
    query.ParamByName("Limit").AsInteger(pedido.Quantidade);
    query.ParamByName("Offset").AsInteger(pedido.Inicio);
    query.Open();
}

std::int32_t LeDraw(const TNameValueList& campos)
{
    // Read apart from LePedidoTabela, so the failure reply can still echo draw; a non-number gives
    // 0 rather than an error.
    return StrToIntDef(campos.Values("draw"), 0);
}

// The reply's head, up to the opening of "data".
std::string CabecalhoResposta(std::int32_t draw, std::int64_t total)
{
    // recordsFiltered repeats the total because the count already runs with the search condition.
    return "{\"draw\": " + std::to_string(draw) + ", \"recordsTotal\": " + std::to_string(total) +
           ", \"recordsFiltered\": " + std::to_string(total) + ", \"data\": [";
}

// A request that failed: no rows, and the plug-in's "error" member with the sentence
// that tells the user why.
std::string RespostaFalha(std::int32_t draw, const std::exception& erro)
{
    std::string resposta = CabecalhoResposta(draw, 0) + "], \"error\": \"";
    AppendJsonEscaped(resposta, UserMessage(erro));
    return resposta + "\"}";
}

// One row: its cells, plain HTML, each escaped for its JSON string. The reply goes out
// on its own, never inside a page, so "</" needs no escape.
void EscreveLinha(std::string& resposta, const std::vector<std::string>& celulas)
{
    // Cells {"1","Ana"} append ["1","Ana"]; rows are joined by the caller.
    resposta += '[';
    for (std::size_t i = 0; i < celulas.size(); ++i) {
        if (i > 0)
            resposta += ',';
        resposta += '"';
        AppendJsonEscaped(resposta, celulas[i], TJsonClosingTag::Keep);
        resposta += '"';
    }
    resposta += ']';
}

}  // namespace

std::string PadraoPesquisa(const std::string& texto)
{
    // "ana maria" gives "%ANA%MARIA%". An empty text gives "%%", which matches every non-null
    // value.
    std::string padrao = UpperCase(texto);
    std::replace(padrao.begin(), padrao.end(), ' ', '%');
    return "%" + padrao + "%";
}

TPedidoTabela LePedidoTabela(const TNameValueList& campos, bool leColunaOrdem)
{
    TPedidoTabela pedido;
    pedido.Draw = LeDraw(campos);
    pedido.Pesquisa = campos.Values("search[value]");
    if (leColunaOrdem)
        pedido.ColunaOrdem = CampoInteiro(campos, "order[0][column]");
    pedido.Descendente = campos.Values("order[0][dir]") == "desc";
    const std::int64_t quantidade = CampoInteiro(campos, "length");
    const std::int64_t inicio = CampoInteiro(campos, "start");
    // If either value is negative, both stay 0: LIMIT 0 and an empty page. Length 5000 with start
    // 0 gives Quantidade 1000.
    if (quantidade >= 0 && inicio >= 0) {
        pedido.Quantidade = std::min(quantidade, kMaximoLinhasPagina);
        pedido.Inicio = inicio;
    }
    return pedido;
}

std::string RespondeTabela(TZQuery& query, const TNameValueList& campos, const TDefinicaoTabela& tabela)
{
    // Built before the try, so the query is closed after the reply is built, whether it succeeded
    // or failed.
    TFechaConsulta fecha(query);
    try {
        const TPedidoTabela pedido = LePedidoTabela(campos, !tabela.OrdemFixa);
        const std::string padrao = PadraoPesquisa(pedido.Pesquisa);
        const std::string condicao = CondicaoPesquisa(tabela.CamposPesquisa);

        // The count must run first: AbrePagina replaces the SQL on the same query, and the loop
        // below reads the page query's rows.
        const std::int64_t total = ContaLinhas(query, tabela, condicao, padrao);
        AbrePagina(query, pedido, tabela, condicao, padrao);

        std::string resposta = CabecalhoResposta(pedido.Draw, total);
        bool primeira = true;
        for (query.First(); !query.Eof(); query.Next()) {
            // exchange returns the old flag and clears it, so a comma precedes every row but the
            // first.
            if (!std::exchange(primeira, false))
                resposta += ',';
            EscreveLinha(resposta, tabela.Celulas(query));
        }
        resposta += "]}";
        return resposta;
    } catch (const std::exception& erro) {
        // Draw is read again from the raw fields, because pedido is out of scope here and may
        // never have been read.
        GravaLog(tabela.PrefixoLog + erro.what());
        return RespostaFalha(LeDraw(campos), erro);
    }
}

}  // namespace vs
