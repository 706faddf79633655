/*
 * Fills the municipality search's table definition and hands it to RespondeTabela, which runs the
 * count and page queries and turns each row into cells through Celulas.
 */
#include "pages/Assinantes_Ed/PesquisaMunicipio.h"

#include "pages/comum/CelulasTabela.h"
#include "pages/comum/TabelaServidor.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

std::vector<std::string> Celulas(const TZQuery& query)
{
    // All three cells link with the same key "MUN;<code>", so a click anywhere on the row picks
    // that municipality. Name and state are trimmed before display.
    const std::string codigo = std::to_string(query.FieldByName("MUN_CODIGO").AsInteger());
    const std::string chave = "MUN;" + codigo;
    return {CelulaLink("H", chave, TextoCelula(codigo)),
            CelulaLink("H", chave, TextoCelula(Trim(query.FieldByName("MUN_NOME").AsString()))),
            CelulaLink("H", chave, TextoCelula(Trim(query.FieldByName("MUN_UF").AsString())))};
}

}  // namespace

std::string RespondePesquisaMunicipio(TZQuery& query, const TNameValueList& campos)
{
    TDefinicaoTabela tabela;
    tabela.LinhasContagem = {"SELECT COALESCE(COUNT(*),0) AS TOTAL FROM MUNICIPIOS"};
    tabela.LinhasPagina = {"COALESCE(MUN_CODIGO,0) AS MUN_CODIGO,", "COALESCE(MUN_NOME,'') AS MUN_NOME,",
                           "COALESCE(MUN_UF,'') AS MUN_UF", "FROM MUNICIPIOS"};
    tabela.CamposPesquisa = {"MUN_NOME", "MUN_UF"};
    // Column indexes 0 to 2 map to the aliases the page query selects, in the order the cells are
    // built.
    tabela.MapaOrdem = {{0, "MUN_CODIGO"}, {1, "MUN_NOME"}, {2, "MUN_UF"}};
    tabela.Celulas = Celulas;
    tabela.PrefixoLog = "Pesquisa_Municipio. Mensagem: ";
    return RespondeTabela(query, campos, tabela);
}

}  // namespace vs
