/*
 * Checks the autosave record text and CAutosaveFile. AutosaveRecord builds one record from a URL,
 * a rank text and keywords, optionally filtered by check flags. CAutosaveFile appends records to
 * one path as UTF-8 and reports each append as Written, Failed or FailedReported. The file tests
 * use a fresh folder from CTempFolderTest. The file-size limit tests run in a forked child, so the
 * limit and any signal it causes stay out of the test process.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "pipeline/autosave.h"
#include "temp_folder_test.h"

namespace lze {
namespace {

// A null checks pointer writes every keyword; otherwise only keywords whose flag is true are
// written. record holds the exact expected bytes.
struct RecordRow {
    const char* name;
    bool recordUrl;
    StringList keywords;
    std::optional<std::vector<bool>> checks;
    std::string record;
};

class AutosaveRecordTest : public ::testing::TestWithParam<RecordRow> {};

TEST_P(AutosaveRecordTest, HasTheSpecifiedBytes) {
    const RecordRow& row = GetParam();
    EXPECT_EQ(AutosaveRecord(row.recordUrl, "http://s.com/p", "4", row.keywords,
                             row.checks ? &*row.checks : nullptr),
              row.record);
}

// The header line "[ url PageRank:rank ]", with CRLFs around it, appears only when recordUrl is
// true. Each written keyword ends in CRLF. A keyword beyond the end of the flags counts as
// unchecked.
INSTANTIATE_TEST_SUITE_P(
    Rows, AutosaveRecordTest,
    ::testing::Values(
        RecordRow{"FetchedPageWithUrlHeader",
                  true,
                  {"a", "b"},
                  std::nullopt,
                  "\r\n[ http://s.com/p PageRank:4 ]\r\n\r\na\r\nb\r\n"},
        RecordRow{"WithoutHeaderOnlyKeywordLines", false, {"a", "b"}, std::nullopt, "a\r\nb\r\n"},
        RecordRow{"InteractivePageWritesCheckedKeywords",
                  false,
                  {"a", "b", "c"},
                  std::vector<bool>{false, true, true},
                  "b\r\nc\r\n"},
        RecordRow{"InteractivePageWithNothingCheckedWritesOnlyTheHeader",
                  true,
                  {"a", "b"},
                  std::vector<bool>{false, false},
                  "\r\n[ http://s.com/p PageRank:4 ]\r\n\r\n"},
        RecordRow{"MissingCheckFlagsCountAsUnchecked",
                  false,
                  {"a", "b"},
                  std::vector<bool>{true},
                  "a\r\n"},
        RecordRow{"NoKeywordsNoHeaderIsEmpty", false, {}, std::nullopt, ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(AutosaveRecordRank, RankTextFollowsWithoutASpace) {
    EXPECT_EQ(AutosaveRecord(true, "u", "", {}, nullptr), "\r\n[ u PageRank: ]\r\n\r\n");
}

using AutosaveFileFixture = test::CTempFolderTest;

// The existing "kept" line survives, so the file is opened for appending; bytes above 0x7F in a
// record are written as UTF-8.
TEST_F(AutosaveFileFixture, AppendsUtf8RecordsAndNeverTruncates) {
    const auto path = dir / "autosave.txt";
    std::ofstream(path, std::ios::binary) << "kept\r\n";
    CAutosaveFile file(path.string());
    EXPECT_EQ(file.Append("a\r\n").status, EAutosaveStatus::Written);
    EXPECT_EQ(file.Append("\xEA\xEE\xF2\r\n").status, EAutosaveStatus::Written);
    EXPECT_EQ(Read(path), "kept\r\na\r\n\xD0\xBA\xD0\xBE\xD1\x82\r\n");
}

// Even an empty append opens the file, so it exists afterwards with size 0.
TEST_F(AutosaveFileFixture, AnEmptyRecordStillCreatesTheFile) {
    const auto path = dir / "new.txt";
    CAutosaveFile file(path.string());
    EXPECT_EQ(file.Append("").status, EAutosaveStatus::Written);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

// The folder does not exist yet, so appends fail. Only the first failure in a row is Failed; the
// failures after it are FailedReported until an append succeeds.
TEST_F(AutosaveFileFixture, AFailingFileIsReportedOnceUntilItWorksAgain) {
    const auto folder = dir / "later";
    const auto path = folder / "autosave.txt";
    CAutosaveFile file(path.string());

    const CAutosaveResult first = file.Append("a\r\n");
    EXPECT_EQ(first.status, EAutosaveStatus::Failed);
    EXPECT_NE(first.message.find("Can't open file " + path.string()), std::string::npos)
        << first.message;
    EXPECT_EQ(file.Append("b\r\n").status, EAutosaveStatus::FailedReported);
    EXPECT_EQ(file.Append("c\r\n").status, EAutosaveStatus::FailedReported);

    std::filesystem::create_directories(folder);
    EXPECT_EQ(file.Append("d\r\n").status, EAutosaveStatus::Written);
    EXPECT_EQ(Read(path), "d\r\n") << "records of the failing time are lost, not queued";

    std::filesystem::remove_all(folder);
    EXPECT_EQ(file.Append("e\r\n").status, EAutosaveStatus::Failed)
        << "a new failure after a success is news again";
}

TEST_F(AutosaveFileFixture, AnEmptyPathFailsWithTheFileLayerText) {
    CAutosaveFile file("");
    const CAutosaveResult result = file.Append("a\r\n");
    EXPECT_EQ(result.status, EAutosaveStatus::Failed);
    EXPECT_EQ(result.message, "Empty file path");
}

// Writers on several threads and through several file objects (as the window and a run
// would) never interleave or tear their records.
TEST_F(AutosaveFileFixture, ConcurrentRecordsStayWhole) {
    const auto path = dir / "shared.txt";
    constexpr int kWriters = 4;
    constexpr int kRecords = 100;
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&path, w] {
            // Each thread opens its own CAutosaveFile on the same path, so whole records cannot
            // depend on a lock inside one object.
            CAutosaveFile file(path.string());
            // Large records: far above any single buffered write of a stream.
            const std::string body(20000, static_cast<char>('a' + w));
            for (int r = 0; r < kRecords; ++r) {
                file.Append("<" + body + ">\r\n");
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    const std::string content = Read(path);
    // Each record is 1 + 20000 + 3 = 20004 bytes, so 4 × 100 records make 8,001,600 bytes; a lost
    // or duplicated write shows up here first.
    ASSERT_EQ(content.size(), static_cast<std::size_t>(kWriters * kRecords * 20004));
    // Walks the file record by record. Each record must be '<', then 20000 copies of one writer's
    // letter, then '>' and CRLF; a torn record puts another letter or a bracket inside the run.
    for (std::size_t at = 0; at < content.size(); at += 20004) {
        ASSERT_EQ(content[at], '<');
        const char letter = content[at + 1];
        ASSERT_EQ(content.find_first_not_of(letter, at + 1), at + 20001) << "torn at " << at;
        ASSERT_EQ(content.compare(at + 20001, 3, ">\r\n"), 0);
    }
}

// With a file-size limit (ulimit -f) a record that does not fit was once left half written,
// the next record glued to it, and the append after that killed the process (SIGXFSZ).
TEST_F(AutosaveFileFixture, AShortWriteIsCutBackAndStopsAutosave) {
    const auto path = dir / "limited.txt";
    const std::string first(60, 'a');
    // The limit is set in a child so it never affects the test process. The statuses come back
    // through the exit code.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Only async-signal-safe habits here: statuses become the exit code.
        const rlimit limit{100, 100};
        // 100 bytes: the first 60-byte record fits, and the second would reach 120, so it is cut
        // short at the limit.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(99);
        }
        CAutosaveFile file(path.string());
        const auto code = [](const CAutosaveResult& result) {
            return static_cast<int>(result.status);
        };
        const int a = code(file.Append(first));                 // fits
        const int b = code(file.Append(std::string(60, 'b')));  // cut short
        const int c = code(file.Append(std::string(10, 'c')));  // would fit, but stopped
        ::_exit(a * 16 + b * 4 + c);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Death by SIGXFSZ shows up here as a child that did not exit.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    // 99 is the child's exit code for a failed setrlimit.
    if (WEXITSTATUS(status) == 99) {
        GTEST_SKIP() << "cannot set a file-size limit here";
    }
    const auto s = [](EAutosaveStatus e) { return static_cast<int>(e); };
    // Decodes with the child's packing, a * 16 + b * 4 + c, which holds while each status is below
    // 4. The expected statuses are Written, then Failed for the cut record, then FailedReported,
    // because autosave has stopped even though 10 bytes would fit.
    EXPECT_EQ(WEXITSTATUS(status), s(EAutosaveStatus::Written) * 16 +
                                       s(EAutosaveStatus::Failed) * 4 +
                                       s(EAutosaveStatus::FailedReported));
    // The cut record has been removed, leaving exactly the 60 bytes of the first record.
    EXPECT_EQ(Read(path), first) << "the file ends after the last whole record";
}

TEST_F(AutosaveFileFixture, AShortWriteIsReportedWithWhatHappened) {
    const auto path = dir / "limited.txt";
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        // With a 10-byte limit, the 30-byte record cannot fit, so the first append already fails.
        // The child writes the message into the pipe.
        const rlimit limit{10, 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        CAutosaveFile file(path.string());
        const std::string message = file.Append(std::string(30, 'x')).message;
        [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string message;
    char buffer[256];
    ssize_t n;
    // read returns 0 once the child has exited, because the parent closed its own write end first;
    // otherwise the loop would never end.
    while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) {
        message.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // The message must name the path, the system's error text for the size limit, and the fact
    // that autosave stopped.
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find("File too large"), std::string::npos) << message;
    EXPECT_NE(message.find("autosave stopped"), std::string::npos) << message;
    // The partly written bytes are removed, so the file is empty.
    EXPECT_EQ(Read(path), "");
}

}  // namespace
}  // namespace lze
