/*
 * Checks the web controls that the fixture builds from JSON descriptions. It covers the HTML each
 * control renders and the JSON change objects it writes for an asynchronous reply. It also covers
 * how posted values are applied, how number edits read, refuse and format text, and which events
 * reach the page's boot data. Setters record changes on the control until ClearControlChanges
 * runs, so the order of setters and clears decides what the next reply holds.
 */
#include "FormFixture.h"

#include <nlohmann/json.hpp>

#include "platform/web/DrawnPage.h"
#include "platform/web/HtmlWriter.h"
#include "platform/web/IWButton.h"
#include "platform/web/IWComboBox.h"
#include "platform/web/IWLabel.h"
#include "platform/web/IWMemo.h"
#include "platform/web/PageRenderer.h"

using namespace vs;
using namespace vs::test;
using json = nlohmann::ordered_json;

namespace {

// Renders one control alone into a fresh writer and returns the text it wrote.
std::string Html(const TIWControl& control)
{
    THtmlWriter out;
    control.Render(out);
    return out.Take();
}

// Walks the form's controls in their order and lets each append its own change object. The array
// stays empty when nothing changed.
json Changes(const TIWAppForm& form)
{
    json updates = json::array();
    for (const auto* control : form.Controls()) control->WriteChanges(updates);
    return updates;
}

}  // namespace

using Controls = FormFixture;

// Ids and names come out upper-cased from the JSON names. Text values are HTML-escaped unless the
// label is raw.
TEST_F(Controls, RenderEscapesTextsAndWritesTheSettings)
{
    auto form = Build(R"(
        {"name": "edtA", "type": "TIWEdit", "Text": "a\"<b>", "MaxLength": 9, "Css": "form-control", "ReadOnly": true,
         "ExtraTagParams": ["placeholder=\"Digite sua ID\"", " style=\"height: 1px;\""],
         "ScriptEvents": {"onKeyUp": ["var s = 1;", "this.value = 'x';"]}, "Visible": false},
        {"name": "edtN", "type": "TIWEdit", "DataType": "stNumber", "DataTypeOptions": {"NumberType": "ntFloat", "Decimals": 2, "Min": 0}},
        {"name": "edtF", "type": "TIWEdit", "DataType": "stNumber", "DataTypeOptions": {"Min": "-0,5", "Max": 200, "Step": "0,5"}},
        {"name": "edtC", "type": "TIWEdit", "MaxLength": 14, "DataTypeOptions": {"NumberType": "ntInteger", "NumberValidation": "nvIntraWeb"}},
        {"name": "edtS", "type": "TIWEdit", "PasswordPrompt": true, "Enabled": false},
        {"name": "edtE", "type": "TIWEdit", "DataType": "stEmail", "Text": " a@b "},
        {"name": "edtU", "type": "TIWEdit", "DataTypeOptions": {"StringCase": "scUppercase"}, "Text": "abç"},
        {"name": "btnB", "type": "TIWButton", "Caption": "<Ir>", "Hint": "Abrir", "Image": {"WebFontClass": "fa fa-search"}},
        {"name": "btnC", "type": "TIWButton", "Caption": "Salvar"},
        {"name": "lblP", "type": "TIWLabel", "Caption": "<i>x</i>"},
        {"name": "lblR", "type": "TIWLabel", "Caption": "<i>x</i>", "RawText": true},
        {"name": "cmbS", "type": "TIWComboBox", "ItemsHaveValues": true, "Items": ["Ativo=1", "Não=0"], "NoSelectionText": "-- nada --"},
        {"name": "memO", "type": "TIWMemo", "Lines": ["l1", "<l2>"], "Editable": false, "ScrollBars": "ssVertical"})");
    // Visible false becomes display:none, placed before the extra tag's own style. The script
    // lines are joined with a newline and their single quotes escaped as &#39;.
    EXPECT_EQ(Html(*form->FindControl("edtA")),
              "<input type=\"text\" id=\"EDTA\" name=\"EDTA\" class=\"form-control\" placeholder=\"Digite sua ID\" "
              "style=\"display:none;height: 1px;\" onkeyup=\"var s = 1;\nthis.value = &#39;x&#39;;\" "
              "value=\"a&quot;&lt;b&gt;\" maxlength=\"9\" readonly>");
    // Number edits are text inputs that carry their rules for the client runtime; only the
    // stNumber ones (quantities) have a step for the arrow keys.
    EXPECT_EQ(Html(*form->FindControl("edtN")),
              "<input type=\"text\" id=\"EDTN\" name=\"EDTN\" value=\"\" inputmode=\"decimal\" data-vs-number=\"decimal\" "
              "data-vs-min=\"0\" data-vs-decimals=\"2\" data-vs-step=\"0.01\">");
    // Comma decimals in the description are written with a dot in the data attributes, so "-0,5"
    // becomes -0.5.
    EXPECT_EQ(Html(*form->FindControl("edtF")),
              "<input type=\"text\" id=\"EDTF\" name=\"EDTF\" value=\"\" inputmode=\"decimal\" data-vs-number=\"decimal\" "
              "data-vs-min=\"-0.5\" data-vs-max=\"200\" data-vs-step=\"0.5\">");
    // Integer options without the stNumber data type give a numeric input with the whole rule, and
    // no step.
    EXPECT_EQ(Html(*form->FindControl("edtC")),
              "<input type=\"text\" id=\"EDTC\" name=\"EDTC\" value=\"\" maxlength=\"14\" inputmode=\"numeric\" "
              "data-vs-number=\"whole\">");
    // A password prompt switches the input type, and Enabled false adds the disabled attribute
    // before the value.
    EXPECT_EQ(Html(*form->FindControl("edtS")), "<input type=\"password\" id=\"EDTS\" name=\"EDTS\" disabled value=\"\">");
    // Not an e-mail input, which would drop the blanks around the text before posting it.
    EXPECT_EQ(Html(*form->FindControl("edtE")),
              "<input type=\"text\" inputmode=\"email\" id=\"EDTE\" name=\"EDTE\" value=\" a@b \">");
    // Upper case is applied to the rendered value too, but only to ASCII letters.
    EXPECT_NE(Html(*form->FindControl("edtU")).find("value=\"ABç\" data-vs-case=\"upper\""), std::string::npos);
    EXPECT_EQ(Html(*form->FindControl("btnB")),
              "<button type=\"button\" id=\"BTNB\" name=\"BTNB\" title=\"Abrir\"><i class=\"fa fa-search\"></i> &lt;Ir&gt;</button>");
    EXPECT_EQ(Html(*form->FindControl("btnC")), "<input type=\"button\" id=\"BTNC\" name=\"BTNC\" value=\"Salvar\">");
    EXPECT_EQ(Html(*form->FindControl("lblP")), "<span id=\"LBLP\" name=\"LBLP\">&lt;i&gt;x&lt;/i&gt;</span>");
    EXPECT_EQ(Html(*form->FindControl("lblR")), "<span id=\"LBLR\" name=\"LBLR\"><i>x</i></span>");
    // With ItemsHaveValues, the option values are item indexes, not the text after "=".
    // NoSelectionText adds a -1 option, selected while no item is.
    EXPECT_EQ(Html(*form->FindControl("cmbS")),
              "<select id=\"CMBS\" name=\"CMBS\"><option value=\"-1\" selected>-- nada --</option>"
              "<option value=\"0\">Ativo</option><option value=\"1\">Não</option></select>");
    // Vertical scroll bars fix the overflow styles, and Editable false makes the memo readonly.
    // The lines are joined by a newline and escaped.
    EXPECT_EQ(Html(*form->FindControl("memO")),
              "<textarea id=\"MEMO\" name=\"MEMO\" style=\"overflow-x:hidden;overflow-y:scroll;\" readonly>l1\n&lt;l2&gt;</textarea>");
}

