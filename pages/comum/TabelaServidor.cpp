#include "pages/comum/TabelaServidor.h"

#include "core/Log.h"
#include "platform/rtl/Errors.h"
#include "platform/rtl/Escape.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"

#include <algorithm>
#include <exception>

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
    const std::string texto = campos.Values(nome);
    std::int32_t valor = 0;
    if (!TryStrToInt(texto, valor))
        throw EConvertError("'" + JsonEscape(texto) + "' is not a valid integer value");
    return valor;
}

std::string CondicaoPesquisa(const std::vector<std::string>& camposPesquisa)
{
    std::string condicao = "WHERE (";
    for (std::size_t i = 0; i < camposPesquisa.size(); ++i) {
        if (i > 0)
            condicao += " OR ";
        condicao += camposPesquisa[i] + " LIKE :" + kParametroPesquisa;
    }
    return condicao + ")";
}

void IniciaConsulta(TZQuery& query, const std::vector<std::string>& linhas)
{
    query.Close();
    query.SQL.Clear();
    for (const auto& linha : linhas)
        query.SQL.Add(linha);
}

void AtribuiPesquisa(TZQuery& query, const TDefinicaoTabela& tabela, const std::string& padrao)
{
    query.ParamByName(kParametroPesquisa).AsString(padrao);
    if (tabela.AtribuiParametros)
        tabela.AtribuiParametros(query);
}

// "ORDER BY <column> asc|desc", or empty when the request names no column of the map.
std::string ClausulaOrdem(const TNameValueList& campos, const TDefinicaoTabela& tabela)
{
    std::optional<std::string> coluna = tabela.OrdemFixa ? tabela.OrdemFixa() : std::nullopt;
    if (!coluna) {
        const auto mapeada = tabela.MapaOrdem.find(CampoInteiro(campos, "order[0][column]"));
        if (mapeada == tabela.MapaOrdem.end())
            return {};
        coluna = mapeada->second;
    }
    const std::string direcao = campos.Values("order[0][dir]") == "desc" ? "desc" : "asc";
    return "ORDER BY " + *coluna + " " + direcao;
}

std::int64_t ContaLinhas(TZQuery& query, const TDefinicaoTabela& tabela, const std::string& condicao,
                         const std::string& padrao)
{
    IniciaConsulta(query, tabela.LinhasContagem);
    query.SQL.Add(condicao);
    AtribuiPesquisa(query, tabela, padrao);
    query.Open();
    return query.FieldByName("TOTAL").AsInteger();
}

void AbrePagina(TZQuery& query, const TNameValueList& campos, const TDefinicaoTabela& tabela,
                const std::string& condicao, const std::string& padrao)
{
    IniciaConsulta(query, {"SELECT"});
    for (const auto& linha : tabela.LinhasPagina)
        query.SQL.Add(linha);
    query.SQL.Add(condicao);
    if (const std::string ordem = ClausulaOrdem(campos, tabela); !ordem.empty())
        query.SQL.Add(ordem);
    query.SQL.Add("LIMIT :Limit OFFSET :Offset");
    AtribuiPesquisa(query, tabela, padrao);

    std::int64_t limite = CampoInteiro(campos, "length");
    std::int64_t deslocamento = CampoInteiro(campos, "start");
    if (limite < 0 || deslocamento < 0)
        limite = deslocamento = 0;
    query.ParamByName("Limit").AsInteger(std::min(limite, kMaximoLinhasPagina));
    query.ParamByName("Offset").AsInteger(deslocamento);
    query.Open();
}

void EscreveLinha(std::string& resposta, const std::vector<std::string>& celulas)
{
    resposta += '[';
    for (std::size_t i = 0; i < celulas.size(); ++i) {
        if (i > 0)
            resposta += ',';
        resposta += '"';
        resposta += celulas[i];
        resposta += '"';
    }
    resposta += ']';
}

}  // namespace

std::string PadraoPesquisa(const std::string& texto)
{
    std::string padrao = UpperCase(texto);
    std::replace(padrao.begin(), padrao.end(), ' ', '%');
    return "%" + padrao + "%";
}

std::string RespondeTabela(TZQuery& query, const TNameValueList& campos, const TDefinicaoTabela& tabela)
{
    TFechaConsulta fecha(query);
    try {
        const std::int32_t draw = StrToIntDef(campos.Values("draw"), 0);
        const std::string padrao = PadraoPesquisa(campos.Values("search[value]"));
        const std::string condicao = CondicaoPesquisa(tabela.CamposPesquisa);

        const std::int64_t total = ContaLinhas(query, tabela, condicao, padrao);
        AbrePagina(query, campos, tabela, condicao, padrao);

        std::string resposta = "{\"draw\": " + std::to_string(draw) + ", \"recordsTotal\": " +
                               std::to_string(total) + ", \"recordsFiltered\": " + std::to_string(total) +
                               ", \"data\": [";
        bool primeira = true;
        for (query.First(); !query.Eof(); query.Next()) {
            if (!primeira)
                resposta += ',';
            primeira = false;
            EscreveLinha(resposta, tabela.Celulas(query));
        }
        resposta += "]}";
        return resposta;
    } catch (const std::exception& erro) {
        GravaLog(tabela.PrefixoLog + erro.what());
        return {};
    }
}

}  // namespace vs
