#include <gtest/gtest.h>

#include <functional>

#include "engine/file_parser.h"

namespace lze {
namespace {

using Cleaner = std::function<void(std::string&)>;

struct CleaningCase {
    const char* name;
    Cleaner clean;
    std::string input;
    std::string expected;
};

class CleaningTest : public ::testing::TestWithParam<CleaningCase> {};

TEST_P(CleaningTest, GivesExpectedText) {
    std::string text = GetParam().input;
    GetParam().clean(text);
    EXPECT_EQ(text, GetParam().expected);
}

const CleaningCase kCleaningCases[] = {
    {"TrimSpacesKeepsTabsAndLineEnds", CFileParser::TrimSpaces, "  \ta b\n  ", "\ta b\n"},
    {"TrimSpacesOfBlanksIsEmpty", CFileParser::TrimSpaces, "    ", ""},
    {"CollapseSpacesFoldsRunsAndTrimsOneEachSide", CFileParser::CollapseSpaces, "   a    b  ",
     "a b"},
    {"PunctuationToSpacesKeepsCaretUnderscoreBracesDigitsAndHighBytes",
     CFileParser::PunctuationToSpaces, "a!b/c:d@e[f]g`h|i~j^k_l{m}n9\xE9\t\n\r",
     "a b c d e f g h i j^k_l{m}n9\xE9   "},
    {"RemoveEntitiesDropsEachRunThroughSemicolon", CFileParser::RemoveEntities, "a&amp;b&x;c",
     "abc"},
    {"RemoveEntitiesWithoutSemicolonDropsTheRest", CFileParser::RemoveEntities, "keep&drop all",
     "keep"},
    {"RemoveTagsReplacesNamedEntitiesBySpaces", CFileParser::RemoveTags,
     "a&nbsp;b&amp;c&copy;d&quote;e", "a b c d e"},
    {"RemoveTagsDropsTags", CFileParser::RemoveTags, "<p class=x>one</p> two<br>", "one two"},
    {"RemoveTagsCapsAnUnclosedTag", CFileParser::RemoveTags, "<" + std::string(2000, 'x'),
     std::string(999, 'x')},
    {"RemoveCommentBlocksDropsComments", CFileParser::RemoveCommentBlocks, "a<!-- x -->b<!--c",
     "ab"},
    {"RemoveCommentBlocksTakesShortestCommentWhole", CFileParser::RemoveCommentBlocks, "a<!-->b",
     "ab"},
    {"RemoveScriptBlocksEndsAtNoscriptCloser", CFileParser::RemoveScriptBlocks,
     "<script>a/noscript>b", "b"},
    {"RemoveScriptBlocksIgnoresNoscriptOpener", CFileParser::RemoveScriptBlocks,
     "<noscript>a</noscript>b", "<noscript>a</noscript>b"},
    {"RemoveScriptBlocksUnclosedRunsToEnd", CFileParser::RemoveScriptBlocks, "a<script>var x", "a"},
    {"RemoveOptionBlocks", CFileParser::RemoveOptionBlocks, "a<option>x</option>b", "ab"},
    {"RemoveStyleBlocks", CFileParser::RemoveStyleBlocks, "a<style>p{}</style>b", "ab"},
};

INSTANTIATE_TEST_SUITE_P(Cleaning, CleaningTest, ::testing::ValuesIn(kCleaningCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Markers, MatchPrefixAndComments) {
    EXPECT_EQ(CFileParser::MatchPrefix("abc", 0, "ab"), 2u);
    EXPECT_EQ(CFileParser::MatchPrefix("abc", 1, "ab"), npos);
    EXPECT_EQ(CFileParser::MatchPrefix("abc", 3, ""), npos);  // at the end
    EXPECT_EQ(CFileParser::MatchPrefix("abc", npos, "a"), npos);

    EXPECT_EQ(CFileParser::SkipComment("<!-- x -->y", 0), 10u);
    EXPECT_EQ(CFileParser::SkipComment("<!-- x", 0), 6u);
    EXPECT_EQ(CFileParser::SkipComment("x<!---->", 0), npos);

    EXPECT_EQ(CFileParser::SkipSpaceAndComments("x", 0), npos);
    EXPECT_EQ(CFileParser::SkipSpaceAndComments(" \t<!--a--> \nx", 0), 12u);
}

TEST(Markers, CutBeforeLeavesOutUnchangedWhenMarkerIsMissing) {
    std::string out = "old";
    EXPECT_EQ(CFileParser::CutBefore("abc</b>def", 1, "</b>", out), 7u);
    EXPECT_EQ(out, "bc");
    out = "old";
    EXPECT_EQ(CFileParser::CutBefore("abc", 0, "</b>", out), npos);
    EXPECT_EQ(out, "old");
}

TEST(FormatCount, PlainDecimal) {
    EXPECT_EQ(CFileParser::FormatCount(-1234), "-1234");
    EXPECT_EQ(CFileParser::FormatCount(0), "0");
    EXPECT_EQ(CFileParser::FormatCount(1234567), "1234567");
}

TEST(LowerCase, MapsWindows1251Capitals) {
    // A-Z, А-Я, Ё and the other Cyrillic capitals of the code page; nothing else.
    EXPECT_EQ(LowerCase("AZ\xC0\xDF\xA8\x80\xA1\xB2\xAF@[`{"),
              "az\xE0\xFF\xB8\x90\xA2\xB3\xBF@[`{");
}

}  // namespace
}  // namespace lze
