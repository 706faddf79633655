/*
 * Checks TIniFile against files written into a fresh temporary folder per test: missing files,
 * sections and keys yield the caller's default, values are read with comments, blanks, quotes and
 * case handled, and a file that exists but cannot be read raises EInOutError. SetUp makes the
 * folder with mkdtemp, Write puts a file into it, and TearDown gives permissions back before
 * removing the folder.
 */
#include "platform/rtl/IniFile.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/rtl/Errors.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vs-ini-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in the pattern's own buffer, so after success pattern holds
        // the folder's real name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
    }
    void TearDown() override {
        // Permissions are restored first because a test may strip them from a file, which could
        // stop remove_all.
        fs::permissions(Folder, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(Folder);
    }
    std::string Write(const std::string& content, const std::string& name = "config.ini") {
        const fs::path path = Folder / name;
        std::ofstream(path, std::ios::binary) << content;
        return path.string();
    }

    fs::path Folder;
};

TEST_F(IniFileTest, MissingFileSectionOrKeyGivesTheDefault) {
    const TIniFile missing((Folder / "config.ini").string());
    EXPECT_EQ(missing.ReadString("LOCAL", "host", "localhost"), "localhost");
    EXPECT_EQ(missing.ReadInteger("LOCAL", "port", 3306), 3306);

    const TIniFile ini(Write("[LOCAL]\nhost=db\n"));
    EXPECT_EQ(ini.ReadString("LOCAL", "user", "root"), "root");
    EXPECT_EQ(ini.ReadString("OUTRA", "host", "x"), "x");
    // A path under a folder that does not exist also gives the default instead of raising.
    EXPECT_EQ(TIniFile((Folder / "no-folder" / "config.ini").string()).ReadString("LOCAL", "host", "d"), "d");
}

TEST_F(IniFileTest, ReadsValuesAsWritten) {
    // Starts with a UTF-8 byte order mark and uses CRLF line ends; the section is written in lower
    // case but read as LOCAL.
    const TIniFile ini(Write("\xEF\xBB\xBF; settings\r\n"
                             "# other comment\r\n"
                             "[local]\r\n"
                             "  Host =  db.example  \r\n"
                             "password=a ;b=c#d\r\n"
                             "port=3307\r\n"
                             "user=\r\n"
                             "database=Ação\r\n"
                             "port=9999\r\n"
                             "quoted=\" 1!a \"\r\n"
                             "half=\"abc\r\n"
                             "single=' x'\r\n"
                             "[SERVIDOR]\n"
                             "porta = abc\n"));
    // Blanks around the key and the value are trimmed.
    EXPECT_EQ(ini.ReadString("LOCAL", "host", ""), "db.example");
    EXPECT_EQ(ini.ReadString("LOCAL", "password", ""), "a ;b=c#d");  // scrambled texts hold ; and =
    EXPECT_EQ(ini.ReadInteger("LOCAL", "port", 3306), 3307);         // first occurrence wins
    EXPECT_EQ(ini.ReadString("LOCAL", "user", "root"), "");          // present but empty
    EXPECT_EQ(ini.ReadString("LOCAL", "database", ""), "Ação");
    EXPECT_EQ(ini.ReadInteger("SERVIDOR", "porta", 8888), 8888);     // not a number
    EXPECT_EQ(ini.ReadString("LOCAL", "quoted", ""), " 1!a ");       // quotes keep the blanks
    EXPECT_EQ(ini.ReadString("LOCAL", "single", ""), " x");
    EXPECT_EQ(ini.ReadString("LOCAL", "half", ""), "\"abc");          // no matching pair
    // Section and key names match regardless of case.
    EXPECT_TRUE(ini.SectionExists("Servidor"));
    EXPECT_TRUE(ini.ValueExists("LOCAL", "USER"));
    EXPECT_FALSE(ini.ValueExists("LOCAL", "nada"));
}

TEST_F(IniFileTest, AFileThatCannotBeReadRaises) {
    fs::create_directory(Folder / "config.ini");
    // A folder in place of the file raises, while a file that is merely absent does not.
    EXPECT_THROW(TIniFile((Folder / "config.ini").string()), EInOutError);

    // root ignores file permissions, so the locked-file check cannot fail for it.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    const std::string path = Write("[LOCAL]\nhost=db\n", "locked.ini");
    fs::permissions(path, fs::perms::none);
    try {
        TIniFile ini(path);
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        // The error carries errno EACCES and names the file in its message.
        EXPECT_EQ(error.ErrorCode, EACCES);
        EXPECT_NE(std::string(error.what()).find("locked.ini"), std::string::npos);
    }
}

}  // namespace
}  // namespace vs
