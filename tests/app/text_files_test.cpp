/*
 * Checks the text-file layer. Files are loaded into Windows-1251 or UTF-8 text with CRLF line
 * ends, and Windows-1251 text is saved as UTF-8 through a file handle or in text mode. The tests
 * also cover the atomic replace, its advance check, and what it leaves when its writer is killed.
 * Loading picks the encoding per file: a UTF-16 or UTF-8 byte order mark first, then valid UTF-8,
 * and otherwise the bytes are taken as Windows-1251 as they stand. Each case runs in its own
 * CScratchFolder.
 */
#include "app/text_files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/atomic_file.h"
#include "app/file_handle.h"
#include "engine/charset.h"
#include "scratch_folder.h"

namespace lze {
namespace {

using test::CScratchFolder;

// "Привет" in Windows-1251 and in UTF-8.
const std::string kHelloCp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string kHelloUtf8 = "Привет";

// fileBytes go on disk as they stand, and expected is the loaded text with every line ended by
// CRLF.
struct LoadRow {
    const char* name;
    std::string fileBytes;
    std::string expected;  // Windows-1251
};

class LoadTextFileTest : public ::testing::TestWithParam<LoadRow> {};

TEST_P(LoadTextFileTest, LinesEndInCrLf) {
    CScratchFolder folder;
    folder.WriteFile("in.txt", GetParam().fileBytes);
    EXPECT_EQ(LoadTextFile(folder.PathOf("in.txt")), GetParam().expected);
}

// Every line, the last one included, ends in CRLF, and an empty file stays empty. A lone CR is not
// a line break. A file of valid UTF-8 is converted, but a single invalid byte makes the whole file
// legacy, kept byte for byte.
INSTANTIATE_TEST_SUITE_P(
    Rows, LoadTextFileTest,
    ::testing::Values(
        LoadRow{"CrLfLines", "a\r\nb\r\n", "a\r\nb\r\n"},
        LoadRow{"LfLines", "a\nb\n", "a\r\nb\r\n"},
        LoadRow{"LastLineWithoutLineEnd", "a\nb", "a\r\nb\r\n"}, LoadRow{"EmptyFile", "", ""},
        LoadRow{"BlankLinesKept", "a\n\n\nb\n", "a\r\n\r\n\r\nb\r\n"},
        LoadRow{"LoneCrStaysInsideTheLine", "a\rb\n", "a\rb\r\n"},
        LoadRow{"Utf8CyrillicBecomesWindows1251", kHelloUtf8 + "\n", kHelloCp1251 + "\r\n"},
        LoadRow{"LegacyWindows1251TakenAsItStands", kHelloCp1251 + "\r\n", kHelloCp1251 + "\r\n"},
        LoadRow{"ByteOrderMarkDropped",
                "\xEF\xBB\xBF"
                "abc\n",
                "abc\r\n"},
        LoadRow{"MixedValidAndInvalidIsLegacy", kHelloUtf8 + "\xFF\n", kHelloUtf8 + "\xFF\r\n"},
        // "Unicode" as Windows editors save it: "Пр\r\nb".
        LoadRow{"Utf16LittleEndianWithItsMark",
                std::string("\xFF\xFE\x1F\x04\x40\x04\r\0\n\0b\0", 12), "\xCF\xF0\r\nb\r\n"},
        LoadRow{"Utf16BigEndianWithItsMark", std::string("\xFE\xFF\x04\x1F\x04\x40\0\n\0b", 10),
                "\xCF\xF0\r\nb\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

// Text shown to be edited keeps what Windows-1251 lacks: an address loaded from a list must
// still lead to its page.
TEST(LoadTextFile, AsUtf8KeepsEveryLetter) {
    // The same loading rules, but the result is UTF-8, so letters missing from Windows-1251
    // survive. Legacy files are converted from Windows-1251.
    const struct {
        const char* name;
        std::string fileBytes;
        std::string expected;  // UTF-8
    } rows[] = {
        {"utf8",
         "http://x.de/\xC3\xBC"
         "ber\n" +
             kHelloUtf8 + "\n",
         "http://x.de/\xC3\xBC"
         "ber\r\n" +
             kHelloUtf8 + "\r\n"},
        {"utf8 with its mark", "\xEF\xBB\xBF\xC3\xBC", "\xC3\xBC\r\n"},
        {"utf16 with its mark", std::string("\xFF\xFE\xFC\0\n\0", 6), "\xC3\xBC\r\n"},
        {"legacy windows-1251", kHelloCp1251 + "\r\n", kHelloUtf8 + "\r\n"},
    };
    for (const auto& row : rows) {
        CScratchFolder folder;
        folder.WriteFile("in.txt", row.fileBytes);
        EXPECT_EQ(LoadTextFileUtf8(folder.PathOf("in.txt")), row.expected) << row.name;
    }
}

TEST(LoadTextFile, UnreadableFileGivesEmptyText) {
    CScratchFolder folder;
    EXPECT_EQ(LoadTextFile(folder.PathOf("missing.txt")), "");
    // A folder or an empty path also gives empty text instead of an error.
    EXPECT_EQ(LoadTextFile(folder.Path()), "") << "a folder";
    EXPECT_EQ(LoadTextFile(""), "");
}

TEST(LoadTextFile, RawKeepsTheBytes) {
    CScratchFolder folder;
    folder.WriteFile("page.html", "<meta charset=utf-8>\n" + kHelloUtf8);
    // Raw loading skips encoding conversion but still normalizes line ends: the UTF-8 letters stay
    // as they are, and the unterminated last line gains CRLF.
    EXPECT_EQ(LoadTextFileRaw(folder.PathOf("page.html")),
              "<meta charset=utf-8>\r\n" + kHelloUtf8 + "\r\n");
}

// text is Windows-1251, and fileBytes is what must be on disk after the save.
struct SaveRow {
    const char* name;
    std::string text;  // Windows-1251
    bool useFileHandle;
    std::string fileBytes;
};

class SaveTextFileTest : public ::testing::TestWithParam<SaveRow> {};

TEST_P(SaveTextFileTest, WritesTheWholeFile) {
    CScratchFolder folder;
    // The old content is longer than every new text, so each expected result also shows that the
    // file was truncated.
    folder.WriteFile("out.txt", "old content that is longer than the new one");
    ASSERT_TRUE(SaveTextFile(folder.PathOf("out.txt"), GetParam().text, GetParam().useFileHandle));
    EXPECT_EQ(folder.ReadFile("out.txt"), GetParam().fileBytes);
}

// With a file handle, line ends are written as given. In text mode every LF becomes CRLF, even one
// already after a CR, so "a\r\n" is written as "a\r\r\n". In both modes Windows-1251 letters are
// written as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Rows, SaveTextFileTest,
    ::testing::Values(
        SaveRow{"HandleKeepsLineEnds", "a\r\nb\nc", true, "a\r\nb\nc"},
        SaveRow{"TextModeWritesLfAsCrLf", "a\nb\n", false, "a\r\nb\r\n"},
        SaveRow{"TextModeTurnsEveryLf", "a\r\n", false, "a\r\r\n"},
        SaveRow{"EmptyTextEmptiesTheFile", "", true, ""},
        SaveRow{"CyrillicWrittenAsUtf8", kHelloCp1251 + "\r\n", true, kHelloUtf8 + "\r\n"},
        SaveRow{"CyrillicInTextMode", kHelloCp1251 + "\n", false, kHelloUtf8 + "\r\n"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SaveTextFile, CyrillicRoundTrip) {
    CScratchFolder folder;
    const std::string text = kHelloCp1251 + " \xEC\xE8\xF0\r\nascii\r\n";  // "Привет мир"
    ASSERT_TRUE(SaveTextFile(folder.PathOf("words.txt"), text, true));
    EXPECT_TRUE(IsValidUtf8(folder.ReadFile("words.txt")));
    // Saving then loading gives back the same Windows-1251 text.
    EXPECT_EQ(LoadTextFile(folder.PathOf("words.txt")), text);
}

TEST(SaveTextFile, FailureReturnsFalseAndLeavesNoTemporaryFile) {
    CScratchFolder folder;
    std::filesystem::create_directory(folder.PathOf("target"));
    EXPECT_FALSE(SaveTextFile(folder.PathOf("target"), "x", true)) << "a folder in the way";
    EXPECT_FALSE(SaveTextFile(folder.PathOf("no/such/file.txt"), "x", true));
    EXPECT_FALSE(SaveTextFile("", "x", false));
    // Only the folder made above remains, and it stays empty, so a failed save leaves no temporary
    // file beside the target or inside it.
    EXPECT_EQ(folder.List(), std::vector<std::string>{"target"});
    EXPECT_TRUE(folder.List("target").empty());
}

TEST(WriteFileAtomically, ReplacesAndLeavesOnlyTheTarget) {
    CScratchFolder folder;
    folder.WriteFile("list.txt", "old");
    for (int i = 0; i < 3; ++i) {
        WriteFileAtomically(folder.PathOf("list.txt"), "new " + std::to_string(i));
    }
    EXPECT_EQ(folder.ReadFile("list.txt"), "new 2");
    // Only the target remains after three replacements, so no temporary file is left.
    EXPECT_EQ(folder.List(), std::vector<std::string>{"list.txt"});
}

TEST(WriteFileAtomically, KeepsPermissionsAndLinks) {
    CScratchFolder folder;
    folder.WriteFile("real.txt", "old");
    ASSERT_EQ(::chmod(folder.PathOf("real.txt").c_str(), 0640), 0);
    std::filesystem::create_symlink(folder.PathOf("real.txt"), folder.PathOf("link.txt"));

    // Writing through the link replaces the file it points at, leaves the link in place, and keeps
    // the target's mode.
    WriteFileAtomically(folder.PathOf("link.txt"), "new");

    EXPECT_TRUE(std::filesystem::is_symlink(folder.PathOf("link.txt")));
    EXPECT_EQ(folder.ReadFile("real.txt"), "new");
    struct stat info {};
    ASSERT_EQ(::stat(folder.PathOf("real.txt").c_str(), &info), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file type.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"link.txt", "real.txt"}));
}

TEST(WriteFileAtomically, FailureThrowsTheFileLayerText) {
    CScratchFolder folder;
    const std::string path = folder.PathOf("no/such/file.txt");
    try {
        WriteFileAtomically(path, "x");
        FAIL() << "nothing thrown";
    } catch (const CFileError& error) {
        // The message is a fixed prefix followed by the path.
        EXPECT_EQ(std::string(error.what()), "Can't open file " + path);
    }
}

// Asked before a long piece of work: the same answer as the write at its end, and no trace.
TEST(CheckFileCanBeReplaced, AnswersAsTheWriteWouldAndLeavesNothing) {
    CScratchFolder folder;
    folder.WriteFile("old.txt", "old");
    std::filesystem::create_directory(folder.PathOf("sub"));
    struct Row {
        const char* name;
        std::string path;
        bool fails;
    };
    const Row rows[] = {
        {"ExistingFile", folder.PathOf("old.txt"), false},
        {"NewFileInAFolder", folder.PathOf("sub/new.txt"), false},
        {"MissingFolder", folder.PathOf("no/such/file.txt"), true},
        {"AFolderInTheWay", folder.PathOf("sub"), true},
        {"Empty", "", true},
    };
    for (const Row& row : rows) {
        bool threw = false;
        try {
            // The check must throw CFileError exactly when a real write to the same path would.
            CheckFileCanBeReplaced(row.path);
        } catch (const CFileError&) {
            threw = true;
        }
        EXPECT_EQ(threw, row.fails) << row.name;
        EXPECT_EQ(threw,
                  [&] {
                      try {
                          WriteFileAtomically(row.path, "x");
                          // A successful write creates or replaces the file, so it is removed
                          // here, and old.txt is written again after each row, to keep the listing
                          // below unchanged.
                          std::filesystem::remove(row.path);
                          return false;
                      } catch (const CFileError&) {
                          return true;
                      }
                  }())
            << row.name << ": the write answers otherwise";
        folder.WriteFile("old.txt", "old");
    }
    // Neither the checks nor the writes leave anything behind.
    EXPECT_EQ(folder.List(), (std::vector<std::string>{"old.txt", "sub"}));
    EXPECT_TRUE(folder.List("sub").empty());
}

// A writer killed at any moment leaves the old or the new content, never a mix or a cut.
TEST(WriteFileAtomically, KilledWriterLeavesOldOrNewContent) {
    CScratchFolder folder;
    // Each content is 1 << 20 = 1048576 copies of one letter, so any mix or cut-off file differs
    // from both.
    const std::string oldContent(1 << 20, 'o');
    const std::string newContent(1 << 20, 'n');
    const std::string path = folder.PathOf("list.txt");
    // The delays vary the moment the kill lands, from at once up to 15 ms into the child's loop.
    for (int delayMs : {0, 1, 3, 7, 15}) {
        WriteFileAtomically(path, oldContent);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child alternates new and old content forever. Only SIGKILL ends it, so it never
        // returns into the test framework.
        if (child == 0) {
            for (;;) {
                WriteFileAtomically(path, newContent);
                WriteFileAtomically(path, oldContent);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string content = folder.ReadFile("list.txt");
        // Wherever the kill landed, the file must equal one whole content.
        EXPECT_TRUE(content == oldContent || content == newContent)
            << "after " << delayMs << " ms: " << content.size() << " bytes";
    }
}

}  // namespace
}  // namespace lze
