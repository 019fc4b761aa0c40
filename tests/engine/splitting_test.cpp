/*
 * Runs each splitter over a table of texts through one parameterised test, and checks SplitLines
 * on its own, since its arguments come in another order. Every table case starts from a list that
 * already holds "kept", so a case passes only if the splitter appends after it and leaves it in
 * place.
 */
#include <gtest/gtest.h>

#include "engine/splitting.h"

namespace lze {
namespace {

struct SplitCase {
    const char* name;
    // The splitter under test; the cases call SplitList, SplitPhrases and SplitWords through it.
    void (*split)(std::string_view, StringList&);
    std::string text;
    StringList expected;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTest, Splits) {
    StringList out{"kept"};
    GetParam().split(GetParam().text, out);
    StringList expected{"kept"};
    expected.insert(expected.end(), GetParam().expected.begin(), GetParam().expected.end());
    EXPECT_EQ(out, expected);
}

// A comma anywhere makes commas the only separators, so "c\r\nd" stays one item with its CR
// dropped. SplitWords drops one-byte words, but if every word is one byte it keeps the whole text
// as one entry.
const SplitCase kSplitCases[] = {
    {"ListLinesAreLowerCasedAndTrimmed",
     SplitList,
     "The\r\nAND\r\n\r\n  of  \r\n",
     {"the", "and", "of"}},
    {"ListCommaAnywhereMakesCommasTheOnlySeparators",
     SplitList,
     "a, b ,c\r\nd",
     {"a", "b", "c\nd"}},
    {"ListTabBecomesSpace", SplitList, "big\tdeal\nx", {"big deal", "x"}},
    {"ListOfBlanksIsEmpty", SplitList, " \r\n\t ", {}},
    {"PhrasesAtCommasAndSemicolons",
     SplitPhrases,
     "Blue Widgets, cheap widgets; Sale",
     {"blue widgets", "cheap widgets", "sale"}},
    {"PhrasesWithoutCommaSplitAtSpaces",
     SplitPhrases,
     "Blue  Widgets\nsale",
     {"blue", "widgets", "sale"}},
    {"WordsOfOneByteAreLeftOut", SplitWords, "ab c de", {"ab", "de"}},
    {"OneByteWordsOnlyGiveTheWholeText", SplitWords, "a b c", {"a b c"}},
    {"WordsOfEmptyTextAreNone", SplitWords, "", {}},
};

INSTANTIATE_TEST_SUITE_P(Splitting, SplitTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Parentheses and commas are rewritten ("(bar)," becomes "-bar"), capitals are kept, and the blank
// line is dropped.
TEST(SplitLines, FilterFileRules) {
    StringList out;
    SplitLines(out, "Foo (bar), baz\r\n\r\nqux\r\n", "\n");
    EXPECT_EQ(out, (StringList{"Foo -bar baz", "qux"}));
}

// Lines of only white space leave one empty entry, while empty text leaves none.
TEST(SplitLines, WhiteSpaceOnlyGivesOneEmptyEntryAndEmptyGivesNone) {
    StringList out;
    SplitLines(out, " \r\n \n", "\n");
    EXPECT_EQ(out, (StringList{""}));
    out.clear();
    SplitLines(out, "", "\n");
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace lze
