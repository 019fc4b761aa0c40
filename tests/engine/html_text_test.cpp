/*
 * Checks the engine's HTML text cleaning routines against fixed rows of input and expected output,
 * and pins down the marker scanners, FormatCount and LowerCase. Each cleaning row pairs a routine
 * that rewrites a string in place with its input and the text it must leave. gtest turns every row
 * into its own named test. The scanner tests fix the positions returned, with npos standing for no
 * match.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/html_text.h"

namespace lze {
namespace {

using Cleaner = std::function<void(std::string&)>;

// clean is a std::function, so a row can hold a lambda that binds extra arguments, such as the
// start position of RemoveMarkupAfter. name becomes the test's suffix, so it must be unique and
// made only of letters, digits and underscores.
struct CleaningCase {
    const char* name;
    Cleaner clean;
    std::string input;
    std::string expected;
};

class CleaningTest : public ::testing::TestWithParam<CleaningCase> {};

// The input is copied first, because clean rewrites its argument in place.
TEST_P(CleaningTest, GivesExpectedText) {
    std::string text = GetParam().input;
    GetParam().clean(text);
    EXPECT_EQ(text, GetParam().expected);
}

// Worked row: for RemoveMarkupAfter with from 6, the bytes "<!--a>" go unread, so "b-->c<!--d-->e"
// is left and only the second comment goes, giving "b-->ce". In the capped tag row, the 1001 bytes
// after the "<" are swallowed as the tag: 2000 - 1001 leaves 999.
const CleaningCase kCleaningCases[] = {
    {"TrimSpacesKeepsTabsAndLineEnds", TrimSpaces, "  \ta b\n  ", "\ta b\n"},
    {"TrimSpacesOfBlanksIsEmpty", TrimSpaces, "    ", ""},
    {"CollapseSpacesFoldsRunsAndTrimsOneEachSide", CollapseSpaces, "   a    b  ", "a b"},
    {"PunctuationToSpacesKeepsCaretUnderscoreBracesDigitsAndHighBytes", PunctuationToSpaces,
     "a!b/c:d@e[f]g`h|i~j^k_l{m}n9\xE9\t\n\r", "a b c d e f g h i j^k_l{m}n9\xE9   "},
    {"RemoveEntitiesDropsEachRunThroughSemicolon", RemoveEntities, "a&amp;b&x;c", "abc"},
    {"RemoveEntitiesWithoutSemicolonDropsTheRest", RemoveEntities, "keep&drop all", "keep"},
    {"RemoveTagsReplacesNamedEntitiesBySpaces", RemoveTags, "a&nbsp;b&amp;c&copy;d&quote;e",
     "a b c d e"},
    {"RemoveTagsDropsTags", RemoveTags, "<p class=x>one</p> two<br>", "one two"},
    {"RemoveTagsCapsAnUnclosedTag", RemoveTags, "<" + std::string(2000, 'x'),
     std::string(999, 'x')},
    {"RemoveCommentBlocksDropsComments", RemoveCommentBlocks, "a<!-- x -->b<!--c", "ab"},
    {"RemoveCommentBlocksTakesShortestCommentWhole", RemoveCommentBlocks, "a<!-->b", "ab"},
    // A comment opened before from is not seen: its closer stays.
    {"RemoveMarkupAfterDropsTheBytesBeforeFrom",
     [](std::string& text) { RemoveMarkupAfter(text, 6); }, "<!--a>b-->c<!--d-->e", "b-->ce"},
    {"RemoveMarkupAfterTheEndIsEmpty", [](std::string& text) { RemoveMarkupAfter(text, 9); },
     "ab<!--c", ""},
    // Every pass reads from `from` on only, and the bytes before it go even where no pass
    // finds anything to remove.
    {"RemoveMarkupAfterReadsNothingBeforeFrom",
     [](std::string& text) { RemoveMarkupAfter(text, 14); },
     "<style><script<body>a<!--b-->c<script>d</script>e<option>f</option>g<style>h</style>i<b>j",
     "acegij"},
    {"RemoveMarkupAfterWithNothingToRemoveDropsTheHead",
     [](std::string& text) { RemoveMarkupAfter(text, 4); }, "head body text", " body text"},
    {"RemoveScriptBlocksEndsAtNoscriptCloser", RemoveScriptBlocks, "<script>a/noscript>b", "b"},
    {"RemoveScriptBlocksIgnoresNoscriptOpener", RemoveScriptBlocks, "<noscript>a</noscript>b",
     "<noscript>a</noscript>b"},
    {"RemoveScriptBlocksUnclosedRunsToEnd", RemoveScriptBlocks, "a<script>var x", "a"},
    {"RemoveOptionBlocks", RemoveOptionBlocks, "a<option>x</option>b", "ab"},
    {"RemoveStyleBlocks", RemoveStyleBlocks, "a<style>p{}</style>b", "ab"},
};

// The generator names each instantiated test after the row's name field.
INSTANTIATE_TEST_SUITE_P(Cleaning, CleaningTest, ::testing::ValuesIn(kCleaningCases),
                         [](const auto& row) { return std::string(row.param.name); });

// A match returns the position just past the marker, for example 0 + 2 for "ab". A start at the
// end, or at npos, gives npos even for an empty marker.
TEST(Markers, MatchPrefixAndComments) {
    EXPECT_EQ(MatchPrefix("abc", 0, "ab"), 2u);
    EXPECT_EQ(MatchPrefix("abc", 1, "ab"), npos);
    EXPECT_EQ(MatchPrefix("abc", 3, ""), npos);  // at the end
    EXPECT_EQ(MatchPrefix("abc", npos, "a"), npos);

    // SkipComment returns the index after "-->", or the text's size when the comment is never
    // closed. It gives npos when no comment starts at the position.
    EXPECT_EQ(SkipComment("<!-- x -->y", 0), 10u);
    EXPECT_EQ(SkipComment("<!-- x", 0), 6u);
    EXPECT_EQ(SkipComment("x<!---->", 0), npos);

    EXPECT_EQ(SkipSpaceAndComments("x", 0), npos);
    // The scan passes " ", "\t", the 8-byte comment at 2..9, " " and "\n", and stops on 'x' at 12.
    // A position holding neither space nor comment gives npos.
    EXPECT_EQ(SkipSpaceAndComments(" \t<!--a--> \nx", 0), 12u);
}

// On success CutBefore returns the index past the marker (3 + 4 = 7) and sets out to the bytes
// from start up to the marker.
TEST(Markers, CutBeforeLeavesOutUnchangedWhenMarkerIsMissing) {
    std::string out = "old";
    EXPECT_EQ(CutBefore("abc</b>def", 1, "</b>", out), 7u);
    EXPECT_EQ(out, "bc");
    out = "old";
    EXPECT_EQ(CutBefore("abc", 0, "</b>", out), npos);
    EXPECT_EQ(out, "old");
}

// No digit grouping: the sign and the digits only.
TEST(FormatCount, PlainDecimal) {
    EXPECT_EQ(FormatCount(-1234), "-1234");
    EXPECT_EQ(FormatCount(0), "0");
    EXPECT_EQ(FormatCount(1234567), "1234567");
}

// The bytes '@', '[', '`' and '{' sit just outside A-Z and a-z, so they check that the range ends
// are exact.
TEST(LowerCase, MapsWindows1251Capitals) {
    // A-Z, А-Я, Ё and the other Cyrillic capitals of the code page; nothing else.
    EXPECT_EQ(LowerCase("AZ\xC0\xDF\xA8\x80\xA1\xB2\xAF@[`{"),
              "az\xE0\xFF\xB8\x90\xA2\xB3\xBF@[`{");
}

}  // namespace
}  // namespace lze
