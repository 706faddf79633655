/*
 * Builds forms from JSON form texts written into a temporary folder by FormFixture and loaded
 * through TFormTextCache. The tests check three things. Events name handlers that the form class
 * registers, and fields bound by the class receive their components. Each mistake in a text throws
 * EFormBindError with a message naming both the fault and the form text. An inheriting text merges
 * its settings with the base's and adds its components after the base's.
 */
#include "FormFixture.h"

#include "platform/web/IWButton.h"

using namespace vs;
using namespace vs::test;

using FormText = FormFixture;

TEST_F(FormText, BindsEventsAndFieldsByName)
{
    // OnAsyncChange names the registered handler Clique. An empty OnAsyncClick leaves the button
    // without a binding instead of failing the load.
    auto form = Build<TfrmProvaCampo>(R"({"name": "edtX", "type": "TIWEdit", "OnAsyncChange": "Clique"},
                                         {"name": "btnY", "type": "TIWButton", "OnAsyncClick": ""})");
    ASSERT_NE(form->edtX, nullptr);
    // The HTML name is the component name in upper case, so "edtX" becomes "EDTX".
    EXPECT_EQ(form->edtX->HTMLName(), "EDTX");
    ASSERT_TRUE(form->edtX->HandlesEvent(TAsyncEvent::Change));
    (*form->edtX->EventHandler(TAsyncEvent::Change))();
    // Calling the bound handler ran Clique once, which shows the event reaches the form's own
    // method.
    EXPECT_EQ(form->clicks, 1);
    EXPECT_FALSE(form->FindControl("btnY")->HandlesEvent(TAsyncEvent::Click));  // empty name: no binding
    // FindControl ignores case, so "BTNY" and "btny" find the same button.
    EXPECT_EQ(form->FindControl("BTNY"), form->FindControl("btny"));
}

// Every mistake in a form text stops the start with a message that names it.
TEST_F(FormText, MistakesFailWithTheNamesInTheMessage)
{
    // Each case needs only a fragment of the message. Every message must also name frmProva, so a
    // fault can be traced to its text.
    const struct {
        std::string components, settings, expected;
    } cases[] = {
        {R"({"name": "b", "type": "TIWButton", "OnAsyncClick": "Sumiu"})", "", "names handler \"Sumiu\", which TfrmProva does not register"},
        {R"({"name": "b", "type": "TIWButton", "OnAsyncClick": "Etiqueta"})", "", "is a tag handler"},
        {R"({"name": "b", "type": "TIWButton", "Capton": "x"})", "", "component b: unknown setting \"Capton\""},
        {R"({"name": "b", "type": "TIWButton", "Caption": 3})", "", "setting \"Caption\": expected a text"},
        {R"({"name": "b", "type": "TIWGrid"})", "", "unknown type \"TIWGrid\""},
        {R"({"name": "b", "type": "TIWLabel", "OnAsyncClick": "Clique"})", "", "a TIWLabel has no event OnAsyncClick"},
        {R"({"name": "b", "type": "TIWEdit", "DataType": "stData"})", "", "expected one of stText"},
        {R"({"name": "b", "type": "TIWEdit", "DataTypeOptions": {"Max": "cem"}})", "", "setting \"DataTypeOptions\": expected a number"},
        {R"({"name": "b", "type": "TIWEdit", "DataTypeOptions": {"Step": "0,0"}})", "", "the step must be above 0"},
        {R"({"name": "b", "type": "TIWEdit"}, {"name": "B", "type": "TIWLabel"})", "", "clashes with b"},
        {R"({"name": "t", "type": "TIWTemplateProcessorHTML", "OnUnknownTag": "Clique"})", "", "does not register as a tag handler"},
        {R"({"type": "TIWEdit"})", "", "a component has no name"},
        {"", R"(, "OnShow": "Sumiu")", "OnShow names handler \"Sumiu\""},
        {"", R"(, "Titel": "x")", "unknown form setting \"Titel\""},
        {"", R"(, "inherits": "frmNaoHa")", "frmNaoHa.json not found"},
    };
    for (const auto& c : cases) {
        try {
            Build(c.components, c.settings);
            // If Build returns, the mistake went unnoticed.
            ADD_FAILURE() << "accepted: " << c.components << c.settings;
        } catch (const EFormBindError& e) {
            // Only EFormBindError is caught, so any other exception escapes and fails the test.
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("frmProva"), std::string::npos) << e.what();
        }
    }
}

TEST_F(FormText, FieldsTheTextLacksOrTypesItContradictsFail)
{
    // Three texts fail: one without the edit bound as edtX, one where it has another type, and one
    // whose name differs only in case. The bound field's name must therefore match exactly, unlike
    // FindControl.
    EXPECT_THROW(Build<TfrmProvaCampo>(""), EFormBindError);
    EXPECT_THROW(Build<TfrmProvaCampo>(R"({"name": "edtX", "type": "TIWLabel"})"), EFormBindError);
    EXPECT_THROW(Build<TfrmProvaCampo>(R"({"name": "EDTX", "type": "TIWEdit"})"), EFormBindError);
}

TEST_F(FormText, ClassAndSyntaxAreChecked)
{
    // The class named in the text must be the form's own. The mismatch is caught at Load, after
    // the cache has read the file.
    Write("frmProva", R"({"class": "TfrmOutra", "components": []})");
    TfrmProva form;
    EXPECT_THROW(form.Load(*TFormTextCache(folder_.string()).Get("frmProva")), EFormBindError);
    // Broken JSON and a text inheriting itself both fail already at Get, so a cycle is refused
    // rather than followed.
    Write("frmQuebrada", "{\"class\": ");
    EXPECT_THROW(TFormTextCache(folder_.string()).Get("frmQuebrada"), EFormBindError);
    Write("frmCiclo", R"({"class": "TfrmCiclo", "inherits": "frmCiclo"})");
    EXPECT_THROW(TFormTextCache(folder_.string()).Get("frmCiclo"), EFormBindError);
}

TEST_F(FormText, InheritedTextMergesSettingsAndAppendsComponents)
{
    Write("frmBase", R"({"class": "TfrmBase", "Title": "Base", "LockOnSubmit": true, "components": [
        {"name": "IWACAO", "type": "TIWEdit", "Text": "IWACAO"},
        {"name": "IWBTNACAO", "type": "TIWButton", "Caption": "IWBTNACAO", "Css": "form-control"}]})");
    // The derived text repeats IWBTNACAO with no type, only to add an event to the inherited
    // component.
    auto form = Build(R"({"name": "IWBTNACAO", "OnAsyncClick": "Clique"}, {"name": "lblZ", "type": "TIWLabel"})",
                      R"(, "inherits": "frmBase", "Title": "Derivada")");
    // Title is overridden by the derived text, while LockOnSubmit, set only in the base, carries
    // over.
    EXPECT_EQ(form->Title(), "Derivada");
    EXPECT_TRUE(form->LockOnSubmit());
    // There are three controls, not four: the repeated IWBTNACAO merges into the base's, keeping
    // its place and its Css, and lblZ comes after the inherited ones.
    ASSERT_EQ(form->Controls().size(), 3u);
    EXPECT_EQ(form->Controls()[0]->Name(), "IWACAO");
    EXPECT_EQ(form->Controls()[2]->Name(), "lblZ");
    auto* button = form->FindControlAs<TIWButton>("IWBTNACAO");
    EXPECT_EQ(button->Css(), "form-control");
    EXPECT_TRUE(button->HandlesEvent(TAsyncEvent::Click));
}