TEST_F(Controls, ReplyCarriesExactlyTheChangedPropertiesInAFixedOrder)
{
    auto form = Build(R"(
        {"name": "edtA", "type": "TIWEdit", "Text": "a"},
        {"name": "lblR", "type": "TIWLabel", "RawText": true},
        {"name": "cmbS", "type": "TIWComboBox", "Items": ["x=1", "y=2"], "ItemsHaveValues": true},
        {"name": "btnB", "type": "TIWButton"})");
    auto* edit = form->FindControlAs<TIWEdit>("edtA");
    auto* label = form->FindControlAs<TIWLabel>("lblR");
    auto* combo = form->FindControlAs<TIWComboBox>("cmbS");
    // Setting a value equal to the current one records no change.
    edit->SetText("a");  // same value: nothing to send
    EXPECT_EQ(Changes(*form), json::array());

    edit->SetReadOnly(true);
    edit->SetCss("form-control");
    edit->SetText("b");
    edit->SetEnabled(false);
    label->SetCaption("<b>x</b>");
    combo->SetItemIndex(1);
    // The edit's keys come in a fixed order, value, class, enabled, readOnly, whatever order the
    // setters ran in. The combo's first change carries its whole option list, and its value is the
    // index.
    EXPECT_EQ(Changes(*form).dump(),
              R"([{"id":"EDTA","value":"b","class":"form-control","enabled":false,"readOnly":true},)"
              R"({"id":"LBLR","html":"<b>x</b>"},)"
              R"({"id":"CMBS","options":"<option value=\"0\">x</option><option value=\"1\" selected>y</option>","value":"1"}])");
    // SelectedValue is the part after "=" of the selected item, while the browser sees the index.
    EXPECT_EQ(combo->SelectedValue(), "2");
    EXPECT_EQ(combo->SelectedText(), "y");

    form->ClearControlChanges();
    combo->SetItemIndex(0);  // the option list stays: only the selection goes out
    EXPECT_EQ(Changes(*form).dump(), R"([{"id":"CMBS","value":"0"}])");
    form->ClearControlChanges();
    // Reapplying the class already set records nothing, even after a clear.
    edit->SetCss("form-control");
    EXPECT_EQ(Changes(*form), json::array());
}

