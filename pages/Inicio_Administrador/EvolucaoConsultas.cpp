/*
 * Counts the rows of LOGS_CONSULTAS per month for one year and writes the script of a two-line
 * chart comparing that year with the one before. ContaConsultasDoAno builds one SELECT as a list
 * of lines, with twelve aggregate columns aliased '1' to '12'. It hands the list to the query at
 * once and reads the single result row back by those aliases. MontaScriptEvolucao wraps two such
 * counts, each formatted by Serie, in the chart's labels and options.
 */
#include "pages/Inicio_Administrador/EvolucaoConsultas.h"

#include "platform/rtl/DateTime.h"

#include <string>
#include <utility>
#include <vector>

namespace vs {
namespace {

// "COALESCE(sum(if(month(LOG_DATAREGISTRO) = 1, 1, 0)),0)  AS '1'," ... the months up
// to 9 take two blanks before AS, the last line no comma.
std::string LinhaDoMes(int mes)
{
    const std::string m = std::to_string(mes);
    std::string linha = "COALESCE(sum(if(month(LOG_DATAREGISTRO) = " + m + ", 1, 0)),0)";
    // The alias is quoted, so the columns are named '1' to '12', which are the names read back by
    // FieldByName below.
    linha += (mes < 10) ? "  AS '" : " AS '";
    linha += m + "'";
    if (mes < 12)
        linha += ",";
    return linha;
}

std::string Contagens(const TContagemMensal& contagens)
{
    // Joins the counts with commas and no blanks: 3, 0, 12 gives "3,0,12", the body of a
    // JavaScript array.
    std::string texto;
    for (std::size_t i = 0; i < contagens.size(); ++i) {
        if (i > 0)
            texto += ",";
        texto += std::to_string(contagens[i]);
    }
    return texto;
}

// One data set of the chart: its year as label, its colour for the line and the points.
std::string Serie(int ano, const std::string& cor, const TContagemMensal& contagens)
{
    // The colour is placed inside double quotes exactly as given, once for the line and once for
    // the points.
    std::string s;
    s += "{label: \"" + std::to_string(ano) + "\",";
    s += "borderColor: \"" + cor + "\",";
    s += "pointBorderColor: \"#FFF\",";
    s += "pointBackgroundColor: \"" + cor + "\",";
    s += "pointBorderWidth: 2,";
    s += "pointHoverRadius: 4,";
    s += "pointHoverBorderWidth: 1,";
    s += "pointRadius: 4,";
    s += "backgroundColor: 'transparent',";
    s += "fill: true,";
    s += "borderWidth: 2,";
    s += "data: [" + Contagens(contagens) + "]";
    s += "}";
    return s;
}

}  // namespace

TContagemMensal ContaConsultasDoAno(TZQuery& query, int ano)
{
    // SELECT first, then the twelve month columns (only the last without a trailing comma), then
    // the table and the two date bounds.
    std::vector<std::string> linhas{"SELECT"};
    for (int mes = 1; mes <= 12; ++mes)
        linhas.push_back(LinhaDoMes(mes));
    linhas.insert(linhas.end(), {"FROM LOGS_CONSULTAS",
                                 "WHERE LOG_DATAREGISTRO >= :DT_INICIAL",
                                 "AND LOG_DATAREGISTRO <= :DT_FINAL"});
    query.SetSQL(std::move(linhas));
    // The range covers the whole year, from January 1 at midnight to December 31 at 23:59:59, both
    // ends included.
    query.ParamByName("DT_INICIAL").AsDateTime(EncodeDateTime(ano, 1, 1, 0, 0, 0));
    query.ParamByName("DT_FINAL").AsDateTime(EncodeDateTime(ano, 12, 31, 23, 59, 59));
    query.Open();
    query.First();

    // The aggregate yields one row, and COALESCE gives 0 for a month without rows. Each field is
    // read by the alias LinhaDoMes gave it.
    TContagemMensal contagens{};
    for (int mes = 1; mes <= 12; ++mes)
        contagens[static_cast<std::size_t>(mes - 1)] = query.FieldByName(std::to_string(mes)).AsInteger();
    return contagens;
}

std::string MontaScriptEvolucao(int ano, const TContagemMensal& esteAno, const TContagemMensal& anoAnterior)
{
    std::string s;
    s += "var myMultipleLineChart = new Chart(multipleLineChart, {type: 'line',data: {labels: [";
    s += "\"Jan\", \"Fev\", \"Mar\", \"Abr\", \"Mai\", \"Jun\", \"Jul\", \"Ago\", \"Set\", \"Out\", \"Nov\", \"Dez\"";
    s += "],datasets: [";
    // The current year comes first in blue and the previous year second in grey; the comma between
    // the two Serie calls separates the datasets in the array.
    s += Serie(ano, "#1d7af3", esteAno);
    s += ",";
    s += Serie(ano - 1, "#C0C0C0", anoAnterior);
    s += "]";
    s += "},";
    s += "options : {";
    s += "responsive: true,";
    s += "maintainAspectRatio: false,";
    s += "legend: {";
    s += "position: 'top',";
    s += "},";
    s += "tooltips: {";
    s += "bodySpacing: 4,";
    s += "mode:\"nearest\",";
    s += "intersect: 0,";
    s += "position:\"nearest\",";
    s += "xPadding:10,";
    s += "yPadding:10,";
    s += "caretPadding:10";
    s += "},";
    s += "layout:{";
    s += "padding:{left:15,right:15,top:15,bottom:15}";
    s += "}";
    s += "}";
    s += "});";
    return s;
}

}  // namespace vs
