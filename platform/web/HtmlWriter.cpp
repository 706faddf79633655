/*
 * Writes HTML into its own text, a given string or a drawn page's text, escaping element text and
 * attribute values through AppendHtmlEscaped.
 */
#include "platform/web/HtmlWriter.h"

#include "platform/rtl/Escape.h"
#include "platform/web/DrawnPage.h"

namespace vs {

THtmlWriter::THtmlWriter(TDrawnPage& page) : out_(&page.Text()), page_(&page) {}

void THtmlWriter::Raw(const std::shared_ptr<const std::string>& html)
{
    // Only a writer made on a page can share; with no page, or below kShareFrom bytes, the HTML is
    // copied where the writer stands.
    if (page_ != nullptr && html->size() >= kShareFrom) page_->Share(html);
    else out_->append(*html);
}

void THtmlWriter::Text(std::string_view text) { AppendHtmlEscaped(*out_, text); }

void THtmlWriter::Attr(std::string_view name, std::string_view value)
{
    out_->push_back(' ');
    out_->append(name);
    out_->append("=\"");
    AppendHtmlEscaped(*out_, value);
    out_->push_back('"');
}

void THtmlWriter::Flag(std::string_view name, bool on)
{
    if (!on) return;
    out_->push_back(' ');
    out_->append(name);
}

}  // namespace vs