// A drawn page shares a large raw caption with its label rather than copying it; a new
// caption replaces the label's text and leaves the page's as it was drawn.
TEST_F(Controls, ALargeRawCaptionGoesIntoTheDrawnPageUncopied)
{
    auto form = Build(R"({"name": "lblR", "type": "TIWLabel", "RawText": true})");
    auto* label = form->FindControlAs<TIWLabel>("lblR");
    // The caption is 15 bytes longer than THtmlWriter::kShareFrom, so the writer shares it instead
    // of copying it.
    const std::string listing = "<table>" + std::string(THtmlWriter::kShareFrom, 'x') + "</table>";
    label->SetCaption(listing);
    TDrawnPage page;
    THtmlWriter out(page);
    label->Render(out);
    const auto pieces = page.TakePieces();
    // The writer splits its output around the shared caption: opening tag, caption, closing tag.
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].bytes, "<span id=\"LBLR\" name=\"LBLR\">");
    // Equal data pointers prove the piece refers to the label's own caption bytes.
    EXPECT_EQ(pieces[1].bytes.data(), label->Caption().data());
    EXPECT_EQ(pieces[2].bytes, "</span>");
    label->SetCaption("<b>novo</b>");
    // The drawn piece keeps the old listing, so SetCaption replaced the label's text without
    // touching the shared bytes.
    EXPECT_EQ(pieces[1].bytes, listing);
}

