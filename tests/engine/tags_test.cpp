/*
 * Unit checks of the tag parser and the helpers beside it. ParseTag reads one tag from a given
 * position and returns the position just past its '>', filling the tag name and the attribute
 * names and values in order; it returns npos when the tag has no attributes or the text ends
 * first. LookupAttribute picks a value from those lists. The remaining tests pin down how
 * fragments are cleaned and references decoded, and how a host is taken from an address.
 */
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

// Parses from position 0 and keeps the end position together with what was parsed, so one test can
// check both.
ParsedTag Parse(std::string_view text) {
    ParsedTag tag;
    tag.end = ParseTag(text, 0, tag.name, tag.names, tag.values);
    return tag;
}

TEST(ParseTag, MetaTagWithTwoAttributes) {
    const std::string text = "<meta name=\"keywords\" content='a, b'>rest";
    ParsedTag tag = Parse(text);
    // The end is the first byte after '>', and quoted values lose their quotes.
    ASSERT_EQ(tag.end, text.find("rest"));
    EXPECT_EQ(tag.name, "meta");
    EXPECT_EQ(tag.names, (StringList{"name", "content"}));
    EXPECT_EQ(tag.values, (StringList{"keywords", "a, b"}));
}

// A tag with no attributes does not parse, even with a space before '>', which is why the
// extractors pass over such tags.
TEST(ParseTag, FailsWithoutAttributes) {
    EXPECT_EQ(Parse("<br>").end, npos);
    EXPECT_EQ(Parse("<title>x</title>").end, npos);
    EXPECT_EQ(Parse("<a >").end, npos);
}

// A comment between attributes is skipped, and "/>" closes the tag.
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

// A '/' inside an unquoted value belongs to the value, as "/news/" shows. In "<a href=x.html>" the
// '>' is at index 14, so the end is 15; in the last row the text after that '>' plays no part.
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

// Each of these prefixes stops before a closing '>', so each returns npos.
TEST(ParseTag, EndsAtEndOfText) {
    for (const char* text : {"<", "<a", "<a ", "<a b", "<a b=", "<a b=\"c", "<a b=c"}) {
        EXPECT_EQ(Parse(text).end, npos) << text;
    }
}

// Names match exactly and in case, and the first match wins: "Name" is skipped and the first
// "name" gives "b".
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

// Line ends and a decoded no-break space turn a run of three into two spaces. A reference that is
// unknown or has no ending stays as written, but its ';' still becomes a comma. The last case
// shows that a reference counts as one character toward the limit: 49 bytes plus "&#233;" make 50.
const FragmentCase kFragmentCases[] = {
    {"LowerCasesAndTrims", "  Welcome <b>Home</b> ", "welcome home"},
    {"EntitiesAndLineEndsLeaveTwoSpacesOfARunOfThree", "Tom&amp;Jerry&nbsp;\r\nshow",
     "tom&jerry  show"},
    {"SemicolonBecomesAComma", "Apples; pears", "apples, pears"},
    // References are the characters they name, in Windows-1251 (or their ASCII form).
    {"NumericReferencesDecoded", "What&#39;s new &#x2014; Caf&#233;",
     "what's new \x97 cafe"},
    {"NamedReferencesDecoded", "Mike&rsquo;s &laquo;Garden&raquo; &ndash; tips",
     "mike\x92s \xABgarden\xBB \x96 tips"},
    {"DecodedCapitalsAreLowerCased", "&#1055;&#1056;&#1048;", "\xEF\xF0\xE8"},
    {"DecodedLessThanStartsNoTag", "a &lt; b &gt; c", "a < b > c"},
    {"Windows1252NumbersAreItsCharacters", "x &#150; y", "x \x96 y"},
    {"UnknownOrUnendedReferencesStay", "&bogus; &#xZZ; &copy", "&bogus, &#xzz, &copy"},
    {"ReferencesCountAsTheirCharactersForTheLimit", std::string(49, 'a') + "&#233;",
     std::string(49, 'a') + "e"},
};

INSTANTIATE_TEST_SUITE_P(Fragments, NormalizeFragmentTest, ::testing::ValuesIn(kFragmentCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Numbers that name no character (zero, a surrogate, past the last code point) stay as written. A
// decoded line feed becomes a space, while tabs, written line ends and tags are removed.
TEST(HtmlFragmentToText, DropsTagsAndLineEndsAndDecodesReferences) {
    EXPECT_EQ(HtmlFragmentToText("caf&#233; &#xE9;"), "cafe e");
    EXPECT_EQ(HtmlFragmentToText("&#0;&#xD800;&#1114112;"), "&#0;&#xD800;&#1114112;");
    EXPECT_EQ(HtmlFragmentToText("a&#10;b\tc<b>d</b>\ne\rf"), "a bcdef");
}

// The host keeps its case and loses the user info and the port; an address without a scheme gives
// an empty host.
TEST(GetHostName, HostOfAbsoluteAddresses) {
    EXPECT_EQ(GetHostName("http://user:pw@Example.com:8080/a?b"), "Example.com");
    EXPECT_EQ(GetHostName("https://www.x.ru"), "www.x.ru");
    EXPECT_EQ(GetHostName("www.x.ru/a"), "");
    EXPECT_EQ(GetHostName(""), "");
}

}  // namespace
}  // namespace lze
