// The cell pieces of the server-side tables: their fixed mark-up as plain HTML, and
// texts and keys that cannot break out of the element, attribute or script they land in.

#include "pages/comum/CelulasTabela.h"

#include <gtest/gtest.h>

namespace vs {
namespace {

TEST(CelulasTabelaTest, FixedMarkUp)
{
    EXPECT_EQ(CelulaCentralizada("x"), R"(<div align="center">x</div>)");
    EXPECT_EQ(CelulaAcoes("b"),
              R"(<div align="center" style="width:80px"><div class="form-button-action">b</div></div>)");
    EXPECT_EQ(Badge("success", "Publicado"),
              R"(<div align="center"><span class="badge badge-success">Publicado</span></div>)");
    EXPECT_EQ(BotaoEditar("22030000"),
              R"(<button type="button" data-toggle="tooltip" title="Editar" )"
              R"(class="btn btn-link btn-primary btn-lg" data-original-title="Editar" )"
              R"(onclick="SetaCrud('E','22030000');"><i class="fas fa-edit"></i></button>)");
    EXPECT_EQ(BotaoExcluir("7"),
              R"(<button type="button" data-toggle="tooltip" title="Excluir" class="btn btn-link btn-danger" )"
              R"(data-original-title="Excluir" onclick="SetaCrud('X','7');"><i class="fas fa-times"></i></button>)");
    // The link is left open: the end of the table cell closes it.
    EXPECT_EQ(CelulaLink("H", "MUN;3106200", TextoCelula("Belo Horizonte")),
              R"(<a href="javascript:SetaCrud('H','MUN;3106200');">Belo Horizonte)");
}

TEST(CelulasTabelaTest, TextsAndKeysCannotBreakOut)
{
    EXPECT_EQ(TextoCelula("<i>\"a\" & b\\</i>\n"), "&lt;i&gt;&quot;a&quot; &amp; b\\&lt;/i&gt;\n");
    EXPECT_EQ(Badge("danger", "Sem tributação para <b>"),
              R"(<div align="center"><span class="badge badge-danger">Sem tributação para &lt;b&gt;</span></div>)");

    // In an onclick attribute: escaped for the script string, then the attribute.
    const std::string botao = BotaoEditar("x');alert(\"1");
    EXPECT_NE(botao.find(R"(SetaCrud('E','x\&#39;);alert(&quot;1');")"), std::string::npos) << botao;
    EXPECT_NE(BotaoExcluir("a\\'").find(R"(SetaCrud('X','a\\\&#39;');")"), std::string::npos);

    // In a javascript: address the browser percent-decodes first, so "%27" must not
    // become a quote that ends the string.
    EXPECT_EQ(CelulaLink("H", "MUN;%27);alert(1);//'\"", "c"),
              R"(<a href="javascript:SetaCrud('H','MUN;\x2527);alert(1);//\&#39;&quot;');">c)");
}

}  // namespace
}  // namespace vs
