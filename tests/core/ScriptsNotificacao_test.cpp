#include "core/ScriptsNotificacao.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "ScriptRunner.h"

namespace vs {
namespace {

TEST(NotificaErro, BuildsTheNotificationLine) {
    EXPECT_EQ(NotificaErro("Login", "Usuário ou senha inválidos", "fas fa-hand-paper", "4000"),
              "var content = {};content.title = 'Login';"
              "content.message = 'Usuário ou senha inválidos';"
              "content.icon = 'fas fa-hand-paper';"
              "$.notify(content,{type: 'danger',placement: {from: 'top',align: 'right'},time: 1000,delay: 4000,});");
}

TEST(Notifica, TypeWordPerBuilderAndEmptyTexts) {
    // Time stays 1000 in every line, while the delay comes from the last argument.
    const std::string tail = "',placement: {from: 'top',align: 'right'},time: 1000,delay: 2000,});";
    const std::string head = "var content = {};content.title = '';content.message = '';content.icon = '';"
                             "$.notify(content,{type: '";
    EXPECT_EQ(NotificaInfo("", "", "", "2000"), head + "info" + tail);
    EXPECT_EQ(NotificaErro("", "", "", "2000"), head + "danger" + tail);
    EXPECT_EQ(NotificaSucesso("", "", "", "2000"), head + "success" + tail);
}

TEST(Notifica, EscapesTextsAndKeepsTheDelayANumber) {
    // A single quote becomes \' so the icon text cannot leave its string and call alert.
    // Backslash, CR, LF and "</" are escaped as in the dialog scripts.
    const std::string script = NotificaInfo("O'Brien", "a\\b\r\n</script>", "x' + alert(1) + '", "4000");
    EXPECT_NE(script.find("content.title = 'O\\'Brien';"), std::string::npos);
    EXPECT_NE(script.find("content.message = 'a\\\\b\\r\\n<\\/script>';"), std::string::npos);
    EXPECT_NE(script.find("content.icon = 'x\\' + alert(1) + \\'';"), std::string::npos);

    struct TCase {
        const char* Tempo;
        const char* Delay;
    };
    // The delay keeps only the digits: "4000});alert(1);//" leaves 4000 followed by the 1 of
    // alert(1), giving 40001. No digits gives 5000, "0500" gives 500, and the spaces around " 2000
    // " are dropped.
    const TCase cases[] = {{"4000", "4000"}, {"4000});alert(1);//", "40001"}, {"", "5000"},
                           {"abc", "5000"}, {"0500", "500"}, {"0", "0"}, {" 2000 ", "2000"}};
    for (const auto& c : cases)
        EXPECT_NE(NotificaInfo("t", "m", "i", c.Tempo).find(std::string("delay: ") + c.Delay + ",});"),
                  std::string::npos)
            << c.Tempo;
}

TEST(Notifica, ScriptRunsAndShowsTheTextsUnchanged) {
    if (!test::NodeAvailable()) GTEST_SKIP() << "node is not installed";
    // Adds a line separator and "<!--" to the quotes, backslash and CR LF, since each of them
    // could break or end the script if copied raw.
    const std::string mensagem = "Aspas ' e \" \\ barra\r\nlinha\u2028</script><!-- fim";
    const auto output = test::RunPageScript(NotificaErro("Título 'x'", mensagem, "fas fa-id-card", "5000"));
    ASSERT_TRUE(output.has_value());
    const auto shown = nlohmann::json::parse(*output);
    EXPECT_EQ(shown["content"]["title"], "Título 'x'");
    EXPECT_EQ(shown["content"]["message"], mensagem);
    EXPECT_EQ(shown["content"]["icon"], "fas fa-id-card");
    EXPECT_EQ(shown["options"]["type"], "danger");
    // The delay arrives as the number 5000, not a string.
    EXPECT_EQ(shown["options"]["delay"], 5000);
}

}  // namespace
}  // namespace vs
