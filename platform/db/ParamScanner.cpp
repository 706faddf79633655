#include "platform/db/ParamScanner.h"

namespace vs {
namespace {

bool IsNameChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// Walks the text once, copying it to the output and cutting out the parameter names.
class Scanner {
public:
    explicit Scanner(std::string_view sql) : sql_(sql) {}

    TParsedSql Run() {
        while (pos_ < sql_.size()) Step();
        return std::move(result_);
    }

private:
    void Step() {
        const char c = sql_[pos_];
        if (c == '\'' || c == '"' || c == '`') return CopyQuoted(c);
        if (c == '#') return CopyUntilLineEnd();
        if (c == '-' && Next(1) == '-' && (pos_ + 2 == sql_.size() || IsBlank(Next(2)))) return CopyUntilLineEnd();
        if (c == '/' && Next(1) == '*') return CopyBlockComment();
        if (c == ':') return Colon();
        Copy(1);
    }

    char Next(std::size_t offset) const {
        return pos_ + offset < sql_.size() ? sql_[pos_ + offset] : '\0';
    }

    void Copy(std::size_t count) {
        result_.Text.append(sql_.substr(pos_, count));
        pos_ += count;
    }

    // A quoted text ends at the next unescaped quote of its kind; a doubled quote reads
    // as two quoted texts side by side, which comes to the same. Backslash escapes hold
    // in '...' and "..." (the server's default), not in identifiers.
    void CopyQuoted(char quote) {
        std::size_t end = pos_ + 1;
        while (end < sql_.size() && sql_[end] != quote) {
            if (sql_[end] == '\\' && quote != '`') ++end;
            ++end;
        }
        Copy(end < sql_.size() ? end - pos_ + 1 : sql_.size() - pos_);
    }

    void CopyUntilLineEnd() {
        const auto end = sql_.find('\n', pos_);
        Copy(end == std::string_view::npos ? sql_.size() - pos_ : end - pos_);
    }

    void CopyBlockComment() {
        const auto end = sql_.find("*/", pos_ + 2);
        Copy(end == std::string_view::npos ? sql_.size() - pos_ : end + 2 - pos_);
    }

    void Colon() {
        if (Next(1) == ':') {
            result_.Text += ':';
            pos_ += 2;
            return;
        }
        std::size_t end = pos_ + 1;
        while (end < sql_.size() && IsNameChar(sql_[end])) ++end;
        if (end == pos_ + 1) return Copy(1);
        result_.Names.emplace_back(sql_.substr(pos_ + 1, end - pos_ - 1));
        result_.Text += '?';
        pos_ = end;
    }

    std::string_view sql_;
    std::size_t pos_ = 0;
    TParsedSql result_;
};

}  // namespace

TParsedSql ParseNamedParams(std::string_view sql) {
    return Scanner(sql).Run();
}

}  // namespace vs
