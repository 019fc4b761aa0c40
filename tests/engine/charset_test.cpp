#include <gtest/gtest.h>

#include <clocale>

#include "engine/charset.h"

namespace lze {
namespace {

struct ConversionCase {
    const char* name;
    std::string page;
    std::string expected;
};

class PageCharsetTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PageCharsetTest, ConvertsToWindows1251) {
    EXPECT_EQ(PageToWindows1251(GetParam().page), GetParam().expected);
    std::string page = GetParam().page;
    ConvertPageToWindows1251(page);
    EXPECT_EQ(page, GetParam().expected) << "converted in its own buffer";
}

// "Привет, Ёж" in UTF-8 and in Windows-1251.
const std::string kUtf8Text = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\x81\xD0\xB6";
const std::string kCp1251Text = "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6";

const ConversionCase kCases[] = {
    {"MetaCharsetUtf8", "<meta charset=UTF-8>" + kUtf8Text, "<meta charset=UTF-8>" + kCp1251Text},
    {"QuotedHtml5Charset", "<meta charset=\"utf-8\">" + kUtf8Text,
     "<meta charset=\"utf-8\">" + kCp1251Text},
    {"ContentTypeCharset", "<meta content='text/html; charset=utf-8'>" + kUtf8Text,
     "<meta content='text/html; charset=utf-8'>" + kCp1251Text},
    {"ByteOrderMarkWithoutDeclaration", "\xEF\xBB\xBF" + kUtf8Text, kCp1251Text},
    {"MentionInTextCounts", "say charset=utf-8 " + kUtf8Text, "say charset=utf-8 " + kCp1251Text},
    {"UndeclaredTakenAsItIs", kCp1251Text, kCp1251Text},
    {"Windows1251TakenAsItIs", "<meta charset=windows-1251>" + kCp1251Text,
     "<meta charset=windows-1251>" + kCp1251Text},
    {"Koi8rConverted", "<meta charset=koi8-r>\xF0\xD2\xC9\xD7\xC5\xD4",
     "<meta charset=koi8-r>\xCF\xF0\xE8\xE2\xE5\xF2"},
    {"UnknownCharsetTakenAsItIs", "<meta charset=x-nonsense>\xE9", "<meta charset=x-nonsense>\xE9"},
    {"TransliterationToAscii",
     "<meta charset=utf-8>caf\xC3\xA9 Stra\xC3\x9F"
     "e \xC5\x92uvre",
     "<meta charset=utf-8>cafe Strasse OEuvre"},
    {"NoAsciiFormGivesQuestionMark", "<meta charset=utf-8>\xE4\xB8\xAD!", "<meta charset=utf-8>?!"},
    {"TransliterationLongerThanItsCharacter", "<meta charset=utf-8>\xD0\x96 \xC2\xBD of 2",
     "<meta charset=utf-8>\xC6  1/2  of 2"},
    {"InvalidBytesGiveQuestionMarks",
     "<meta charset=utf-8>a\xFF\xC3"
     "b\xE2\x82",
     "<meta charset=utf-8>a??b??"},
};

INSTANTIATE_TEST_SUITE_P(Charset, PageCharsetTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Charset, ConversionDoesNotDependOnTheUserLocale) {
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(Utf8ToWindows1251("caf\xC3\xA9"), "cafe");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Charset, Windows1251ToUtf8RoundTripAndUndefinedByte) {
    EXPECT_EQ(Windows1251ToUtf8(kCp1251Text), kUtf8Text);
    EXPECT_EQ(Windows1251ToUtf8("\x98"), "\xEF\xBF\xBD");
    std::string all;
    for (int b = 1; b < 256; ++b) {
        if (b != 0x98) {
            all.push_back(static_cast<char>(b));
        }
    }
    EXPECT_EQ(Utf8ToWindows1251(Windows1251ToUtf8(all)), all);
}

}  // namespace
}  // namespace lze
