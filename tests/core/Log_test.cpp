/*
 * Checks GravaLog: each entry is appended to the file named by SetLogFile as one line, made of a
 * date stamp, " - ", the text and CRLF. Identical entries in a row are folded into a single
 * "(repetida N vezes)" line, sized by SetJanelaRepeticoesLog and written by EncerraLog, by
 * SetLogFile and by a thread of the log. A missing folder raises EInOutError. Entries from many
 * threads must stay whole. The fixture gives every test its own temporary folder and log file, and
 * restores the log file and the window afterwards.
 */
#include "core/Log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/rtl/Errors.h"
#include "platform/rtl/Text.h"

namespace vs {
namespace {

namespace fs = std::filesystem;

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "vs-log-XXXXXX").string();
        // mkdtemp writes the name of the folder it created into the buffer of pattern. A null
        // return means no folder exists, and the ASSERT then ends SetUp.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        Folder = pattern;
        Previous = LogFile();
        SetLogFile((Folder / "Vendrasol.log").string());
    }
    void TearDown() override {
        // Resets the repeat window to five seconds, since some tests set it to ten minutes or to
        // one second. It runs before the folder is removed, while the log still points into it.
        SetJanelaRepeticoesLog(std::chrono::seconds(5));
        SetLogFile(Previous);
        fs::remove_all(Folder);
    }
    std::string Content() const {
        // Opened in binary mode so the CRLF endings are read unchanged.
        std::ifstream file(Folder / "Vendrasol.log", std::ios::binary);
        std::ostringstream content;
        content << file.rdbuf();
        return content.str();
    }
    // The entries of the file, each without its CRLF; the file must end with one.
    std::vector<std::string> Lines() const {
        std::string content = Content();
        EXPECT_TRUE(content.ends_with("\r\n"));
        // Drops the final CRLF, so the split does not give an empty last entry.
        content.resize(content.size() - 2);
        return SplitString(content, "\r\n");
    }

    fs::path Folder;
    std::string Previous;
};

// "dd/mm/yyyy hh:mm:ss - " at the start of the line.
bool HasStamp(std::string_view line) {
    // A '0' here matches any digit, and every other character must match exactly. The shape is 22
    // characters long, the offset the concurrency test uses to skip the stamp.
    constexpr std::string_view shape = "00/00/0000 00:00:00 - ";
    if (line.size() < shape.size()) return false;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = line[i] >= '0' && line[i] <= '9';
        // For example, "05/03/2024 14:07:09 - x" passes, while "5/03/2024 ..." fails at index 1,
        // where '/' is not a digit.
        if (shape[i] == '0' ? !digit : line[i] != shape[i]) return false;
    }
    return true;
}

TEST_F(LogTest, FirstEntryCreatesTheFileWithOneLine) {
    GravaLog("Falha de conexão");
    const std::string content = Content();
    EXPECT_TRUE(HasStamp(content)) << content;
    EXPECT_TRUE(content.ends_with(" - Falha de conexão\r\n")) << content;
    // The only CR is the final one, so the stamp and the message add no other line break.
    EXPECT_EQ(content.find('\r'), content.size() - 2);
    // No UTF-8 byte order mark is written at the start of a new file.
    EXPECT_FALSE(content.starts_with("\xEF\xBB\xBF"));
}

TEST_F(LogTest, EntriesFollowInOrderEachWithItsStamp) {
    GravaLog("RetornaAutoIncremento. Mensagem: primeira");
    GravaLog("");
    GravaLog("linha 1\nlinha 2");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    for (const auto& line : lines) EXPECT_TRUE(HasStamp(line)) << line;
    EXPECT_TRUE(lines[0].ends_with(" - RetornaAutoIncremento. Mensagem: primeira"));
    // The date string serves only to measure the 22-character stamp.
    EXPECT_EQ(lines[1].size(), std::string("05/03/2024 14:07:09 - ").size());  // stamp and " - " alone
    EXPECT_TRUE(lines[2].ends_with(" - linha 1\nlinha 2"));  // the caller's own breaks kept
}

TEST_F(LogTest, MissingFolderRaisesAnInOutError) {
    const std::string path = (Folder / "nao-existe" / "Vendrasol.log").string();
    SetLogFile(path);
    try {
        GravaLog("x");
        FAIL() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, ENOENT);
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
    }
    // Logging does not create a missing folder.
    EXPECT_FALSE(fs::exists(Folder / "nao-existe"));
}

TEST_F(LogTest, KeepsNoFileOpenBetweenEntries) {
    GravaLog("x");
    // Lists the descriptors the process has open. The error_code overload keeps a descriptor that
    // cannot be read from throwing.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(entry.path(), error);
        EXPECT_NE(target, Folder / "Vendrasol.log");
    }
}

