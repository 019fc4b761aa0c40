#include <gtest/gtest.h>

#include "engine/file_parser.h"

namespace lze {
namespace {

struct SplitCase {
    const char* name;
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

const SplitCase kSplitCases[] = {
    {"ListLinesAreLowerCasedAndTrimmed",
     CFileParser::SplitList,
     "The\r\nAND\r\n\r\n  of  \r\n",
     {"the", "and", "of"}},
    {"ListCommaAnywhereMakesCommasTheOnlySeparators",
     CFileParser::SplitList,
     "a, b ,c\r\nd",
     {"a", "b", "c\nd"}},
    {"ListTabBecomesSpace", CFileParser::SplitList, "big\tdeal\nx", {"big deal", "x"}},
    {"ListOfBlanksIsEmpty", CFileParser::SplitList, " \r\n\t ", {}},
    {"PhrasesAtCommasAndSemicolons",
     CFileParser::SplitPhrases,
     "Blue Widgets, cheap widgets; Sale",
     {"blue widgets", "cheap widgets", "sale"}},
    {"PhrasesWithoutCommaSplitAtSpaces",
     CFileParser::SplitPhrases,
     "Blue  Widgets\nsale",
     {"blue", "widgets", "sale"}},
    {"WordsOfOneByteAreLeftOut", CFileParser::SplitWords, "ab c de", {"ab", "de"}},
    {"OneByteWordsOnlyGiveTheWholeText", CFileParser::SplitWords, "a b c", {"a b c"}},
    {"WordsOfEmptyTextAreNone", CFileParser::SplitWords, "", {}},
};

INSTANTIATE_TEST_SUITE_P(Splitting, SplitTest, ::testing::ValuesIn(kSplitCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(SplitLines, FilterFileRules) {
    StringList out;
    CFileParser::SplitLines(out, "Foo (bar), baz\r\n\r\nqux\r\n", "\n");
    EXPECT_EQ(out, (StringList{"Foo -bar baz", "qux"}));
}

TEST(SplitLines, WhiteSpaceOnlyGivesOneEmptyEntryAndEmptyGivesNone) {
    StringList out;
    CFileParser::SplitLines(out, " \r\n \n", "\n");
    EXPECT_EQ(out, (StringList{""}));
    out.clear();
    CFileParser::SplitLines(out, "", "\n");
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace lze
