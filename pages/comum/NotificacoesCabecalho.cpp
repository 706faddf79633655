/*
 * Builds the header's notification drop-down as one HTML list item. MontaNotificacoesCabecalho
 * opens the unread-notifications query and writes the head from its record count. It then adds one
 * entry per row, read through LeNotificacao, and the closing tail. MontaFalhaNotificacoes writes
 * the same head and tail around a failure notice, with no rows. The markup that Cabeca leaves open
 * is closed only by kCauda, so every path appends it last.
 */
#include "pages/comum/NotificacoesCabecalho.h"

#include "pages/comum/Notificacao.h"
#include "platform/rtl/Escape.h"

namespace vs {
namespace {

void ConsultaNaoLidas(TZQuery& query)
{
    // Only unread rows (status 0) are selected, oldest first. COALESCE turns null sequences,
    // titles, icons, types and statuses into 0 or ''. NTF_DATAREGISTRO stays nullable, so DataHora
    // can yield its empty text.
    query.SetSQL({"SELECT",
                  "COALESCE(NTF_SEQUENCIA,0) AS NTF_SEQUENCIA,",
                  "NTF_DATAREGISTRO,",
                  "COALESCE(NTF_TITULO,'') AS NTF_TITULO,",
                  "NTF_TEXTO,",
                  "COALESCE(NTF_ICONE,'') AS NTF_ICONE,",
                  "COALESCE(NTF_TIPO,'') AS NTF_TIPO,",
                  "COALESCE(NTF_STATUS,0) AS NTF_STATUS",
                  "FROM NOTIFICACOES",
                  "WHERE NTF_STATUS = 0",
                  "ORDER BY NTF_DATAREGISTRO ASC"});
    query.Open();
}

// The bell (with `selo` on it), the list's opening and its title.
std::string Cabeca(const std::string& selo, const std::string& titulo)
{
    // Opens the bell link, the drop-down's ul and, below, the li and div of the scrolling list;
    // all stay open for the entries and kCauda.
    std::string html =
        "<li class=\"nav-item dropdown hidden-caret\"><a class=\"nav-link dropdown-toggle\" href=\"#\" "
        "id=\"notifDropdown\" role=\"button\" data-toggle=\"dropdown\" aria-haspopup=\"true\" "
        "aria-expanded=\"false\"><i class=\"fa fa-bell\"></i>";
    html += selo;
    html += "</a>";
    html += "<ul class=\"dropdown-menu notif-box animated fadeIn\" aria-labelledby=\"notifDropdown\" "
            "style=\"width:320px\">";
    html += "<li>";
    html += titulo;
    html += "</li>";
    html += "<li>";
    html += "<div class=\"notif-center\" style=\"max-height: 468px;overflow-y: scroll\">";
    return html;
}

std::string Cabeca(int quantidade)
{
    const std::string n = std::to_string(quantidade);
    // With no unread rows the bell gets no badge, only the title. Three rows give the badge "3"
    // and "Você possui 3 novas notificações".
    if (quantidade == 0)
        return Cabeca("", "<div class=\"dropdown-title\">Você não possui novas notificações</div>");
    return Cabeca("<span class=\"notification\">" + n + "</span>",
                  "<div class=\"dropdown-title\">Você possui " + n + " novas notificações</div>");
}

std::string Entrada(const TNotificacao& notificacao)
{
    // Tipo and Icone land in class attributes and Titulo in element text, so each is escaped.
    // DataHora is formatted from a date field, so it is appended as it is. Texto is not shown
    // here.
    std::string html = "<a>";
    html += "<div class=\"notif-icon notif-";
    html += HtmlEscape(notificacao.Tipo);
    html += "\"> <i class=\"";
    html += HtmlEscape(notificacao.Icone);
    html += "\"></i></div>";
    html += "<div class=\"notif-content\">";
    html += "<span class=\"block\">";
    html += HtmlEscape(notificacao.Titulo);
    html += "</span>";
    html += "<span class=\"time\">";
    html += notificacao.DataHora;
    html += "</span>";
    html += "</div>";
    html += "</a>";
    return html;
}

// Closes the div and li opened by Cabeca, adds the link to the notifications page, then closes the
// ul and the outer li.
const char* const kCauda =
    "</div>"
    "</li>"
    "<li>"
    "<a class=\"see-all\" href=\"javascript:AbreMenu('Notificacoes');\">Ver todas as notificações"
    "<i class=\"fa fa-angle-right\"></i></a>"
    "</li>"
    "</ul>"
    "</li>";

}  // namespace

std::string MontaNotificacoesCabecalho(TZQuery& query)
{
    ConsultaNaoLidas(query);
    // The count comes from the same open query whose rows are listed below, so the badge matches
    // the entries.
    std::string html = Cabeca(query.RecordCount());
    for (query.First(); !query.Eof(); query.Next())
        html += Entrada(LeNotificacao(query));
    html += kCauda;
    return html;
}

std::string MontaFalhaNotificacoes(const std::string& motivo)
{
    const std::string aviso = "Não foi possível carregar as notificações. " + motivo;
    // The notice is escaped once for the badge's title attribute and once for the title's element
    // text. No entries follow, only kCauda.
    return Cabeca("<span class=\"notification vs-notificacoes-falha\" title=\"" + HtmlEscape(aviso) + "\">!</span>",
                  "<div class=\"dropdown-title vs-notificacoes-falha\">" + HtmlEscape(aviso) + "</div>") +
           kCauda;
}

}  // namespace vs
