/*
 * Tests the file handle's behaviour and the exact error texts it throws. Each test gets a fresh
 * scratch folder holding existing.txt with "abc", plus a path for a file that is never created.
 * Operations are run through ThrownText, so a test compares the exact message of a CFileError.
 */
#include "app/file_handle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "scratch_folder.h"

namespace lze {
namespace {

using test::CScratchFolder;

class FileHandleTest : public ::testing::Test {
  protected:
    // folder must be declared before existing and missing, because members are initialised in
    // declaration order and both paths are built from it.
    CScratchFolder folder;
    std::string existing = folder.PathOf("existing.txt");
    std::string missing = folder.PathOf("missing.txt");

    void SetUp() override { folder.WriteFile("existing.txt", "abc"); }
};

// Only CFileError is caught; any other exception escapes and fails the test, and a call that
// throws nothing gives the sentinel text.
std::string ThrownText(const std::function<void()>& action) {
    try {
        action();
    } catch (const CFileError& error) {
        return error.what();
    }
    return "(nothing thrown)";
}

TEST_F(FileHandleTest, EmptyPathIsRefused) {
    EXPECT_EQ(ThrownText([] { CFileHandle file(""); }), "Empty file path");
}

// Every operation on a closed file names its failure; the texts are shown to users as they
// stand, misspellings included.
TEST_F(FileHandleTest, ClosedFileFailureTexts) {
    struct Row {
        const char* what;
        std::function<void(CFileHandle&)> action;
        std::string text;
    };
    const std::vector<Row> rows = {
        {"Close", [](CFileHandle& f) { f.Close(); }, "Attempt to close closed file"},
        {"GetSize", [](CFileHandle& f) { f.GetSize(); }, "Attempt to get size of closed file"},
        {"Seek", [](CFileHandle& f) { f.Seek(0); }, "Attempt to seek closed file " + existing},
        {"WriteByte", [](CFileHandle& f) { f.WriteByte('x'); }, "Attemt to write closed file"},
        {"WriteString", [](CFileHandle& f) { f.WriteString("xy"); }, "Attemt to write closed file"},
        {"WriteString of nothing", [](CFileHandle& f) { f.WriteString(""); },
         "Attemt to write closed file"},
        {"ReadAll", [](CFileHandle& f) { f.ReadAll(); }, "Attemt to read closed file"},
        {"ReadAllAsString", [](CFileHandle& f) { f.ReadAllAsString(); },
         "Attemt to read closed file"},
    };
    for (const Row& row : rows) {
        // Each row is tried first on a handle that was never opened, then on one that was opened
        // and closed again.
        CFileHandle file(existing);
        EXPECT_EQ(ThrownText([&] { row.action(file); }), row.text) << row.what;
        // A file that was opened and closed again is closed just the same.
        file.OpenRead();
        file.Close();
        EXPECT_EQ(ThrownText([&] { row.action(file); }), row.text) << row.what << " after Close";
    }
}

TEST_F(FileHandleTest, OpenFailureTexts) {
    struct Row {
        const char* what;
        std::function<void(CFileHandle&)> open;
    };
    const std::vector<Row> opens = {
        {"OpenRead", [](CFileHandle& f) { f.OpenRead(); }},
        {"OpenWrite", [](CFileHandle& f) { f.OpenWrite(); }},
        {"OpenAppend", [](CFileHandle& f) { f.OpenAppend(); }},
    };
    const std::string noFolder = folder.PathOf("no/such/folder.txt");
    const std::string aFolder = folder.Path() + "config";
    // A folder at the file path has to fail to open with the same text as a path under a missing
    // folder.
    std::filesystem::create_directory(aFolder);
    for (const Row& row : opens) {
        CFileHandle busy(existing);
        busy.OpenRead();
        // A second open on an open handle is refused, and the earlier open must survive the
        // refusal.
        EXPECT_EQ(ThrownText([&] { row.open(busy); }), "Attempt to open busy file " + existing)
            << row.what;
        EXPECT_TRUE(busy.IsOpen()) << row.what << ": the busy file stays open";

        CFileHandle unreachable(noFolder);
        EXPECT_EQ(ThrownText([&] { row.open(unreachable); }), "Can't open file " + noFolder)
            << row.what;
        EXPECT_FALSE(unreachable.IsOpen());

        CFileHandle directory(aFolder);
        EXPECT_EQ(ThrownText([&] { row.open(directory); }), "Can't open file " + aFolder)
            << row.what;
    }
    CFileHandle absent(missing);
    EXPECT_EQ(ThrownText([&] { absent.OpenRead(); }), "Can't open file " + missing);
    EXPECT_FALSE(folder.FileExists("missing.txt")) << "reading never creates the file";
}

TEST_F(FileHandleTest, SeekToANegativePositionFails) {
    CFileHandle file(existing);
    file.OpenRead();
    // A failed seek leaves the handle usable: the next seek returns the new position, 2, and
    // Position agrees.
    EXPECT_EQ(ThrownText([&] { file.Seek(-1); }), "Error seeking file " + existing);
    EXPECT_EQ(file.Seek(2), 2);
    EXPECT_EQ(file.Position(), 2);
}

TEST_F(FileHandleTest, WriteFailureText) {
    // On Linux, /dev/full opens for writing, but every write to it fails for lack of space.
    CFileHandle full("/dev/full");
    full.OpenWrite();
    EXPECT_EQ(ThrownText([&] { full.WriteByte('x'); }), "Error writing to file");
    EXPECT_EQ(full.Position(), 1) << "the position counts the byte before it is written";
    EXPECT_EQ(ThrownText([&] { full.WriteString("yz"); }), "Error writing to file");
    // The position moved from 1 to 2 and not to 3: it counted only the byte "y", whose write
    // failed, before giving up.
    EXPECT_EQ(full.Position(), 2) << "the first byte of the string failed";
}

// A file whose size promises more than a read gives: kernel attribute files report a page.
TEST_F(FileHandleTest, ShortReadFailureText) {
    const std::string attribute = "/sys/kernel/mm/transparent_hugepage/enabled";
    CFileHandle file(attribute);
    if (!file.Exists()) {
        GTEST_SKIP() << attribute << " is not readable here";
    }
    // A kernel attribute file reports a page-sized size but reads back only a few bytes, so
    // ReadAll sees a short read.
    file.OpenRead();
    if (file.GetSize() <= 0) {
        GTEST_SKIP() << attribute << " reports no size";
    }
    EXPECT_EQ(ThrownText([&] { file.ReadAll(); }), "Error reading from file");
}

TEST_F(FileHandleTest, Exists) {
    EXPECT_TRUE(CFileHandle(existing).Exists());
    EXPECT_FALSE(CFileHandle(missing).Exists());
    EXPECT_FALSE(CFileHandle(folder.Path()).Exists()) << "a folder is not a file";
    EXPECT_FALSE(folder.FileExists("missing.txt"));
}

TEST_F(FileHandleTest, WriteThenReadBack) {
    const std::string path = folder.PathOf("out.bin");
    // Six bytes, including a zero byte, CR LF and a non-ASCII byte; with the leading '>' the file
    // holds 7 bytes.
    const std::string bytes("a\0b\r\n\xE9", 6);
    {
        CFileHandle file(path);
        file.OpenWrite();
        file.WriteByte('>');
        file.WriteString(bytes);
        EXPECT_EQ(file.Position(), 7);
        file.Flush();
        file.Close();
    }
    CFileHandle file(path);
    EXPECT_EQ(file.OpenRead(), 7);
    EXPECT_EQ(file.ReadAll(), ">" + bytes);
    EXPECT_EQ(file.ReadAllAsString(), ">a") << "the string ends at the first zero byte";
    file.Close();
}

TEST_F(FileHandleTest, OpenWriteTruncatesAndOpenAppendKeeps) {
    {
        CFileHandle file(existing);
        // OpenAppend returns the current size, 3, and the position starts there, so writing "de"
        // moves it to 5.
        EXPECT_EQ(file.OpenAppend(), 3);
        file.WriteString("de");
        EXPECT_EQ(file.Position(), 5);
    }  // the destructor closes
    EXPECT_EQ(folder.ReadFile("existing.txt"), "abcde");
    {
        CFileHandle file(folder.PathOf("new.txt"));
        EXPECT_EQ(file.OpenAppend(), 0) << "append creates a missing file";
        file.Close();
    }
    EXPECT_TRUE(folder.FileExists("new.txt"));
    CFileHandle file(existing);
    file.OpenWrite();
    // OpenWrite empties an existing file at once, before anything is written.
    EXPECT_EQ(file.GetSize(), 0);
    file.WriteString("z");
    file.Close();
    EXPECT_EQ(folder.ReadFile("existing.txt"), "z");
}

TEST_F(FileHandleTest, ReadAllStartsAtTheBeginning) {
    CFileHandle file(existing);
    file.OpenRead();
    file.Seek(2);
    // ReadAll ignores the position left by Seek(2) and reads the whole file from its start.
    EXPECT_EQ(file.ReadAll(), "abc");
    EXPECT_EQ(file.ReadAll(), "abc") << "a second read gives the same";
}

}  // namespace
}  // namespace lze
