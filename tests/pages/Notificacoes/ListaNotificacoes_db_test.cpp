// The notifications page's list and read toggle against the database.

#include "pages/Notificacoes/ListaNotificacoes.h"

#include "tests/pages/PaginasDbTest.h"
#include "core/Log.h"
#include "support/TempFolder.h"

namespace vs {
namespace {

// Each test works on four notifications built to cover unread, read, NULL and hostile values, plus
// one NCM in the base.
class ListaNotificacoesTest : public PaginasDbTest {
protected:
    void SetUp() override
    {
        PaginasDbTest::SetUp();
        // The log goes to the test's own folder so the failure test can read exactly what was
        // written.
        SetLogFile(pasta_.Path() + "/Vendrasol.log");
        // Rows: 1 is unread without an NCM, 2 is read with an NCM in the base, 3 has NULL type and
        // status with an unknown NCM, and 4 is undated with markup and quotes in every text.
        Exec("DELETE FROM NOTIFICACOES; DELETE FROM NCM;"
             "INSERT INTO NCM (NCM_CODIGO, NCM_DESCRICAO) VALUES ('22030000', 'Cervejas de malte');"
             "INSERT INTO NOTIFICACOES (NTF_SEQUENCIA, NTF_DATAREGISTRO, NTF_TITULO, NTF_TEXTO, NTF_ICONE, NTF_TIPO,"
             " NCM_CODIGO, NTF_STATUS) VALUES"
             " (1, '2024-01-02 10:30:00', 'Nova regra', 'Texto', 'fas fa-bell', 'success', '', 0),"
             " (2, '2024-01-03 08:00:00', 'Lida', NULL, 'fa fa-x', 'warning', '22030000', 1),"
             " (3, '2024-01-04 09:00:00', 'Sem tipo', 't', 'fa fa-y', NULL, '22029900', NULL),"
             " (4, NULL, '<script>x</script>', '<b>&', '\" onclick=\"x', 'info\"><i', 'a'');x//', 0)");
    }

    // The NCM editor is offered unless a test asks otherwise.
    std::string Lista(bool editaNCM = true) { return MontaListaNotificacoes(query1, query2, editaNCM); }

    // The entry of notification `sequencia`: from its opening div to its separator.
    static std::string Entrada(const std::string& lista, int sequencia)
    {
        // The delete button carries the sequence number, which is unique per entry, so it anchors
        // the search for that entry.
        const std::string botao = "SetaCrud('X','" + std::to_string(sequencia) + "')";
        const auto meio = lista.find(botao);
        if (meio == std::string::npos)
            return {};
        // Searching backwards from the button finds that entry's own opening div.
        const auto inicio = lista.rfind("<div class=\"d-flex\">", meio);
        const std::string fim = "<div class=\"separator-dashed\"></div>";
        // The slice ends just after the separator that follows the button.
        return lista.substr(inicio, lista.find(fim, meio) + fim.size() - inicio);
    }

    static int Status(int sequencia, bool& nulo)
    {
        // A separate query on the suite's connection, so query1 and query2 are left as the code
        // under test left them.
        TZQuery q(&Banco().Connection());
        q.SetSQL({"SELECT NTF_STATUS FROM NOTIFICACOES WHERE NTF_SEQUENCIA = " + std::to_string(sequencia)});
        q.Open();
        nulo = q.FieldByName("NTF_STATUS").IsNull();
        return static_cast<int>(q.FieldByName("NTF_STATUS").AsInteger());
    }

