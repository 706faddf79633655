/*
 * Builds the fixed list of benchmark scenarios: NCM without a state, two over the state-joined NCM
 * query (with and without a search text), and subscribers. Each scenario carries its count and
 * page statements as multi-line text with ":NAME" parameters, plus how many pages its requests
 * cycle over and how long a slow one is measured. Deslocamento turns a request number into a row
 * offset, and CamposPedido uses it to build the table plug-in's fields. Because both sides use the
 * same offset, the callback and the direct statements read the same page for the same request
 * number.
 */
#include "Cenarios.h"

namespace vs::bench {
namespace {

// Both occurrences of :Pesquisa take the same search value; a prepared form lists the name once
// per placeholder, so it is bound twice.
const char* const kCondicaoNCM = "WHERE (NCM.NCM_CODIGO LIKE :Pesquisa OR NCM.NCM_DESCRICAO LIKE :Pesquisa)";
const char* const kJuncaoUF =
    "LEFT JOIN NCM_TRIBUTACAO_ICMSIPI ON NCM.NCM_CODIGO = NCM_TRIBUTACAO_ICMSIPI.NCM_CODIGO "
    "AND NCM_TRIBUTACAO_ICMSIPI.TIC_UF = :TIC_UF";

// Joins the lines with "\n" between them and none at the ends: {"A","B"} gives "A\nB", and an
// empty list gives the empty text.
std::string Linhas(const std::vector<std::string>& linhas)
{
    std::string texto;
    for (const auto& linha : linhas)
        texto += (texto.empty() ? "" : "\n") + linha;
    return texto;
}

TCenario NCMSemUF()
{
    TCenario c;
    c.nome = "NCM, sem UF";
    c.pagina = "Base_NCM";
    c.sqlContagem = Linhas({"SELECT COUNT(*) AS TOTAL", "FROM NCM", kCondicaoNCM});
    c.sqlPagina = Linhas({"SELECT", "COALESCE(NCM_CODIGO,'') AS NCM_CODIGO,",
                          "COALESCE(NCM_DESCRICAO,'') AS NCM_DESCRICAO,", "COALESCE(NCM_STATUS,1) AS NCM_STATUS,",
                          "NCM_DATAULTIMAALTERACAO", "FROM NCM", kCondicaoNCM, "ORDER BY NCM_CODIGO asc",
                          "LIMIT :Limit OFFSET :Offset"});
    return c;
}

TCenario NCMComUF(const std::string& nome, const std::string& pesquisa)
{
    TCenario c;
    c.nome = nome;
    c.pagina = "Base_NCM";
    c.indiceUF = 12;
    c.uf = "MG";
    c.pesquisa = pesquisa;
    // An empty search cycles over ten pages and is measured for at least 30 seconds; a search
    // reads only the first page, with no minimum time.
    c.paginas = pesquisa.empty() ? 10 : 1;
    c.segundosMinimos = pesquisa.empty() ? 30 : 0;
    // The left join can give one NCM several rows; counting distinct codes keeps the total at one
    // per NCM, as the page statement's DISTINCT does.
    c.sqlContagem = Linhas({"SELECT COUNT(DISTINCT NCM.NCM_CODIGO) AS TOTAL", "FROM NCM", kJuncaoUF, kCondicaoNCM});
    c.sqlPagina = Linhas({"SELECT", "DISTINCT(COALESCE(NCM.NCM_CODIGO,'')) AS NCM_CODIGO,",
                          "COALESCE(NCM.NCM_DESCRICAO,'') AS NCM_DESCRICAO,",
                          "COALESCE(NCM.NCM_STATUS,1) AS NCM_STATUS,",
                          "COALESCE(NCM_TRIBUTACAO_ICMSIPI.TIC_UF,'') AS TIC_UF,", "NCM.NCM_DATAULTIMAALTERACAO",
                          "FROM NCM", kJuncaoUF, kCondicaoNCM, "ORDER BY NCM_CODIGO asc",
                          "LIMIT :Limit OFFSET :Offset"});
    return c;
}

TCenario Assinantes()
{
    const char* const condicao =
        "WHERE (ASS_CPFCNPJ LIKE :Pesquisa OR ASS_NOME LIKE :Pesquisa OR ASS_FANTASIA LIKE :Pesquisa)";
    TCenario c;
    c.nome = "Assinantes";
    c.pagina = "Assinantes";
    c.sqlContagem = Linhas({"SELECT COUNT(*) AS TOTAL", "FROM ASSINANTES", condicao});
    c.sqlPagina = Linhas({"SELECT", "COALESCE(ASSINANTES.ASS_CODIGO,0) AS ASS_CODIGO,",
                          "COALESCE(ASSINANTES.ASS_NOME,'') AS ASS_NOME,",
                          "COALESCE(ASSINANTES.ASS_FANTASIA,'') AS ASS_FANTASIA,",
                          "COALESCE(ASSINANTES.ASS_CPFCNPJ,'') AS ASS_CPFCNPJ,",
                          "COALESCE(ASSINANTES.ASS_TELEFONE1,'') AS ASS_TELEFONE1,",
                          "COALESCE(MUNICIPIOS.MUN_NOME,'') AS MUN_NOME,", "COALESCE(MUNICIPIOS.MUN_UF,'') AS MUN_UF,",
                          "COALESCE(ASSINANTES.ASS_STATUS,1) AS ASS_STATUS,",
                          "ASSINANTES.ASS_DATACADASTRO AS ASS_DATACADASTRO", "FROM ASSINANTES",
                          "LEFT JOIN MUNICIPIOS ON ASSINANTES.MUN_CODIGO = MUNICIPIOS.MUN_CODIGO", condicao,
                          "ORDER BY ASS_CODIGO asc", "LIMIT :Limit OFFSET :Offset"});
    return c;
}

}  // namespace

// The offset is the request number modulo the page count, times ten rows. With 10 pages, request
// 23 reads offset 30; with 1 page, every request reads offset 0.
std::int64_t Deslocamento(const TCenario& cenario, std::uint64_t n)
{
    return static_cast<std::int64_t>(n % static_cast<std::uint64_t>(cenario.paginas)) * 10;
}

std::vector<std::pair<std::string, std::string>> CamposPedido(const TCenario& cenario, std::uint64_t n)
{
    // Column 1 of the NCM table and column 0 of the subscriber table are the codes.
    const std::string coluna = cenario.pagina == "Base_NCM" ? "1" : "0";
    // draw counts from 1, so request 0 sends draw 1; start is the same offset the direct
    // statements use, and length matches the ten rows of each page.
    return {{"draw", std::to_string(n + 1)},
            {"columns[0][data]", "0"},
            {"start", std::to_string(Deslocamento(cenario, n))},
            {"length", "10"},
            {"search[value]", cenario.pesquisa},
            {"search[regex]", "false"},
            {"order[0][column]", coluna},
            {"order[0][dir]", "asc"}};
}

// Built once, on the first call, as a function-local static, and then shared by every later call
// in the order listed.
const std::vector<TCenario>& Cenarios()
{
    static const std::vector<TCenario> cenarios = {NCMSemUF(), NCMComUF("NCM, UF MG", ""),
                                                   NCMComUF("NCM, UF MG + pesquisa", "cerveja"), Assinantes()};
    return cenarios;
}

}  // namespace vs::bench
