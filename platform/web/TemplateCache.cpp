/*
 * Splits template text into literal and tag pieces, and keeps each file's parsed form in a map
 * keyed by file name. Get first refuses names that could leave the folder. It returns a cached
 * entry without touching the disk when that entry was checked less than kCheckEvery ago. Otherwise
 * it compares the file's write time and only rereads and splits the file when that time differs.
 * The mutex is held only around map lookups and stores, so the stat, the read and the split run
 * unlocked.
 */
#include "platform/web/TemplateCache.h"

#include <stdexcept>

#include "platform/rtl/Text.h"
#include "platform/web/FormText.h"

namespace vs {

namespace {

// The char is cast to unsigned char because isalnum is only defined for values an unsigned char
// can hold.
bool IsTagChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.'; }

}  // namespace

std::vector<TTemplatePiece> SplitTemplate(std::string_view text)
{
    std::vector<TTemplatePiece> pieces;
    std::string literal;
    size_t i = 0;
    while (i < text.size()) {
        // Traced on "a{%X%}b{%-%}": literal "a", tag "X", then "{%-" fails the tag test and all of
        // "b{%-%}" ends as one literal piece.
        const size_t open = text.find("{%", i);
        if (open == std::string_view::npos) break;
        size_t end = open + 2;
        while (end < text.size() && IsTagChar(text[end])) ++end;
        // "end > open + 2" rejects an empty name, so "{%%}" stays text.
        if (end > open + 2 && text.substr(end, 2) == "%}") {
            literal.append(text.substr(i, open - i));
            // std::exchange empties the pending literal, so two adjacent tags produce no empty
            // literal piece between them.
            if (!literal.empty()) pieces.push_back({false, std::exchange(literal, {})});
            pieces.push_back({true, std::string(text.substr(open + 2, end - open - 2))});
            i = end + 2;
        } else {
            // Only the "{%" is consumed, so a later "{%" is still found: "{%{%A%}" gives literal
            // "{%" and then tag "A".
            literal.append(text.substr(i, open + 2 - i));
            i = open + 2;
        }
    }
    // Whatever follows the last tag joins the pending literal.
    literal.append(text.substr(std::min(i, text.size())));
    if (!literal.empty()) pieces.push_back({false, std::move(literal)});
    return pieces;
}

std::string_view BodyContent(std::string_view html)
{
    // The search runs on a lowercased copy so "<BODY>" and "</Body>" match.
    const std::string lower = LowerCase(html);
    // A "<body" followed by neither '>' nor whitespace, such as "<bodyx", is skipped and the
    // search goes on.
    size_t open = lower.find("<body");
    while (open != std::string::npos && open + 5 < lower.size() && lower[open + 5] != '>' &&
           !std::isspace(static_cast<unsigned char>(lower[open + 5])))
        open = lower.find("<body", open + 5);
    if (open == std::string::npos) return html;
    const size_t start = lower.find('>', open);
    if (start == std::string::npos) return html;
    // rfind takes the last "</body>". For "<body>x</body>" the '>' is at 5 and close is 7, giving
    // substr(6, 1) == "x".
    const size_t close = lower.rfind("</body>");
    if (close == std::string::npos || close < start) return html.substr(start + 1);
    return html.substr(start + 1, close - start - 1);
}

std::shared_ptr<const TParsedTemplate> TTemplateCache::Get(const std::string& fileName) const
{
    // Empty names, any "..", backslashes and a leading '/' are refused before any path is built.
    if (fileName.empty() || fileName.find("..") != std::string::npos || fileName.find('\\') != std::string::npos ||
        fileName.front() == '/')
        throw std::runtime_error("\"" + fileName + "\" is not a template name");
    const auto now = std::chrono::steady_clock::now();
    {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(fileName);
        // Fast path: checked within the last second, so the cached parse is returned with no stat.
        if (it != entries_.end() && now - it->second.checked < kCheckEvery) return it->second.parsed;
    }
    const auto path = folder_ / fileName;
    std::error_code ec;
    const auto modified = std::filesystem::last_write_time(path, ec);
    // A missing file throws even when an older parse of it is still cached.
    if (ec) throw std::runtime_error("template " + fileName + " not found in " + folder_.string());
    {
        std::lock_guard lock(mutex_);
        const auto it = entries_.find(fileName);
        // The same write time only renews the check stamp and keeps the existing parse.
        if (it != entries_.end() && it->second.modified == modified) {
            it->second.checked = now;
            return it->second.parsed;
        }
    }
    const std::string text = ReadTextFile(path.string());
    auto parsed = std::make_shared<TParsedTemplate>();
    parsed->whole = SplitTemplate(text);
    // Both forms come from one read of the file, so whole and bodyContent always match each other.
    parsed->bodyContent = SplitTemplate(BodyContent(text));
    std::lock_guard lock(mutex_);
    entries_[fileName] = TEntry{modified, parsed, now};
    return parsed;
}

}  // namespace vs
