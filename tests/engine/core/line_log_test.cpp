// The report log: held to its bound across two files, and never a torn line in the middle.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>

#include "engine/platform/Files.h"
#include "support/TempDir.h"

using eng::platform::LineLog;
using eng::platform::ReadLineLog;
namespace fs = std::filesystem;

namespace {

// Same length for numbers with the same digit count: 60 fixed bytes plus the digits, so Line(0) is
// 61 and Line(499) is 63.
std::string Line(int i) { return "{\"report\":" + std::to_string(i) + ",\"pad\":\"" + std::string(40, 'x') + "\"}"; }

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that can't be opened reads as an empty string, so the byte comparisons below also
    // fail when no file was written.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(LineLog, KeepsToTwoFilesOfItsBoundWithTheLatestLinesInOrder) {
    testing_support::TempDir dir;
    fs::path file = dir.path() / "analytics.jsonl";
    const uint64_t bound = 1000;
    const size_t lineBytes = Line(0).size() + 1;
    {
        LineLog log(file, bound);
        EXPECT_FALSE(fs::exists(file)) << "nothing written, no file";
        for (int i = 0; i < 500; ++i) ASSERT_TRUE(log.Append(Line(i)));
    }
    EXPECT_LE(fs::file_size(file), bound);
    EXPECT_LE(fs::file_size(LineLog::Older(file)), bound);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadLineLog(file, lines));
    // 1000 / 62 gives 16. The latest lines take 64 bytes with their newline, so one file holds
    // only 15 of them: the older file has to be read too.
    ASSERT_GE(lines.size(), bound / lineBytes) << "at least a file's worth is kept";
    // With 20 lines kept, the first must be number 480 and the last 499, so a line lost or swapped
    // between the two files shows up.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], Line(static_cast<int>(500 - lines.size() + i)));
    // A later run goes on where this one stopped.
    LineLog again(file, bound);
    ASSERT_TRUE(again.Append(Line(500)));
    ASSERT_TRUE(ReadLineLog(file, lines));
    EXPECT_EQ(lines.back(), Line(500));
}

TEST(LineLog, ATornLastLineIsSkippedByReadersAndCutOffBeforeTheNextLine) {
    testing_support::TempDir dir;
    fs::path file = dir.path() / "analytics.jsonl";
    // The temporary stream closes at the end of this statement, so its bytes are in the file
    // before the read.
    std::ofstream(file, std::ios::binary) << Line(1) << '\n' << Line(2) << '\n' << Line(3).substr(0, 20);
    std::vector<std::string> lines;
    ASSERT_TRUE(ReadLineLog(file, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{Line(1), Line(2)}));
    {
        LineLog log(file, 1u << 20);
        ASSERT_TRUE(log.Append(Line(4)));
    }
    EXPECT_EQ(Slurp(file), Line(1) + "\n" + Line(2) + "\n" + Line(4) + "\n");
    // A file that is one torn line and nothing else.
    std::ofstream(file, std::ios::binary) << std::string(9000, 'y');
    {
        LineLog log(file, 1u << 20);
        ASSERT_TRUE(log.Append(Line(5)));
    }
    // Nothing in the 9000 bytes ends a line, so the cut goes back to the start of the file.
    EXPECT_EQ(Slurp(file), Line(5) + "\n");
}

TEST(LineLog, ALineTheDiskHasNoRoomForIsTakenBack) {
    // A file size limit stands in for a full disk: the write that crosses it is cut short.
    testing_support::TempDir dir;
    fs::path file = dir.path() / "analytics.jsonl";
    {
        LineLog log(file, 1u << 20);
        ASSERT_TRUE(log.Append(Line(1)));
    }
    // The file is 62 bytes long, so the limit is 92: the next line also needs 62, and only 30 of
    // them fit.
    const uint64_t full = fs::file_size(file) + 30;
    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    struct rlimit limit = old;
    // Only the soft limit drops. The hard limit stays, which lets the process raise the soft one
    // again afterwards.
    limit.rlim_cur = full;
    // By default this signal ends the process; ignored, the write fails with an error instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    bool wrote;
    std::string why;
    {
        LineLog log(file, 1u << 20);
        wrote = log.Append(Line(2), &why);
    }
    // Limit and handler go back before the checks, since both hold for the whole process.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Slurp(file), Line(1) + "\n") << "no half line left behind";
}

}  // namespace