TEST_F(Controls, PostedValuesFollowTheControlsRules)
{
    auto form = Build(R"(
        {"name": "edtU", "type": "TIWEdit", "DataTypeOptions": {"StringCase": "scUppercase"}},
        {"name": "edtR", "type": "TIWEdit", "ReadOnly": true, "Text": "fixo"},
        {"name": "cmbS", "type": "TIWComboBox", "Items": ["a", "b"]},
        {"name": "memO", "type": "TIWMemo"})");
    auto* upper = form->FindControlAs<TIWEdit>("edtU");
    // ApplyPostedValue returns whether the post was accepted. The edit applies its case rule to
    // the text it keeps.
    EXPECT_TRUE(upper->ApplyPostedValue("abc"));
    EXPECT_EQ(upper->Text(), "ABC");
    EXPECT_TRUE(upper->Changed(TControlProp::Value));  // the browser shows "abc": send "ABC"
    auto* readOnly = form->FindControlAs<TIWEdit>("edtR");
    // A read-only edit ignores what is posted for it.
    readOnly->ApplyPostedValue("mudado");
    EXPECT_EQ(readOnly->Text(), "fixo");
    auto* combo = form->FindControlAs<TIWComboBox>("cmbS");
    EXPECT_TRUE(combo->ApplyPostedValue("1"));
    EXPECT_EQ(combo->ItemIndex(), 1);
    // -1 is accepted as the no-selection value.
    EXPECT_TRUE(combo->ApplyPostedValue("-1"));
    // Indexes outside -1..1, non-numbers and empty text are rejected. None of these calls changes
    // ItemIndex.
    for (const char* bad : {"2", "-2", "x", ""}) EXPECT_FALSE(combo->ApplyPostedValue(bad)) << bad;
    // Only a value that differs from what the browser shows counts as changed. An accepted index
    // already matches the browser.
    EXPECT_FALSE(combo->Changed(TControlProp::Value));
    auto* memo = form->FindControlAs<TIWMemo>("memO");
    // CRLF and LF both split lines, and a trailing line break adds no empty line.
    memo->ApplyPostedValue("a\r\nb\n");
    EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(Controls, NumberEditsReadNumbersWriteTheirTextAndCheckWhatIsPosted)
{
    auto form = Build(R"(
        {"name": "edtN", "type": "TIWEdit", "DataType": "stNumber"},
        {"name": "edtI", "type": "TIWEdit", "DataType": "stNumber", "DataTypeOptions": {"NumberType": "ntInteger", "Max": 10}},
        {"name": "edtR", "type": "TIWEdit", "DataType": "stNumber", "ReadOnly": true, "DataTypeOptions": {"NumberType": "ntInteger"}},
        {"name": "edtT", "type": "TIWEdit"})");
    auto* edit = form->FindControlAs<TIWEdit>("edtN");
    const struct {
        std::string text;
        double number;
    } reads[] = {{"18", 18},   {"0.65", 0.65}, {"0,65", 0.65}, {" 18,5 ", 18.5}, {"", 0},
                 {"abc", 0},   {"1e3", 0},     {"1.234,56", 0}, {"12abc", 0}};
    // A comma or a dot is taken as the decimal mark and blanks around the text are dropped.
    // Exponents, thousands separators, trailing letters and empty text all read as 0.
    for (const auto& r : reads) {
        edit->SetText(r.text);
        EXPECT_DOUBLE_EQ(edit->AsNumber(), r.number) << r.text;
    }
    edit->SetNumber(18);
    EXPECT_EQ(edit->Text(), "18");
    edit->SetNumber(0.65);
    // Written numbers use the decimal comma.
    EXPECT_EQ(edit->Text(), "0,65");

    auto* whole = form->FindControlAs<TIWEdit>("edtI");
    whole->SetNumber(2.5);
    EXPECT_EQ(whole->Text(), "3");  // rounded to the edit's rules

    // A posted text the rules refuse is held, and reading it fails until it is mended.
    const struct {
        std::string posted, refusal;
    } posts[] = {{"1.5", "Digite um número inteiro, só com algarismos."},
                 {"11", "Digite um número menor ou igual a 10."},
                 {"7", ""}};
    // A refused post keeps its sentence in Refusal, and an accepted one clears it.
    for (const auto& p : posts) {
        whole->ApplyPostedValue(p.posted);
        EXPECT_EQ(whole->Refusal(), p.refusal) << p.posted;
        if (p.refusal.empty()) {
            EXPECT_EQ(whole->Text(), p.posted);
            continue;
        }
        // AsNumber throws ERefusedEditValue with the refusal sentence and the control's id.
        try {
            (void)whole->AsNumber();
            ADD_FAILURE() << p.posted << " was read";
        } catch (const ERefusedEditValue& e) {
            EXPECT_EQ(std::string(e.what()), p.refusal);
            EXPECT_EQ(e.Control(), "EDTI");
        }
        // Text also throws while the edit holds a refused value.
        EXPECT_THROW((void)whole->Text(), ERefusedEditValue);
    }
    // 99 is the server's own text. 12 is refused for its Max, but a later post of 99 passes
    // despite the Max because it matches that text.
    whole->SetText("99");
    whole->ApplyPostedValue("12");
    whole->ApplyPostedValue("99");
    EXPECT_EQ(whole->AsNumber(), 99);  // the server's own text, sent back after a refused one
    // Once the edit becomes read-only, the refused "1,5" is dropped. The server's text stands
    // again and is marked to be sent back.
    whole->ApplyPostedValue("1,5");
    whole->SetReadOnly(true);  // nobody could mend it now
    EXPECT_EQ(whole->Text(), "99");
    EXPECT_TRUE(whole->Changed(TControlProp::Value));
    auto* readOnly = form->FindControlAs<TIWEdit>("edtR");
    readOnly->ApplyPostedValue("x");  // not applied
    // A post that is not applied leaves no refusal.
    EXPECT_EQ(readOnly->Refusal(), "");
    auto* text = form->FindControlAs<TIWEdit>("edtT");
    // A plain text edit has no number rules, so any text is taken as posted.
    text->ApplyPostedValue("x");
    EXPECT_EQ(text->Text(), "x");
}

TEST_F(Controls, EveryEventOfAFormTextGoesToThePageUnderItsProtocolName)
{
    auto form = Build(R"(
        {"name": "edtA", "type": "TIWEdit", "OnAsyncChange": "Clique", "OnAsyncExit": "Clique"},
        {"name": "memO", "type": "TIWMemo", "OnAsyncExit": "Clique"},
        {"name": "btnB", "type": "TIWButton", "OnAsyncClick": "Clique"})");
    const json boot = json::parse(BootData(*form, "/s/", 1, {}));
    // Each event appears under the upper-cased control id by its protocol name, change, exit or
    // click, in the form's control order.
    EXPECT_EQ(boot["events"].dump(), R"({"EDTA":["change","exit"],"MEMO":["exit"],"BTNB":["click"]})");
}
