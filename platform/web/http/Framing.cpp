/*
 * Checks a request's Transfer-Encoding field values by splitting them into trimmed codings, then
 * returns a 400 fault when the body length is in doubt, a 501 fault for a coding stacked before
 * chunked, or nothing when the framing is sound.
 */
#include "platform/web/http/Framing.h"

#include <algorithm>

#include "platform/rtl/Text.h"

namespace vs::http {

namespace {

// The codings of every field in order, without the empty elements a list may hold.
std::vector<std::string_view> Codings(const std::vector<std::string_view>& values)
{
    std::vector<std::string_view> codings;
    for (std::string_view value : values) {
        while (!value.empty()) {
            const auto comma = value.find(',');
            std::string_view coding = value.substr(0, comma);
            // Once no comma is left, the remainder is emptied so the loop ends after this last
            // element.
            value = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
            const auto first = coding.find_first_not_of(" \t");
            // An element of only spaces or tabs, as in "gzip, ,chunked", is skipped.
            if (first == std::string_view::npos) continue;
            coding = coding.substr(first, coding.find_last_not_of(" \t") - first + 1);
            codings.push_back(coding);
        }
    }
    return codings;
}

bool IsChunked(std::string_view coding) { return LowerCase(coding) == "chunked"; }

}  // namespace

std::optional<FramingFault> CheckFraming(const std::vector<std::string_view>& values, bool hasContentLength,
                                         unsigned version)
{
    // A request with no Transfer-Encoding field has nothing to check here.
    if (values.empty()) return std::nullopt;
    static constexpr FramingFault kInDoubt{400, "O pedido não é HTTP válido."};
    const auto codings = Codings(values);
    // Fields that hold only empty elements, such as ",", give no codings and are refused as in
    // doubt.
    if (hasContentLength || version < 11 || codings.empty() || !IsChunked(codings.back()) ||
        std::count_if(codings.begin(), codings.end(), IsChunked) > 1)
        return kInDoubt;
    // Reached only with exactly one chunked, and it is last: "gzip, chunked" gives 501.
    if (codings.size() > 1)
        return FramingFault{501, "O servidor não atende a codificação de transferência do pedido."};
    return std::nullopt;
}

}  // namespace vs::http