// The folding itself is tested on its own clock (RepeticoesLog_test); here, that the
// log uses it and never loses a count. The windows are long, so no test waits for one
// but the last, which waits for the log's thread to write a count.
TEST_F(LogTest, RepeatedEntriesAreCountedAndTheCountWrittenBeforeTheNextEntry) {
    SetJanelaRepeticoesLog(std::chrono::minutes(10));
    // The first of the 1000 entries is written and the other 999 are only counted, so the file
    // still has one line.
    for (int i = 0; i < 1000; ++i) GravaLog("Lost connection to server during query");
    EXPECT_EQ(Lines().size(), 1u);
    // A different entry writes the pending count first, so the count line comes before "outra".
    GravaLog("outra");
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(lines[0].ends_with(" - Lost connection to server during query"));
    EXPECT_TRUE(HasStamp(lines[1]) && lines[1].ends_with(" - Lost connection to server during query (repetida 999 vezes)"))
        << lines[1];
    EXPECT_TRUE(lines[2].ends_with(" - outra"));
}

// A count goes to the file it was gathered for: SetLogFile writes one for Vendrasol.log, and
// EncerraLog writes the other for outro.log.
TEST_F(LogTest, OpenCountsGoToTheirFileWhenTheLogMovesAndWhenItEnds) {
    SetJanelaRepeticoesLog(std::chrono::minutes(10));
    GravaLog("x");
    GravaLog("x");
    SetLogFile((Folder / "outro.log").string());
    GravaLog("x");
    GravaLog("x");
    GravaLog("x");
    EncerraLog();
    SetLogFile((Folder / "Vendrasol.log").string());
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(" - x") && lines[1].ends_with(" - x (repetida 1 vez)")) << lines[1];

    // Content always reads Vendrasol.log, so the other file is renamed to that name in order to
    // read it.
    fs::rename(Folder / "outro.log", Folder / "Vendrasol.log");
    lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[0].ends_with(" - x") && lines[1].ends_with(" - x (repetida 2 vezes)")) << lines[1];
}

// An entry that could not be written is not counted as written: the next one fails too.
TEST_F(LogTest, EveryEntryFailsWhileTheFolderIsMissing) {
    SetLogFile((Folder / "nao-existe" / "Vendrasol.log").string());
    EXPECT_THROW(GravaLog("x"), EInOutError);
    // The second call fails too, so the entry that failed was not taken as the start of a run of
    // repeats to be counted silently.
    EXPECT_THROW(GravaLog("x"), EInOutError);
}

TEST_F(LogTest, TheLogsThreadWritesACountWhenItsWindowEnds) {
    SetJanelaRepeticoesLog(std::chrono::seconds(1));
    GravaLog("Query execution was interrupted");
    GravaLog("Query execution was interrupted");
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Polls for up to 30 seconds until the log's thread writes the count line.
    while (Content().find("(repetida") == std::string::npos && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u) << Content();
    EXPECT_TRUE(lines[1].ends_with(" - Query execution was interrupted (repetida 1 vez)")) << lines[1];
}

TEST_F(LogTest, ConcurrentEntriesStayWholeLines) {
    constexpr int threads = 16;
    constexpr int entries = 300;
    const std::string padding(5000, 'x');  // larger than a page: a split write would show
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int e = 0; e < entries; ++e)
                GravaLog("t" + std::to_string(t) + " e" + std::to_string(e) + " " + padding + " fim");
        });
    for (auto& worker : workers) worker.join();

    const auto lines = Lines();
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(threads * entries));
    std::set<std::pair<int, int>> seen;
    std::vector<int> lastOfThread(threads, -1);
    for (const auto& line : lines) {
        int t = -1, e = -1, length = 0;
        // A line is whole when sscanf reads t and e after the stamp and the lengths add up: for
        // "t3 e12", %n gives 6, and 22 + 6 + 5000 + 5 = 5033. The 5 covers the space before the
        // padding and " fim".
        const bool whole = HasStamp(line) && line.ends_with(" " + padding + " fim") &&
                           std::sscanf(line.c_str() + 22, "t%d e%d%n", &t, &e, &length) == 2 &&
                           22 + static_cast<std::size_t>(length) + padding.size() + 5 == line.size();
        ASSERT_TRUE(whole && t >= 0 && t < threads) << line.substr(0, 80);
        seen.emplace(t, e);
        EXPECT_GT(e, lastOfThread[t]);  // each thread's entries keep their order
        lastOfThread[t] = e;
    }
    // No pair is duplicated, and the line count matches the entries written, so none was lost.
    EXPECT_EQ(seen.size(), lines.size());
}

}  // namespace
}  // namespace vs
