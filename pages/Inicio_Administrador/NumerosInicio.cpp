/*
 * Reads the start page's three figures with short SQL statements on the two queries passed in, and
 * formats them as label HTML. Abre sets, opens and positions a query, and Total reads the TOTAL
 * column of its first row. The published and total NCM counts are combined through
 * PercentualPublicado into a single label.
 */
#include "pages/Inicio_Administrador/NumerosInicio.h"

#include "platform/rtl/Escape.h"
#include "platform/rtl/Numbers.h"

#include <cmath>

namespace vs {
namespace {

void Abre(TZQuery& query, const std::string& sql)
{
    query.SetSQL({sql});
    query.Open();
    query.First();
}

// The statement must name its count column TOTAL. The query is left open after the value is read.
std::int64_t Total(TZQuery& query, const std::string& sql)
{
    Abre(query, sql);
    return query.FieldByName("TOTAL").AsInteger();
}

std::string UFsComRegras(TZQuery& query)
{
    Abre(query, "SELECT DISTINCT(TIC_UF) AS TIC_UF FROM NCM_TRIBUTACAO_ICMSIPI");
    std::string ufs;
    // A separator goes only between items, so one state gives no comma and no state gives an empty
    // string. Each state is escaped because it lands in label HTML.
    for (; !query.Eof(); query.Next()) {
        if (!ufs.empty())
            ufs += ", ";
        ufs += HtmlEscape(query.FieldByName("TIC_UF").AsString());
    }
    return ufs;
}

}  // namespace

std::int64_t PercentualPublicado(std::int64_t publicados, std::int64_t total)
{
    // An empty NCM table would divide by zero, so it shows 0%.
    if (total == 0)
        return 0;
    const double percentual = static_cast<double>(publicados) / static_cast<double>(total) * 100;
    return static_cast<std::int64_t>(std::trunc(RoundHalfAwayFromZero(percentual, 9)));
}

TNumerosInicio CarregaNumerosInicio(TZQuery& qryConsulta1, TZQuery& qryConsulta2)
{
    TNumerosInicio numeros;
    numeros.Assinantes =
        std::to_string(Total(qryConsulta1, "SELECT COUNT(*) AS TOTAL FROM ASSINANTES WHERE ASS_STATUS = 1"));

    // For example, 3 published of 4 gives 75 once rounded and truncated.
    const std::int64_t publicados = Total(qryConsulta1, "SELECT COUNT(*) AS TOTAL FROM NCM WHERE NCM_STATUS = 1");
    const std::int64_t total = Total(qryConsulta2, "SELECT COUNT(*) AS TOTAL FROM NCM");
    numeros.NCMs = std::to_string(publicados) + "<small>(" +
                   std::to_string(PercentualPublicado(publicados, total)) + "%) de " +
                   std::to_string(total) + " cadastrados</small>";

    numeros.UFs = UFsComRegras(qryConsulta1);
    return numeros;
}

}  // namespace vs
