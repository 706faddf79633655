/*
 * Counts the rows of LOGS_CONSULTAS per month for one year and writes the script of a two-line
 * chart that compares one year with the year before. ContaConsultasDoAno builds one SELECT with
 * twelve aggregate columns aliased '1' to '12' and reads them back by those names into a
 * TContagemMensal. MontaScriptEvolucao turns two such counts into the chart's datasets, each
 * written by Contagens as a comma-separated list.
 */
#include "pages/EvolucaoConsultas.h"

#include "platform/rtl/DateTime.h"

namespace vs {
namespace {

// "COALESCE(sum(if(month(LOG_DATAREGISTRO) = 1, 1, 0)),0)  AS '1'," ... the months up
// to 9 take two blanks before AS, the last line no comma.
std::string LinhaDoMes(int mes)
{
    const std::string m = std::to_string(mes);
    std::string linha = "COALESCE(sum(if(month(LOG_DATAREGISTRO) = " + m + ", 1, 0)),0)";
    // The alias is quoted, so the columns are named '1' to '12', which are the names
    // ContaConsultasDoAno reads back.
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

// Pieces 7 to 13 of each data set: the same for both years.
const char* const kPontosELinha =
    "pointBorderWidth: 2,"
    "pointHoverRadius: 4,"
    "pointHoverBorderWidth: 1,"
    "pointRadius: 4,"
    "backgroundColor: 'transparent',"
    "fill: true,"
    "borderWidth: 2,";

}  // namespace

TContagemMensal ContaConsultasDoAno(TZQuery& query, int ano)
{
    // Closing and clearing first lets the same query object be reused without text left over from
    // an earlier statement.
    query.Close();
    query.SQL.Clear();
    query.SQL.Add("SELECT");
    for (int mes = 1; mes <= 12; ++mes)
        query.SQL.Add(LinhaDoMes(mes));
    query.SQL.Add("FROM LOGS_CONSULTAS");
    query.SQL.Add("WHERE LOG_DATAREGISTRO >= :DT_INICIAL");
    query.SQL.Add("AND LOG_DATAREGISTRO <= :DT_FINAL");
    // The range covers the whole year, from January 1 at midnight to December 31 at 23:59:59, both
    // ends included.
    query.ParamByName("DT_INICIAL").AsDateTime(EncodeDateTime(ano, 1, 1, 0, 0, 0));
    query.ParamByName("DT_FINAL").AsDateTime(EncodeDateTime(ano, 12, 31, 23, 59, 59));
    query.Open();
    query.First();

    // The aggregate query yields a single row, and COALESCE gives 0 for a month without rows. Each
    // field is read by the alias LinhaDoMes gave it, so the two must agree.
    TContagemMensal contagens{};
    for (int mes = 1; mes <= 12; ++mes)
        contagens[static_cast<std::size_t>(mes - 1)] = query.FieldByName(std::to_string(mes)).AsInteger();
    return contagens;
}

std::string MontaScriptEvolucao(int ano, const TContagemMensal& esteAno, const TContagemMensal& anoAnterior)
{
    std::string s;
    // One statement that assigns a new line chart built on the multipleLineChart element. The year
    // ano is blue and the year ano - 1 grey, and both datasets share kPontosELinha.
    s += "var myMultipleLineChart = new Chart(multipleLineChart, {type: 'line',data: {labels: [";
    s += "\"Jan\", \"Fev\", \"Mar\", \"Abr\", \"Mai\", \"Jun\", \"Jul\", \"Ago\", \"Set\", \"Out\", \"Nov\", \"Dez\"";
    s += "],datasets: [{label: \"" + std::to_string(ano) + "\",";
    s += "borderColor: \"#1d7af3\",";
    s += "pointBorderColor: \"#FFF\",";
    s += "pointBackgroundColor: \"#1d7af3\",";
    s += kPontosELinha;
    s += "data: [" + Contagens(esteAno) + "]";
    s += "},";
    s += "{";
    s += "label: \"" + std::to_string(ano - 1) + "\",";
    s += "borderColor: \"#C0C0C0\",";
    s += "pointBorderColor: \"#FFF\",";
    s += "pointBackgroundColor: \"#C0C0C0\",";
    s += kPontosELinha;
    s += "data: [" + Contagens(anoAnterior) + "]";
    s += "}";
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
