// The notification drop-down of the page header, from table NOTIFICACOES.

#include "pages/comum/NotificacoesCabecalho.h"

#include "tests/pages/PaginasDbTest.h"
#include "platform/db/DatabaseError.h"

namespace vs {
namespace {

// Markup before the unread count: the count badge goes between kInicio and kLista only when at
// least one notification is unread, as the tests below expect.
const std::string kInicio =
    "<li class=\"nav-item dropdown hidden-caret\"><a class=\"nav-link dropdown-toggle\" href=\"#\" "
    "id=\"notifDropdown\" role=\"button\" data-toggle=\"dropdown\" aria-haspopup=\"true\" "
    "aria-expanded=\"false\"><i class=\"fa fa-bell\"></i>";
const std::string kLista =
    "</a><ul class=\"dropdown-menu notif-box animated fadeIn\" aria-labelledby=\"notifDropdown\" "
    "style=\"width:320px\"><li>";
// Opens the scrolling centre of the box; the entries, if any, come between kCentro and kFim.
const std::string kCentro = "</li><li><div class=\"notif-center\" style=\"max-height: 468px;overflow-y: scroll\">";
const std::string kFim =
    "</div></li><li><a class=\"see-all\" href=\"javascript:AbreMenu('Notificacoes');\">Ver todas as "
    "notificações<i class=\"fa fa-angle-right\"></i></a></li></ul></li>";

// One expected entry: the arguments are inserted unchanged, so callers pass the texts already
// escaped and the time already as dd/mm/yyyy hh:mm.
std::string Entrada(const std::string& tipo, const std::string& icone, const std::string& titulo,
                    const std::string& hora)
{
    return "<a><div class=\"notif-icon notif-" + tipo + "\"> <i class=\"" + icone +
           "\"></i></div><div class=\"notif-content\"><span class=\"block\">" + titulo +
           "</span><span class=\"time\">" + hora + "</span></div></a>";
}

class NotificacoesCabecalhoTest : public PaginasDbTest {
protected:
    // Each test starts from an empty NOTIFICACOES so rows left by an earlier test never add to the
    // count.
    void SetUp() override
    {
        // The base SetUp connects and attaches query1 and query2, so it must run before any test
        // uses query1.
        PaginasDbTest::SetUp();
        Exec("DELETE FROM NOTIFICACOES");
    }
};

TEST_F(NotificacoesCabecalhoTest, NoUnreadNotificationGivesNoBadgeAndAnEmptyBox)
{
    // Status 1 and NULL both read as already seen: neither row gives a badge or an entry, and the
    // title says there is nothing new.
    Exec("INSERT INTO NOTIFICACOES (NTF_DATAREGISTRO, NTF_TITULO, NTF_STATUS) VALUES "
         "('2024-03-05 14:07:00', 'Lida', 1), ('2024-03-06 10:00:00', 'Sem estado', NULL)");
    EXPECT_EQ(MontaNotificacoesCabecalho(query1),
              kInicio + kLista + "<div class=\"dropdown-title\">Você não possui novas notificações</div>" + kCentro +
                  kFim);
}

TEST_F(NotificacoesCabecalhoTest, ListsUnreadOnesOldestFirstWithTheirCount)
{
    // Rows are inserted newest first but expected oldest first, so the order comes from the date,
    // not from insertion; 14:07:59 shows as 14:07, so seconds are dropped, not rounded.
    Exec("INSERT INTO NOTIFICACOES (NTF_DATAREGISTRO, NTF_TITULO, NTF_ICONE, NTF_TIPO, NTF_STATUS) VALUES "
         "('2024-03-06 09:05:00', 'Segunda', 'fas fa-user-plus', 'success', 0),"
         "('2024-03-05 14:07:59', 'Primeira', 'fas fa-info-circle', 'info', 0),"
         "('2024-03-04 08:00:00', 'Lida', 'fas fa-times', 'danger', 1)");
    EXPECT_EQ(MontaNotificacoesCabecalho(query1),
              kInicio + "<span class=\"notification\">2</span>" + kLista +
                  "<div class=\"dropdown-title\">Você possui 2 novas notificações</div>" + kCentro +
                  Entrada("info", "fas fa-info-circle", "Primeira", "05/03/2024 14:07") +
                  Entrada("success", "fas fa-user-plus", "Segunda", "06/03/2024 09:05") + kFim);
}

TEST_F(NotificacoesCabecalhoTest, NullFieldsGiveEmptyTextsAndTextsAreEscaped)
{
    // NULL title, icon and type give empty texts; quotes and angle brackets are escaped both where
    // they land in a class attribute and in element text.
    Exec("INSERT INTO NOTIFICACOES (NTF_DATAREGISTRO, NTF_TITULO, NTF_ICONE, NTF_TIPO, NTF_STATUS) VALUES "
         "('2024-03-05 14:07:00', NULL, NULL, NULL, 0),"
         "('2024-03-06 10:00:00', '<script>alert(1)</script> & \"mais\"', 'x\" onclick=\"y', 'info\"><b', 0)");
    EXPECT_EQ(MontaNotificacoesCabecalho(query1),
              kInicio + "<span class=\"notification\">2</span>" + kLista +
                  "<div class=\"dropdown-title\">Você possui 2 novas notificações</div>" + kCentro +
                  Entrada("", "", "", "05/03/2024 14:07") +
                  Entrada("info&quot;&gt;&lt;b", "x&quot; onclick=&quot;y",
                          "&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;mais&quot;", "06/03/2024 10:00") +
                  kFim);
}

TEST_F(NotificacoesCabecalhoTest, NotificationWithoutDateShowsNoTime)
{
    Exec("INSERT INTO NOTIFICACOES (NTF_DATAREGISTRO, NTF_TITULO, NTF_ICONE, NTF_TIPO, NTF_STATUS) VALUES "
         "(NULL, 'Sem data', 'far fa-clock', 'info', 0)");
    // A NULL date leaves the time span empty; with one notification the title still reads "1 novas
    // notificações", since the wording does not change with the count.
    EXPECT_EQ(MontaNotificacoesCabecalho(query1),
              kInicio + "<span class=\"notification\">1</span>" + kLista +
                  "<div class=\"dropdown-title\">Você possui 1 novas notificações</div>" + kCentro +
                  Entrada("info", "far fa-clock", "Sem data", "") + kFim);
}

TEST_F(NotificacoesCabecalhoTest, DatabaseErrorPassesToTheCaller)
{
    // A connection that was set up, then marked as not connected and pointed at another database
    // name: the routine lets EDatabaseError reach the caller instead of turning it into markup,
    // and the page layer decides what to show.
    TZConnection semBanco;
    Banco().Connect(semBanco);
    semBanco.SetConnected(false);
    semBanco.Database = "vendrasol_nao_existe";
    TZQuery query(&semBanco);
    EXPECT_THROW(MontaNotificacoesCabecalho(query), EDatabaseError);
}

}  // namespace
}  // namespace vs
