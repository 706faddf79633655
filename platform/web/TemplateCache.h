#pragma once
// Page templates, read from the templates folder and split once into literal text
// and {%Name%} tags (a tag name is letters, digits, "_" and "."; anything else after
// "{%" stays text). A file is read again when its modification time changes; the time
// is looked at no more than once a second per file (a stat per draw was a few percent of
// drawing a page).

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vs {

struct TTemplatePiece {
    bool isTag = false;
    std::string text;  // literal text, or the tag's name
};

struct TParsedTemplate {
    std::vector<TTemplatePiece> whole;
    std::vector<TTemplatePiece> bodyContent;  // what lies inside <body>, or the whole text
};

std::vector<TTemplatePiece> SplitTemplate(std::string_view text);
// The text between the end of the <body ...> tag and the last </body>; the whole text
// when there is no body element.
std::string_view BodyContent(std::string_view html);

class TTemplateCache {
public:
    explicit TTemplateCache(std::filesystem::path folder) : folder_(std::move(folder)) {}
    // Throws std::runtime_error when the file is missing or its name leaves the folder.
    std::shared_ptr<const TParsedTemplate> Get(const std::string& fileName) const;

private:
    struct TEntry {
        std::filesystem::file_time_type modified;
        std::shared_ptr<const TParsedTemplate> parsed;
        std::chrono::steady_clock::time_point checked;  // when `modified` was last compared
    };
    static constexpr std::chrono::seconds kCheckEvery{1};

    std::filesystem::path folder_;
    mutable std::mutex mutex_;
    mutable std::unordered_map<std::string, TEntry> entries_;
};

}  // namespace vs