    test::TempFolder pasta_;
};

TEST_F(ListaNotificacoesTest, UnreadEntryWithoutNCM)
{
    // Unread entry: bold title, background from NTF_TIPO, date as dd/mm/yyyy hh:mm. With an empty
    // NCM there is only the delete button.
    EXPECT_EQ(Entrada(Lista(), 1),
              "<div class=\"d-flex\"><div class=\"avatar\">"
              "<span class=\"avatar-title rounded-circle border border-white bg-success\"><i class=\"fas fa-bell\"></i></span>"
              "</div><div class=\"flex-1 pt-1 ml-2\"><h5 class=\"fw-bold mb-1\">Nova regra</h5>"
              "<b><small>Data: 02/01/2024 10:30</small></br><small>Texto</small></b></div>"
              "<div class=\"d-flex ml-auto align-items-center\">"
              "<button class=\"btn btn-icon btn-round btn-sm\" onclick=\"SetaCrud('X','1');\">"
              "<i class=\"fas fa-times text-danger\" title=\"Excluir notificação\"></i></button>"
              "</div></div><div class=\"separator-dashed\"></div>");
}

TEST_F(ListaNotificacoesTest, ReadEntryWithAnNCMInTheBase)
{
    // A read entry gets a white badge, a muted icon and a plain title. The NULL text gives an
    // empty small, and an NCM in the base gives an edit button keyed "code;NCM".
    EXPECT_EQ(Entrada(Lista(), 2),
              "<div class=\"d-flex\"><div class=\"avatar\">"
              "<span class=\"avatar-title rounded-circle border border-white bg-white\"><i class=\"fa fa-x text-muted\"></i></span>"
              "</div><div class=\"flex-1 pt-1 ml-2\"><h5>Lida</h5>"
              "<b><small>Data: 03/01/2024 08:00</small></br><small></small></b></div>"
              "<div class=\"d-flex ml-auto align-items-center\">"
              "<button class=\"btn btn-icon btn-round btn-sm\" onclick=\"SetaCrud('E','22030000;NCM');\">"
              "<i class=\"fas fa-edit text-primary\" title=\"Realizar edicão\"></i></button> "
              "<button class=\"btn btn-icon btn-round btn-sm\" onclick=\"SetaCrud('X','2');\">"
              "<i class=\"fas fa-times text-danger\" title=\"Excluir notificação\"></i></button>"
              "</div></div><div class=\"separator-dashed\"></div>");
}

TEST_F(ListaNotificacoesTest, NullStatusAndTypeAndAnNCMNotYetInTheBase)
{
    // NULL status is shown as unread and NULL type as bg-info. An NCM missing from the base gets
    // an insert button instead of edit.
    const std::string entrada = Entrada(Lista(), 3);
    EXPECT_NE(entrada.find("border-white bg-info\"><i class=\"fa fa-y\"></i>"), std::string::npos) << entrada;
    EXPECT_NE(entrada.find("<h5 class=\"fw-bold mb-1\">Sem tipo</h5>"), std::string::npos);
    EXPECT_NE(entrada.find("SetaCrud('I','22029900;NCM')"), std::string::npos);
}

TEST_F(ListaNotificacoesTest, OldestFirstWithTheUndatedOneFirstAndEverythingEscaped)
{
    const std::string lista = Lista();
    // Entries come oldest first. The undated row 4 comes before all others, as NULL sorts first in
    // ascending order.
    EXPECT_LT(lista.find("SetaCrud('X','4')"), lista.find("SetaCrud('X','1')"));
    EXPECT_LT(lista.find("SetaCrud('X','1')"), lista.find("SetaCrud('X','2')"));
    EXPECT_LT(lista.find("SetaCrud('X','2')"), lista.find("SetaCrud('X','3')"));

    const std::string entrada = Entrada(lista, 4);
    EXPECT_NE(entrada.find("Data: </small>"), std::string::npos);
    // Attribute values are HTML-escaped too: the quote in the type and icon turns into &quot;
    // rather than closing the attribute.
    EXPECT_NE(entrada.find("bg-info&quot;&gt;&lt;i\"><i class=\"&quot; onclick=&quot;x\"></i>"), std::string::npos)
        << entrada;
    EXPECT_NE(entrada.find("<h5 class=\"fw-bold mb-1\">&lt;script&gt;x&lt;/script&gt;</h5>"), std::string::npos);
    EXPECT_NE(entrada.find("<small>&lt;b&gt;&amp;</small>"), std::string::npos);
    // The apostrophe in the NCM code is backslash-escaped for the script string, then HTML-escaped
    // to &#39;.
    EXPECT_NE(entrada.find("SetaCrud('I','a\\&#39;);x//;NCM')"), std::string::npos) << entrada;
    // Not even the title's script tag survives unescaped anywhere in the list.
    EXPECT_EQ(lista.find("<script>"), std::string::npos);
}

TEST_F(ListaNotificacoesTest, WithoutTheNCMEditorNoEditButtons)
{
    // Without the editor, no entry gets an edit or insert button, but deletion stays.
    const std::string lista = Lista(false);
    EXPECT_EQ(lista.find("SetaCrud('E'"), std::string::npos);
    EXPECT_EQ(lista.find("SetaCrud('I'"), std::string::npos);
    EXPECT_NE(lista.find("SetaCrud('X','2')"), std::string::npos);
}

TEST_F(ListaNotificacoesTest, FailureKeepsTheEntriesBuiltSoFarAndLogs)
{
    // Row 4 would sort first and need an NCM lookup, so it is removed. That lets the failure hit
    // row 2, after row 1 has been built.
    Exec("DELETE FROM NOTIFICACOES WHERE NTF_SEQUENCIA = 4");
    // A query with no connection; row 1 needs no lookup, so only row 2's lookup fails.
    TZQuery semConexao;  // the NCM lookup of the second entry fails
    const std::string lista = MontaListaNotificacoes(query1, semConexao, true);
    EXPECT_NE(lista.find("SetaCrud('X','1')"), std::string::npos);
    EXPECT_EQ(lista.find("SetaCrud('X','2')"), std::string::npos);
    // The output stops cleanly after row 1's separator, with nothing from row 2.
    EXPECT_TRUE(lista.ends_with("<div class=\"separator-dashed\"></div>"));
    // The list query is left closed after the failure.
    EXPECT_FALSE(query1.Active());
    const std::string log = pasta_.ReadFile("Vendrasol.log");
    EXPECT_NE(log, "");
    // The only CRLF is at the very end, so the failure wrote exactly one log line.
    EXPECT_EQ(log.find("\r\n"), log.size() - 2);  // one line
}

TEST_F(ListaNotificacoesTest, ToggleFlipsReadAndUnread)
{
    // A status that is neither 0, 1 nor NULL.
    Exec("INSERT INTO NOTIFICACOES (NTF_SEQUENCIA, NTF_STATUS) VALUES (5, 7)");
    bool nulo = false;
    // 0 becomes 1 and back to 0, 1 becomes 0, NULL stays NULL, 7 becomes NULL, and a missing row
    // is ignored without an exception.
    AlternaLeituraNotificacao(query1, 1);
    EXPECT_EQ(Status(1, nulo), 1);
    AlternaLeituraNotificacao(query1, 1);
    EXPECT_EQ(Status(1, nulo), 0);
    AlternaLeituraNotificacao(query1, 2);
    EXPECT_EQ(Status(2, nulo), 0);
    AlternaLeituraNotificacao(query1, 3);
    Status(3, nulo);
    EXPECT_TRUE(nulo);  // NULL stays NULL
    AlternaLeituraNotificacao(query1, 5);
    Status(5, nulo);
    EXPECT_TRUE(nulo);  // any other status becomes NULL
    EXPECT_NO_THROW(AlternaLeituraNotificacao(query1, 999));
}

}  // namespace
}  // namespace vs
