/*
 * Reads a settings file once into two lookup tables. The constructor reads the whole file, drops a
 * byte-order mark and parses it line by line. Values go into a map keyed by a lower-cased
 * "section\nkey", and section names into a lower-cased set. Every lookup goes through the same key
 * building, so it matches however the caller cases or pads the names.
 */
#include "platform/rtl/IniFile.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Numbers.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

// The whole file, or nothing when it does not exist; any other failure raises.
std::string ReadWholeFile(const std::string& fileName) {
    struct stat info {};
    if (stat(fileName.c_str(), &info) != 0) {
        // A path that does not exist, or that runs through something that is not a folder, reads
        // as an empty file; any other stat failure raises.
        if (errno == ENOENT || errno == ENOTDIR) return {};
        throw MakeInOutError(fileName, errno);
    }
    if (S_ISDIR(info.st_mode)) throw MakeInOutError(fileName, EISDIR);
    // Cleared so that a failed open that leaves errno untouched is reported as EIO rather than as
    // a stale number.
    errno = 0;
    std::ifstream file(fileName, std::ios::binary);
    if (!file) throw MakeInOutError(fileName, errno != 0 ? errno : EIO);
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) throw MakeInOutError(fileName, EIO);
    return content.str();
}

// Blanks and tabs only: a value keeps its other characters.
std::string_view StripBlanks(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// A value enclosed in a matching pair of quotes loses them, so that a value may begin
// or end with blanks ("  x " gives two blanks, x and a blank).
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

TIniFile::TIniFile(const std::string& fileName) : FileName_(fileName) {
    std::string content = ReadWholeFile(fileName);
    std::string_view view(content);
    if (view.starts_with("\xEF\xBB\xBF")) view.remove_prefix(3);
    Parse(view);
}

// The newline cannot occur inside a name, because lines are split at it. So " Db " and "Host "
// give "db\nhost" with no clash between sections.
std::string TIniFile::MakeKey(std::string_view section, std::string_view key) {
    return LowerCase(StripBlanks(section)) + '\n' + LowerCase(StripBlanks(key));
}

void TIniFile::Parse(std::string_view content) {
    std::string section;
    for (const std::string& rawLine : SplitString(content, "\n")) {
        // StripBlanks also drops a trailing carriage return, so files with CRLF line ends parse
        // the same as LF files.
        const std::string_view line = StripBlanks(rawLine);
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const auto close = line.find(']');
            // The name lies between '[' and the first ']', or runs to the line end when there is
            // none: "[Db] x" gives "Db". The keys that follow belong to this section until the
            // next header.
            section = std::string(line.substr(1, close == std::string_view::npos ? line.npos : close - 1));
            Sections_.insert(LowerCase(StripBlanks(section)));
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string key = MakeKey(section, line.substr(0, equals));
        // try_emplace keeps the first value of a repeated key. The value is stripped before
        // unquoting, so blanks inside the quotes survive.
        Values_.try_emplace(key, Unquote(StripBlanks(line.substr(equals + 1))));
    }
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 const std::string& defaultValue) const {
    const auto found = Values_.find(MakeKey(section, key));
    return found == Values_.end() ? defaultValue : found->second;
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t defaultValue) const {
    const auto found = Values_.find(MakeKey(section, key));
    // A value that is present but not an integer, such as "12a", also yields the default.
    return found == Values_.end() ? defaultValue : StrToIntDef(found->second, defaultValue);
}

bool TIniFile::SectionExists(std::string_view section) const {
    return Sections_.contains(LowerCase(StripBlanks(section)));
}

bool TIniFile::ValueExists(std::string_view section, std::string_view key) const {
    return Values_.contains(MakeKey(section, key));
}

}  // namespace vs
