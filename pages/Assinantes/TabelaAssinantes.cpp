/*
 * Builds the server-side table answer for the subscriber list. The count query, the page query,
 * the searched columns and the sort map go into a TDefinicaoTabela, which RespondeTabela gets
 * along with the request fields. Celulas is handed over as the row formatter and turns one row of
 * the page query into the eight cells. The subscriber's code becomes the key carried by the row's
 * edit and delete buttons.
 */
#include "pages/Assinantes/TabelaAssinantes.h"

#include "core/Formatacao.h"
#include "pages/comum/CelulasTabela.h"
#include "pages/comum/TabelaServidor.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

// A status other than 0, 1 and 2 shows no badge.
std::string BadgeStatus(std::int64_t status)
{
    // The page query reads a null status as 1, so a subscriber with no status shows the "Ativo"
    // badge.
    switch (status) {
    case 0:
        return Badge("inverse", "Inativo");
    case 1:
        return Badge("success", "Ativo");
    case 2:
        return Badge("danger", "Bloqueado");
    default:
        return {};
    }
}

// Length as the pictures count it: in characters (UTF-16 code units), not bytes.
std::size_t Tamanho(const std::string& texto)
{
    // Example: "José" is 5 bytes of UTF-8 but counts 4 here.
    return Utf8ToUtf16(texto).size();
}

std::string CpfCnpj(const std::string& valor)
{
    // Up to 11 characters takes the CPF picture (12345678909 as 123.456.789-09); 12 or more takes
    // the CNPJ picture.
    return FormataMascara(valor, Tamanho(valor) <= 11 ? "999.999.999-99" : "99.999.999/9999-99");
}

std::string Telefone(const std::string& valor)
{
    // Up to 10 characters takes the picture with four digits before the dash; 11 or more takes the
    // one with five.
    return FormataMascara(valor, Tamanho(valor) <= 10 ? "(99)9999-9999" : "(99)99999-9999");
}

// A subscriber written by another program may lack the date: the cell stays empty.
std::string DataCadastro(const TDateTime& data)
{
    return data.IsZero() ? std::string() : FormatDateTime("dd/mm/yyyy hh:mm", data);
}

std::vector<std::string> Celulas(const TZQuery& query)
{
    const std::int64_t codigo = query.FieldByName("ASS_CODIGO").AsInteger();
    // The decimal code is the key that the edit and delete buttons send back to the list page.
    const std::string chave = std::to_string(codigo);
    const std::string municipio =
        query.FieldByName("MUN_NOME").AsString() + " - " + query.FieldByName("MUN_UF").AsString();
    return {CelulaCentralizada(BadgeStatus(query.FieldByName("ASS_STATUS").AsInteger())),
            CelulaCentralizada(TextoCelula(FormatFloat("00000", static_cast<double>(codigo)))),
            CelulaCentralizada(TextoCelula(CpfCnpj(query.FieldByName("ASS_CPFCNPJ").AsString()))),
            TextoCelula(Trim(query.FieldByName("ASS_FANTASIA").AsString())),
            TextoCelula(Trim(municipio)),
            CelulaCentralizada(TextoCelula(Telefone(query.FieldByName("ASS_TELEFONE1").AsString()))),
            CelulaCentralizada(TextoCelula(DataCadastro(query.FieldByName("ASS_DATACADASTRO").AsDateTime()))),
            CelulaAcoes(BotaoEditar(chave) + BotaoExcluir(chave))};
}

}  // namespace

std::string RespondeTabelaAssinantes(TZQuery& query, const TNameValueList& campos)
{
    TDefinicaoTabela tabela;
    tabela.LinhasContagem = {"SELECT COUNT(*) AS TOTAL", "FROM ASSINANTES"};
    // COALESCE turns nulls into empty strings or 0, so the cells need no null case. The date is
    // left as it is, and DataCadastro handles its empty value. The LEFT JOIN keeps subscribers
    // without a municipality in the list.
    tabela.LinhasPagina = {"COALESCE(ASSINANTES.ASS_CODIGO,0) AS ASS_CODIGO,",
                           "COALESCE(ASSINANTES.ASS_NOME,'') AS ASS_NOME,",
                           "COALESCE(ASSINANTES.ASS_FANTASIA,'') AS ASS_FANTASIA,",
                           "COALESCE(ASSINANTES.ASS_CPFCNPJ,'') AS ASS_CPFCNPJ,",
                           "COALESCE(ASSINANTES.ASS_TELEFONE1,'') AS ASS_TELEFONE1,",
                           "COALESCE(MUNICIPIOS.MUN_NOME,'') AS MUN_NOME,",
                           "COALESCE(MUNICIPIOS.MUN_UF,'') AS MUN_UF,",
                           "COALESCE(ASSINANTES.ASS_STATUS,1) AS ASS_STATUS,",
                           "ASSINANTES.ASS_DATACADASTRO AS ASS_DATACADASTRO",
                           "FROM ASSINANTES",
                           "LEFT JOIN MUNICIPIOS ON ASSINANTES.MUN_CODIGO = MUNICIPIOS.MUN_CODIGO"};
    tabela.CamposPesquisa = {"ASS_CPFCNPJ", "ASS_NOME", "ASS_FANTASIA"};
    // Maps the column index that the request sorts by to the column to order on; the buttons'
    // column has no entry.
    tabela.MapaOrdem = {{0, "ASS_CODIGO"},    {1, "ASS_CPFCNPJ"},      {2, "ASS_FANTASIA"}, {3, "MUN_NOME"},
                        {4, "ASS_TELEFONE1"}, {5, "ASS_DATACADASTRO"}, {6, "ASS_STATUS"}};
    tabela.Celulas = Celulas;
    return RespondeTabela(query, campos, tabela);
}

}  // namespace vs
