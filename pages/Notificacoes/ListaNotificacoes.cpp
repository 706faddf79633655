/*
 * Builds the notifications list HTML and toggles a notification's read status.
 * MontaListaNotificacoes opens all notifications on qryLista, then Entrada draws each row: it
 * reads the row through LeNotificacao and draws the icon circle, title, date, text and buttons.
 * When editing is allowed and the row has an NCM code, Entrada looks the code up on qryNCM to
 * choose the edit letter. The two queries must be distinct, because the lookup reopens qryNCM
 * while qryLista is still being walked.
 */
#include "pages/Notificacoes/ListaNotificacoes.h"

#include "core/Log.h"
#include "pages/comum/Notificacao.h"
#include "platform/rtl/Escape.h"

#include <exception>

namespace vs {
namespace {

void ConsultaNotificacoes(TZQuery& query)
{
    // COALESCE gives defaults to every nullable column except the date and the text. A missing
    // type therefore draws the info colour, and a missing code draws no edit button.
    query.SetSQL({"SELECT",
                  "COALESCE(NTF_SEQUENCIA,0) AS NTF_SEQUENCIA,",
                  "NTF_DATAREGISTRO,",
                  "COALESCE(NTF_TITULO,'') AS NTF_TITULO,",
                  "NTF_TEXTO,",
                  "COALESCE(NTF_ICONE,'') AS NTF_ICONE,",
                  "COALESCE(NTF_TIPO,'info') AS NTF_TIPO,",
                  "COALESCE(NCM_CODIGO,'') AS NCM_CODIGO,",
                  "COALESCE(NTF_STATUS,0) AS NTF_STATUS",
                  "FROM NOTIFICACOES",
                  "ORDER BY NTF_DATAREGISTRO ASC"});
    query.Open();
}

// "E" when the code is in the NCM base, else "I".
std::string LetraEdicao(TZQuery& query, const std::string& codigo)
{
    query.SetSQL({"SELECT NCM_CODIGO FROM NCM WHERE NCM_CODIGO = :NCM_CODIGO"});
    query.ParamByName("NCM_CODIGO").AsString(codigo);
    query.Open();
    // Any returned row means the code exists. The query is closed before returning, so the next
    // entry can reuse it.
    const bool existe = !query.Eof();
    query.Close();
    return existe ? "E" : "I";
}

std::string CirculoIcone(const TNotificacao& notificacao)
{
    const std::string icone = HtmlEscape(notificacao.Icone);
    // A read notification gets a white circle with a muted icon. An unread one takes its type as
    // the background class: type danger gives bg-danger.
    if (notificacao.Lida)
        return "<span class=\"avatar-title rounded-circle border border-white bg-white\"><i class=\"" + icone +
               " text-muted\"></i></span>";
    return "<span class=\"avatar-title rounded-circle border border-white bg-" + HtmlEscape(notificacao.Tipo) +
           "\"><i class=\"" + icone + "\"></i></span>";
}

std::string BotaoEdicao(const std::string& letra, const std::string& codigo)
{
    // The code is escaped first for the single-quoted script string and then for the attribute.
    // ";NCM" is appended so that the page's key splits into the code and the NCM marker.
    return "<button class=\"btn btn-icon btn-round btn-sm\" onclick=\"SetaCrud('" + letra + "','" +
           HtmlEscape(JsStringEscape(codigo, '\'')) + ";NCM');\">" +
           "<i class=\"fas fa-edit text-primary\" title=\"Realizar edicão\"></i>" + "</button> ";
}

std::string Entrada(const TZQuery& query, TZQuery& qryNCM, bool editaNCM)
{
    const TNotificacao notificacao = LeNotificacao(query);
    const std::string codigo = query.FieldByName("NCM_CODIGO").AsString();
    std::string html = "<div class=\"d-flex\">";
    html += "<div class=\"avatar\">";
    html += CirculoIcone(notificacao);
    html += "</div>";
    html += "<div class=\"flex-1 pt-1 ml-2\">";
    html += notificacao.Lida ? "<h5>" : "<h5 class=\"fw-bold mb-1\">";
    html += HtmlEscape(notificacao.Titulo) + "</h5>";
    html += "<b><small>Data: ";
    html += notificacao.DataHora;
    html += "</small></br>";
    html += "<small>";
    html += HtmlEscape(notificacao.Texto);
    html += "</small></b>";
    html += "</div>";
    html += "<div class=\"d-flex ml-auto align-items-center\">";
    // The lookup runs only for rows with a code, and only when editing is allowed: one extra query
    // per such row.
    if (!codigo.empty() && editaNCM)
        html += BotaoEdicao(LetraEdicao(qryNCM, codigo), codigo);
    html += "<button class=\"btn btn-icon btn-round btn-sm\" onclick=\"SetaCrud('X','";
    // The delete key is the sequence number, which is 0 when the column is null.
    html += std::to_string(notificacao.Sequencia);
    html += "');\">";
    html += "<i class=\"fas fa-times text-danger\" title=\"Excluir notificação\"></i>";
    html += "</button>";
    html += "</div>";
    html += "</div>";
    html += "<div class=\"separator-dashed\"></div>";
    return html;
}

}  // namespace

std::string MontaListaNotificacoes(TZQuery& qryLista, TZQuery& qryNCM, bool editaNCM)
{
    std::string lista;
    try {
        ConsultaNotificacoes(qryLista);
        for (qryLista.First(); !qryLista.Eof(); qryLista.Next())
            lista += Entrada(qryLista, qryNCM, editaNCM);
    } catch (const std::exception& erro) {
        // Only std::exception is caught here. The entries built before the failure are still
        // returned, so the page shows what could be read.
        qryLista.Close();
        GravaLog(erro.what());
        return lista;
    }
    qryLista.Close();
    return lista;
}

void AlternaLeituraNotificacao(TZQuery& qryComando, std::int64_t sequencia)
{
    qryComando.SetSQL({"UPDATE NOTIFICACOES SET",
                       "NTF_STATUS = CASE NTF_STATUS WHEN 0 THEN 1 WHEN 1 THEN 0 END",
                       "WHERE NTF_SEQUENCIA = :NTF_SEQUENCIA"});
    qryComando.ParamByName("NTF_SEQUENCIA").AsInteger(sequencia);
    qryComando.ExecSQL();
}

}  // namespace vs
