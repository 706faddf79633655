#include "platform/web/HtmlWriter.h"

#include "platform/rtl/Escape.h"

namespace vs {

void THtmlWriter::Text(std::string_view text) { out_->append(HtmlEscape(text)); }

void THtmlWriter::Attr(std::string_view name, std::string_view value)
{
    out_->push_back(' ');
    out_->append(name);
    out_->append("=\"");
    out_->append(HtmlEscape(value));
    out_->push_back('"');
}

void THtmlWriter::Flag(std::string_view name, bool on)
{
    if (!on) return;
    out_->push_back(' ');
    out_->append(name);
}

}  // namespace vs
