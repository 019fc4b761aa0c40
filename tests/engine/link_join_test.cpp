/*
 * Tests ResolveLink, which turns an href found on a page into an absolute URL on the page's own
 * host, and the URL helpers beneath it: PercentDecode, RemoveDotSegments, and ResolveReference
 * over parts from SplitUrl. An empty result means the link is rejected, as for another host, a
 * scheme other than http or https, or a page address that is empty or file:. The host passed in
 * comes from GetHostName of the page URL, so the same-host check depends on it.
 */
#include <gtest/gtest.h>

#include "engine/link_join.h"
#include "engine/url.h"

namespace lze {
namespace {

struct JoinCase {
    const char* name;
    std::string pageUrl;
    std::string href;
    std::string expected;
};

class ResolveLinkTest : public ::testing::TestWithParam<JoinCase> {};

// The page's host is derived here rather than stored in the row.
TEST_P(ResolveLinkTest, Resolves) {
    const JoinCase& c = GetParam();
    EXPECT_EQ(ResolveLink(GetHostName(c.pageUrl), c.pageUrl, c.href), c.expected);
}

const JoinCase kJoinCases[] = {
    {"RelativeToPageDirectory", "http://h.com/dir/page.html", "a.html", "http://h.com/dir/a.html"},
    {"RootRelativeToHostRoot", "http://h.com/dir/page.html", "/img/a.html",
     "http://h.com/img/a.html"},
    {"DotSegments", "http://h.com/a/b/c.html", "../../x/./y.html", "http://h.com/x/y.html"},
    {"TooManyParentSteps", "http://h.com/a/", "../../../x", "http://h.com/x"},
    {"PageWithQueryIsNotADirectory", "http://h.com/list.php?id=3", "b.php", "http://h.com/b.php"},
    {"QueryOnlyReference", "http://h.com/list.php?id=3", "?id=4", "http://h.com/list.php?id=4"},
    {"BareHostBase", "http://h.com", "a.html", "http://h.com/a.html"},
    {"EmptyHrefIsThePageWithoutFragment", "http://h.com/p.html?q=1#top", "",
     "http://h.com/p.html?q=1"},
    {"FragmentOnlyIsThePage", "http://h.com/p.html", "#x", "http://h.com/p.html"},
    {"FragmentDropped", "http://h.com/", "a.html#sec", "http://h.com/a.html"},
    {"AbsoluteSameHostSchemeAndHostLowerCasedPathKept", "http://h.com/", "HTTP://H.com:8080/X?a=B",
     "http://h.com:8080/X?a=B"},
    {"UpperCaseBaseGivesLowerCaseSchemeAndHost", "HTTP://H.COM/Dir/", "a.html",
     "http://h.com/Dir/a.html"},
    {"HttpsSameHost", "http://h.com/", "https://h.com/s", "https://h.com/s"},
    {"OtherHostRejected", "http://h.com/", "http://other.com/", ""},
    {"WwwIsNotRemovedHere", "http://h.com/", "http://www.h.com/", ""},
    {"ProtocolRelativeSameHost", "https://h.com/a", "//h.com/b", "https://h.com/b"},
    {"ProtocolRelativeOtherHost", "https://h.com/a", "//x.com/b", ""},
    {"OtherSchemesRejected", "http://h.com/", "javascript:go()", ""},
    {"MailtoRejected", "http://h.com/", "mailto:a@h.com", ""},
    {"FtpRejected", "http://h.com/", "ftp://h.com/f", ""},
    {"CharacterReferencesDecoded", "http://h.com/", "a.php?x=1&amp;y=2&#38;z=&#x33;",
     "http://h.com/a.php?x=1&y=2&z=3"},
    {"WhiteSpaceTrimmedAndLineBreaksRemoved", "http://h.com/", " \t a\n.ht\r\tml \n",
     "http://h.com/a.html"},
    // "пример.рф" in Windows-1251 (capitals: \xCF\xD0...), and its IDNA form.
    {"IdnaFormOfThePagesHostIsTheSameHost", "http://\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4/",
     "http://xn--e1afmkfd.xn--p1ai/a", "http://xn--e1afmkfd.xn--p1ai/a"},
    {"CyrillicHostInCapitalsLowerCased", "http://xn--e1afmkfd.xn--p1ai/",
     "http://\xCF\xD0\xC8\xCC\xC5\xD0.\xD0\xD4/b", "http://\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4/b"},
    {"DoubleSlashInPathKept", "http://h.com/d/", "a//b.html", "http://h.com/d/a//b.html"},
    {"EmptyPageAddressGivesNothing", "", "a.html", ""},
    {"FileBaseGivesNothing", "file:///tmp/p.html", "a.html", ""},
};

INSTANTIATE_TEST_SUITE_P(LinkJoin, ResolveLinkTest, ::testing::ValuesIn(kJoinCases),
                         [](const auto& row) { return std::string(row.param.name); });

// The expected value is the input after a single decoding pass.
struct PercentDecodeCase {
    const char* name;
    std::string input;
    std::string expected;
};

class PercentDecodeTest : public ::testing::TestWithParam<PercentDecodeCase> {};

TEST_P(PercentDecodeTest, DecodesEscapes) {
    EXPECT_EQ(PercentDecode(GetParam().input), GetParam().expected);
}

// Only a complete escape, '%' plus two hex digits of either case, is decoded. "%252F" yields "%2F"
// because the decoded '%' is not read again. '+' is not a space here.
const PercentDecodeCase kPercentCases[] = {
    {"Reserved", "%3A%3F%3D%26%2F%25", ":?=&/%"},
    {"LowerCaseHex", "%3a%3f", ":?"},
    {"Cyrillic", "%D8%F2", "\xD8\xF2"},
    {"OnePassOnly", "%252F", "%2F"},
    {"PlusStays", "a+b", "a+b"},
    {"NotHexStays", "%zz%4g", "%zz%4g"},
    {"CutShortAtEnd", "a%3", "a%3"},
    {"LonePercent", "%", "%"},
    {"Empty", "", ""},
};

INSTANTIATE_TEST_SUITE_P(Texts, PercentDecodeTest, ::testing::ValuesIn(kPercentCases),
                         [](const auto& row) { return std::string(row.param.name); });

// Trace: "." is dropped, then each ".." removes the segment before it (c, then b), leaving "/a/g".
// ".." at the root stays at "/".
TEST(RemoveDotSegments, Rfc3986Examples) {
    EXPECT_EQ(RemoveDotSegments("/a/b/c/./../../g"), "/a/g");
    EXPECT_EQ(RemoveDotSegments("mid/content=5/../6"), "mid/6");
    EXPECT_EQ(RemoveDotSegments("/.."), "/");
}

// Unlike ResolveLink, ResolveReference keeps the fragment ("#s"). "//g" replaces the authority,
// and ";x" replaces the last segment "d;p".
TEST(ResolveReference, Rfc3986NormalExamples) {
    const CUrlParts base = SplitUrl("http://a/b/c/d;p?q");
    const std::pair<const char*, const char*> cases[] = {
        {"g", "http://a/b/c/g"},      {"./g", "http://a/b/c/g"},
        {"g/", "http://a/b/c/g/"},    {"/g", "http://a/g"},
        {"//g", "http://g"},          {"?y", "http://a/b/c/d;p?y"},
        {"g?y", "http://a/b/c/g?y"},  {"#s", "http://a/b/c/d;p?q#s"},
        {";x", "http://a/b/c/;x"},    {"", "http://a/b/c/d;p?q"},
        {".", "http://a/b/c/"},       {"..", "http://a/b/"},
        {"../g", "http://a/b/g"},     {"../..", "http://a/"},
        {"../../../g", "http://a/g"}, {"g;x=1/../y", "http://a/b/c/y"},
    };
    // The reference is streamed with each failure, so a failing pair can be identified.
    for (auto [reference, expected] : cases) {
        EXPECT_EQ(ResolveReference(base, SplitUrl(reference)).ToString(), expected) << reference;
    }
}

}  // namespace
}  // namespace lze
