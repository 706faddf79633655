#pragma once
// Reading of settings files in the INI format:
//
//   ; comment            # comment
//   [SECTION]
//   key = value
//
// Section and key names are compared without regard to ASCII case; blanks around names
// and values are removed; a value is everything after the first "=" (";" inside a value
// is part of it, so scrambled passwords survive), and a value enclosed in a matching
// pair of quotes (" or ') loses them, which lets a value begin or end with blanks.
// The first occurrence of a key wins.
// The file is read once, when the object is made. A missing file behaves as an empty
// one; a file that exists but cannot be read (no permission, a folder) raises
// EInOutError from the constructor. Values are UTF-8 as the file holds them (a leading
// byte-order mark is skipped).

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace vs {

class TIniFile {
public:
    explicit TIniFile(const std::string& fileName);

    const std::string& FileName() const { return FileName_; }

    std::string ReadString(std::string_view section, std::string_view key,
                           const std::string& defaultValue) const;
    // The value read as an integer; the default when it is missing or not an integer.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t defaultValue) const;
    bool SectionExists(std::string_view section) const;
    bool ValueExists(std::string_view section, std::string_view key) const;

private:
    void Parse(std::string_view content);
    static std::string MakeKey(std::string_view section, std::string_view key);

    std::string FileName_;
    std::map<std::string, std::string> Values_;  // "section\nkey" in lower case -> value
    std::set<std::string> Sections_;         // lower case
};

}  // namespace vs
