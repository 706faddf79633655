#include "core/ScriptsDialogo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ScriptRunner.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

TEST(MontaConfirmacao, BuildsTheDialogPieceByPiece) {
    EXPECT_EQ(MontaConfirmacao("", "Confirma a exclusão?", "warning", "Sim", "Não", "BTNEXCLUIR", ""),
              "swal({ "
              "    title: \"\", "
              "    text: \"Confirma a exclusão?\", "
              "    type: \"warning\", "
              "    showCancelButton: "
              "     true, "
              "    confirmButtonColor: \"#DD6B55\", "
              "    confirmButtonText: \"Sim\", "
              "    cancelButtonText: \"Não\", "
              "    closeOnConfirm: true, "
              "    closeOnCancel: true "
              "  }, function(isConfirm) { "
              "    if (isConfirm) { "
              "      BTNEXCLUIR.click(); "
              "    } "
              "    else { "
              "    } "
              "  });");
}

TEST(MontaConfirmacao, CancelTextAndCancelButtonSwitchTheirPieces) {
    // An empty cancel text turns showCancelButton to false, and a named cancel button puts its
    // click in the else branch, which is left empty otherwise.
    const std::string semCancela = MontaConfirmacao("t", "x", "warning", "Ok", "", "BTNEXCLUIR", "BTNCANCELAR");
    EXPECT_NE(semCancela.find("    showCancelButton:      false, "), std::string::npos);
    EXPECT_NE(semCancela.find("    cancelButtonText: \"\", "), std::string::npos);
    EXPECT_NE(semCancela.find("    else {       BTNCANCELAR.click();     } "), std::string::npos);
}

TEST(MontaAviso, BuildsTheShortForm) {
    EXPECT_EQ(MontaAviso("", "Nenhuma conta ativa"), "swal(\"\", \"Nenhuma conta ativa\", \"info\");");
}

TEST(Dialogos, EscapeTheirTexts) {
    EXPECT_EQ(MontaAviso("a\"b", "c\\d\n</script>"), "swal(\"a\\\"b\", \"c\\\\d\\n<\\/script>\", \"info\");");
    const std::string script = MontaConfirmacao("", "\"); alert(1); (\"", "warning", "Sim", "Não", "BTNEXCLUIR", "");
    EXPECT_NE(script.find("    text: \"\\\"); alert(1); (\\\"\", "), std::string::npos);
}

TEST(Dialogos, ScriptsRunAndShowTheTextsUnchanged) {
    if (!test::NodeAvailable()) GTEST_SKIP() << "node is not installed";
    // Quotes of both kinds, CR LF, a backslash, an accented letter and "</script>", all of which
    // must reach swal as they are.
    const std::string texto = "Excluir \"ICMS\" de O'Brien?\r\nC:\\pasta </script>";
    auto output = test::RunPageScript(
        MontaConfirmacao("Título", texto, "warning", "Sim", "Não", "BTNEXCLUIR", "BTNCANCELAR"));
    ASSERT_TRUE(output.has_value());
    auto lines = SplitString(*output, "\n");
    ASSERT_GE(lines.size(), 3u);
    // The first printed line is the options object.
    const auto options = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(options["title"], "Título");
    EXPECT_EQ(options["text"], texto);
    EXPECT_EQ(options["showCancelButton"], true);
    EXPECT_EQ(options["cancelButtonText"], "Não");
    EXPECT_EQ(lines[1], "\"BTNEXCLUIR\"");   // confirmed
    EXPECT_EQ(lines[2], "\"BTNCANCELAR\"");  // cancelled

    output = test::RunPageScript(MontaAviso("", texto));
    ASSERT_TRUE(output.has_value());
    // The short form hands swal an array of title, text and the "info" type.
    EXPECT_EQ(nlohmann::json::parse(*output), nlohmann::json::array({"", texto, "info"}));
}

}  // namespace
}  // namespace vs
