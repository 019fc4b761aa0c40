/*
 * Checks the keyword export. CheckedKeywords keeps the keywords whose flag is true, in list order.
 * CopyText turns that list into CRLF lines, and MetaTagText turns it into a single-quoted meta
 * tag. SaveKeywordText writes a text to a path and reports either ok or a message. The save tests
 * use a fresh folder from CTempFolderTest.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "pipeline/export.h"
#include "temp_folder_test.h"

namespace lze {
namespace {

struct ExportRow {
    const char* name;
    StringList keywords;
    std::vector<bool> checks;
    std::string copy;
    std::string meta;
};

class ExportTextTest : public ::testing::TestWithParam<ExportRow> {};

// Both texts are built from the same checked list.
TEST_P(ExportTextTest, TakesCheckedKeywordsInListOrder) {
    const StringList checked = CheckedKeywords(GetParam().keywords, GetParam().checks);
    EXPECT_EQ(CopyText(checked), GetParam().copy);
    EXPECT_EQ(MetaTagText(checked), GetParam().meta);
}

// Flags pair with keywords by position: a missing flag counts as false, and extra flags are
// ignored. Only the meta tag escapes single and double quotes, <, > and &. Bytes above 0x7F pass
// through both texts unchanged.
INSTANTIATE_TEST_SUITE_P(
    Rows, ExportTextTest,
    ::testing::Values(
        ExportRow{"FirstAndLastChecked",
                  {"alpha", "beta", "gamma"},
                  {true, false, true},
                  "alpha\r\ngamma\r\n",
                  "<meta name='keywords' content='alpha,gamma'>"},
        ExportRow{"NothingChecked",
                  {"alpha", "beta"},
                  {false, false},
                  "",
                  "<meta name='keywords' content=''>"},
        ExportRow{"LastUncheckedLeavesNoTrailingComma",
                  {"alpha", "beta", "gamma"},
                  {true, true, false},
                  "alpha\r\nbeta\r\n",
                  "<meta name='keywords' content='alpha,beta'>"},
        ExportRow{"KeywordsWithoutCheckFlagAreUnchecked",
                  {"alpha", "beta", "gamma"},
                  {true},
                  "alpha\r\n",
                  "<meta name='keywords' content='alpha'>"},
        ExportRow{"FlagsWithoutKeywordAreIgnored",
                  {"alpha"},
                  {true, true, true},
                  "alpha\r\n",
                  "<meta name='keywords' content='alpha'>"},
        ExportRow{
            "MarkupInsideAKeywordIsEscapedInTheMetaTagOnly",
            {"rock'n'roll", "a<b>&\"c\""},
            {true, true},
            "rock'n'roll\r\na<b>&\"c\"\r\n",
            "<meta name='keywords' content='rock&#39;n&#39;roll,a&lt;b&gt;&amp;&quot;c&quot;'>"},
        ExportRow{"Windows1251BytesStayAsTheyAre",
                  {"\xEA\xEE\xF2"},
                  {true},
                  "\xEA\xEE\xF2\r\n",
                  "<meta name='keywords' content='\xEA\xEE\xF2'>"}),
    [](const auto& row) { return std::string(row.param.name); });

using SaveFixture = test::CTempFolderTest;

// The older, longer content is gone, not partly overwritten. The target is the only entry left in
// the folder. SaveKeywordText writes bytes above 0x7F as UTF-8, while CopyText keeps them as they
// are.
TEST_F(SaveFixture, WritesUtf8AndReplacesTheWholeFile) {
    const auto path = dir / "keywords.txt";
    std::ofstream(path) << "an older and much longer content that must disappear\r\n";
    const CSaveResult result = SaveKeywordText(path.string(), CopyText({"cat", "\xEA\xEE\xF2"}));
    ASSERT_TRUE(result.ok) << result.message;
    EXPECT_EQ(Read(path), "cat\r\n\xD0\xBA\xD0\xBE\xD1\x82\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1)
        << "no temporary file is left behind";
}

TEST_F(SaveFixture, AnEmptyTextGivesAnEmptyFile) {
    const auto path = dir / "empty.txt";
    ASSERT_TRUE(SaveKeywordText(path.string(), "").ok);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

// The file is 0600 before the save and must still be 0600 after the whole file is replaced.
TEST_F(SaveFixture, AReplacedFileKeepsItsPermissions) {
    const auto path = dir / "private.txt";
    std::ofstream(path) << "x";
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(SaveKeywordText(path.string(), "y\r\n").ok);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(SaveFixture, FailuresCarryTheFileLayerTexts) {
    struct Row {
        const char* name;
        std::string path;
        std::string message;
    };
    const std::string missingFolder = (dir / "missing" / "k.txt").string();
    // Each failure gives a fixed message: "Empty file path" for an empty path, and "Can't open
    // file " followed by the path for a missing folder or for a folder given as the target.
    const Row rows[] = {
        {"empty path", "", "Empty file path"},
        {"missing folder", missingFolder, "Can't open file " + missingFolder},
        {"a folder", dir.string(), "Can't open file " + dir.string()},
    };
    for (const Row& row : rows) {
        const CSaveResult result = SaveKeywordText(row.path, "k\r\n");
        EXPECT_FALSE(result.ok) << row.name;
        EXPECT_EQ(result.message, row.message) << row.name;
    }
    // The folder given as a path must survive the failed save.
    EXPECT_TRUE(std::filesystem::is_directory(dir));
}

}  // namespace
}  // namespace lze
