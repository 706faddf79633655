// The cell pieces of the server-side tables: fixed mark-up as JSON text, keys escaped
// for the script string, the attribute and JSON.

#include "pages/comum/CelulasTabela.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

TEST(CelulasTabelaTest, FixedMarkUpAsTheRepliesCarryIt)
{
    EXPECT_EQ(CelulaCentralizada("x"), R"(<div align=\"center\">x</div>)");
    EXPECT_EQ(CelulaAcoes("b"),
              R"(<div align=\"center\" style=\"width:80px\"><div class=\"form-button-action\">b</div></div>)");
    EXPECT_EQ(BotaoEditar("22030000"),
              R"(<button type=\"button\" data-toggle=\"tooltip\" title=\"Editar\" )"
              R"(class=\"btn btn-link btn-primary btn-lg\" data-original-title=\"Editar\" )"
              R"(onclick=\"SetaCrud('E','22030000');\"><i class=\"fas fa-edit\"></i></button>)");
}

TEST(CelulasTabelaTest, TextsAndKeysCannotBreakOut)
{
    EXPECT_EQ(TextoCelula("<i>\"a\" & b\\</i>\n"), R"(&lt;i&gt;&quot;a&quot; &amp; b\\&lt;/i&gt;\n)");
    const std::string botao = BotaoEditar("x');alert(\"1");
    EXPECT_NE(botao.find(R"(SetaCrud('E','x\\&#39;);alert(&quot;1');\")"), std::string::npos) << botao;
}

}  // namespace
}  // namespace vs
