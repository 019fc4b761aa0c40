#include <gtest/gtest.h>

#include "engine/html_text.h"
#include "engine/link_join.h"
#include "engine/tags.h"

namespace lze {
namespace {

struct ParsedTag {
    std::size_t end;
    std::string name;
    StringList names;
    StringList values;
};

ParsedTag Parse(std::string_view text) {
    ParsedTag tag;
    tag.end = ParseTag(text, 0, tag.name, tag.names, tag.values);
    return tag;
}

TEST(ParseTag, MetaTagWithTwoAttributes) {
    const std::string text = "<meta name=\"keywords\" content='a, b'>rest";
    ParsedTag tag = Parse(text);
    ASSERT_EQ(tag.end, text.find("rest"));
    EXPECT_EQ(tag.name, "meta");
    EXPECT_EQ(tag.names, (StringList{"name", "content"}));
    EXPECT_EQ(tag.values, (StringList{"keywords", "a, b"}));
}

TEST(ParseTag, FailsWithoutAttributes) {
    EXPECT_EQ(Parse("<br>").end, npos);
    EXPECT_EQ(Parse("<title>x</title>").end, npos);
    EXPECT_EQ(Parse("<a >").end, npos);
}

TEST(ParseTag, SelfClosingAndCommentsBetweenAttributes) {
    ParsedTag tag = Parse("<img src=\"a.png\" <!-- c --> alt=x />");
    ASSERT_NE(tag.end, npos);
    EXPECT_EQ(tag.name, "img");
    EXPECT_EQ(tag.values, (StringList{"a.png", "x"}));
}

TEST(ParseTag, CommentAfterNameCountsAsWhiteSpace) {
    ParsedTag tag = Parse("<a<!--x-->href='y'>");
    ASSERT_NE(tag.end, npos);
    EXPECT_EQ(tag.values, (StringList{"y"}));
}

TEST(ParseTag, UnquotedValueEndsAtWhiteSpaceOrTheTagsEnd) {
    struct Row {
        const char* text;
        std::size_t end;
        StringList values;
    };
    const Row rows[] = {
        {"<a href=x.html>text</a>", 15, {"x.html"}},
        {"<a href=/news/>News</a>", 15, {"/news/"}},
        {"<img alt=Logo src=a.png>", 24, {"Logo", "a.png"}},
        {"<a href=x\ttitle=y\n>", 19, {"x", "y"}},
        {"<a href=x.html >text id='z'>", 16, {"x.html"}},
    };
    for (const Row& row : rows) {
        const ParsedTag tag = Parse(row.text);
        EXPECT_EQ(tag.end, row.end) << row.text;
        EXPECT_EQ(tag.values, row.values) << row.text;
    }
}

TEST(ParseTag, EndsAtEndOfText) {
    for (const char* text : {"<", "<a", "<a ", "<a b", "<a b=", "<a b=\"c", "<a b=c"}) {
        EXPECT_EQ(Parse(text).end, npos) << text;
    }
}

TEST(LookupAttribute, FirstExactNameOrDefault) {
    StringList names{"Name", "name", "name"};
    StringList values{"A", "b", "c"};
    EXPECT_EQ(LookupAttribute(names, values, "name", "d"), "b");
    EXPECT_EQ(LookupAttribute(names, values, "alt", "d"), "d");
}

struct FragmentCase {
    const char* name;
    std::string fragment;
    std::string normalized;
};

class NormalizeFragmentTest : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(NormalizeFragmentTest, Normalizes) {
    EXPECT_EQ(NormalizeFragment(GetParam().fragment), GetParam().normalized);
}

const FragmentCase kFragmentCases[] = {
    {"LowerCasesAndTrims", "  Welcome <b>Home</b> ", "welcome home"},
    {"EntitiesAndLineEndsLeaveTwoSpacesOfARunOfThree", "Tom&amp;Jerry&nbsp;\r\nshow",
     "tom&jerry  show"},
    {"NumericReferenceStaysBecauseSemicolonBecameComma", "caf&#233;", "caf&#233,"},
    {"FiftyBytesPass", std::string(50, 'a'), std::string(50, 'a')},
    {"FiftyOneBytesAreDropped", std::string(51, 'a'), ""},
    {"UnclosedTagDropsTheRest", "keep <b drop", "keep"},
};

INSTANTIATE_TEST_SUITE_P(Fragments, NormalizeFragmentTest, ::testing::ValuesIn(kFragmentCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(HtmlFragmentToText, DecodesDecimalReferencesOnly) {
    EXPECT_EQ(HtmlFragmentToText("caf&#233;"), "caf\xE9");
    EXPECT_EQ(HtmlFragmentToText("&#x41;"), "&#x41;");
    EXPECT_EQ(HtmlFragmentToText("&#0;&#256;"), "&#0;&#256;");  // both give 0
    EXPECT_EQ(HtmlFragmentToText("&#321;"), "A");               // 321 mod 256
    EXPECT_EQ(HtmlFragmentToText("a\tb\nc\rd"), "abcd");
}

TEST(DecodeNumericReference, ReadsAsAtoiDoes) {
    unsigned char byte = 0;
    EXPECT_EQ(DecodeNumericReference("&# 65;", 0, byte), 6u);
    EXPECT_EQ(byte, 'A');
    EXPECT_EQ(DecodeNumericReference("&#-23;", 0, byte), 6u);
    EXPECT_EQ(byte, 233);
    EXPECT_EQ(DecodeNumericReference("&#65", 0, byte), npos);
    EXPECT_EQ(DecodeNumericReference("&#99999999999999999999999;", 0, byte), 26u);
    EXPECT_EQ(byte, 0xFF);  // saturates like strtol, then the low byte
}

TEST(GetHostName, HostOfAbsoluteAddresses) {
    EXPECT_EQ(GetHostName("http://user:pw@Example.com:8080/a?b"), "Example.com");
    EXPECT_EQ(GetHostName("https://www.x.ru"), "www.x.ru");
    EXPECT_EQ(GetHostName("www.x.ru/a"), "");
    EXPECT_EQ(GetHostName(""), "");
}

}  // namespace
}  // namespace lze
