/*
 * Checks the Yahoo result parser on its fixture page, on generated pages and on small table rows.
 * Each row's page is parsed into fresh slots, and its slot-1 summary is compared whole, so the
 * total, the side-ad visible addresses and the organic addresses are all checked at once. Every
 * expected summary here leaves the top-ad list empty.
 */
#include <gtest/gtest.h>

#include "engine/charset.h"
#include "serp_test_support.h"

namespace lze::test {
namespace {

// Collects the lower-cased titles of the organic results in slot 1 and checks that none carries a
// description; at() throws if the parser stored no organic slot 1.
std::vector<std::string> OrganicTitles(const CResultSlots& slots) {
    std::vector<std::string> titles;
    for (const auto& result : slots.m_organic.at(1)->m_results) {
        titles.push_back(Windows1251ToUtf8(result->m_strTitle));
        EXPECT_EQ(result->m_strDescription, "");
    }
    return titles;
}

TEST(YahooParser, FixturePageYieldsEveryRecord) {
    CResultSlots slots;
    ParseYahooPage(AsParsed(ReadSerpFile("yahoo-fixture.html")), 1, slots);
    // The expected summary lists the total first, then the top ads, the side ads and the organic
    // addresses.
    EXPECT_EQ(Summarise(slots),
              (CParseSummary{2345678,
                             {},
                             {"www.ad1.example.com", "http://ad2.example.com/", "side.example.com"},
                             {"http://www.storm.example.org/", "http://wrapped.example.org/",
                              "http://shutters.example.com/"}}));
    EXPECT_EQ(AdRecords(slots.m_sideAds),
              (std::vector<std::string>{
                  "storm shutters direct| shutters\nfor everyhome|www.ad1.example.com|"
                  "http://www.ad1.example.com",
                  "second ad|text two|http://ad2.example.com/|http://ad2.example.com/",
                  "side ad|side text\nmore|side.example.com|http://side.example.com"}));
    EXPECT_EQ(OrganicTitles(slots),
              (std::vector<std::string>{"the storm page", "wrapped result", "shutters"}));
}

// Fifteen results go in and only the first ten come out. Each title is the lower-cased anchor text
// with its bold tags dropped, so "Result <b>3</b>" becomes "result 3", and no title takes text
// from the next result.
TEST(YahooParser, FifteenResultsYieldTheFirstTenEachWithItsOwnTitle) {
    std::string page = "yahoo";
    std::vector<std::string> titles;
    std::vector<std::string> urls;
    for (int i = 1; i <= 15; ++i) {
        const std::string n = std::to_string(i);
        page += "<li><a class=\"yschttl\" href=\"http://r" + n + ".com/\">Result <b>" + n +
                "</b></a> snippet " + n;
        if (i <= 10) {
            titles.push_back("result " + n);
            urls.push_back("http://r" + n + ".com/");
        }
    }
    CResultSlots slots;
    ParseYahooPage(AsParsed(page), 1, slots);
    EXPECT_EQ(Summarise(slots).organic, urls);
    EXPECT_EQ(OrganicTitles(slots), titles);
}

struct CYahooRow {
    const char* name;
    std::string page;
    CParseSummary expected;
};

class YahooParserTest : public testing::TestWithParam<CYahooRow> {};

TEST_P(YahooParserTest, Parses) {
    // The "yahoo " prefix supplies the check marker; a page without it is rejected, as the throw
    // test below shows.
    EXPECT_EQ(ParseAndSummarise(ParseYahooPage, "yahoo " + GetParam().page), GetParam().expected);
}

// An ad of the first kind: a click-redirect link, then the visible address in <em>, then a closing
// </div> that ends the record.
const std::string kFirstKind =
    "<div><a href=\"http://rds.yahoo.com/_ylt=1/**a\">A</a><em>a.com</em>text</div>";
// An ad of the second kind: a list item whose visible address in <em> follows the text <div>.
const std::string kSecondKind =
    "<li><a href=\"http://rds.yahoo.com/_ylt=2/**b\">B</a><div>text</div><em>b.com</em>";

// TotalWithCommas shows digits gathered across commas, so 1,234,000 gives 1234000, and
// TotalWithoutForIsZero shows the count is taken only when " for" follows it.
// ClickRedirectsUnwrapped decodes %3a, %3F, %3D and %26 in either letter case.
INSTANTIATE_TEST_SUITE_P(
    Rows, YahooParserTest,
    testing::Values(
        CYahooRow{"EmptyPageStoresEmptyCollections", "", {0, {}, {}, {}}},
        CYahooRow{"TotalWithCommas", "1 - 10 of about 1,234,000 for x", {1234000, {}, {}, {}}},
        CYahooRow{"TotalWithoutForIsZero", "1 - 10 of about 1,234,000", {0, {}, {}, {}}},
        CYahooRow{"FirstKindBeforeSecondKindWhateverThePageOrder",
                  kSecondKind + kFirstKind,
                  {0, {}, {"a.com", "b.com"}, {}}},
        CYahooRow{"AdsOfOtherHostsAreNotAds",
                  "<div><a href=\"http://ads.example.com/_ylt=1\">A</a><em>a.com</em>t</div>",
                  {0, {}, {}, {}}},
        CYahooRow{"FirstKindWithoutDivEndEndsItsScan",
                  kFirstKind + "<div><a href=\"http://rds.yahoo.com/_ylt=3\">C</a><em>c.com</em>",
                  {0, {}, {"a.com"}, {}}},
        CYahooRow{"SecondKindWithoutAddressEndsItsScan",
                  kSecondKind + "<li><a href=\"http://rds.yahoo.com/_ylt=4\">D</a><div>t</div>",
                  {0, {}, {"b.com"}, {}}},
        CYahooRow{"OrganicRedirectUnwrapped",
                  "<a class=\"yschttl\" href=\"/url?x&q=http://a.com/&e=2\">A</a>",
                  {0, {}, {}, {"http://a.com/"}}},
        // The address is the first href after the marker, even one of a later link.
        CYahooRow{"OrganicWithoutHrefTakesNextHref",
                  "<a class=\"yschttl\" name=x>A</a>"
                  "<a class=\"yschttl\" href=\"http://b.com/\">B</a>",
                  {0, {}, {}, {"http://b.com/", "http://b.com/"}}},
        CYahooRow{
            "OrganicWithoutHrefEndsScan", "<a class=\"yschttl\" name=x>A</a>", {0, {}, {}, {}}},
        CYahooRow{"OrganicWithoutTitleEndEndsScan",
                  "<a class=\"yschttl\" href=\"http://b.com/\">B",
                  {0, {}, {}, {}}},
        CYahooRow{"AdAddressesKeepTheirCase",
                  "<div><a href=\"http://rds.yahoo.com/_ylt=1/**a\">A</a><em>www.Ad.com/Offer</em>"
                  "t</div><li><a href=\"http://rds.yahoo.com/_ylt=2/**b\">B</a><div>t</div>"
                  "<em>Side.com/Deal</em>",
                  {0, {}, {"www.Ad.com/Offer", "Side.com/Deal"}, {}}},
        // Result links run through the click-redirect host: the target follows "**".
        CYahooRow{"ClickRedirectsUnwrapped",
                  "<a class=\"yschttl\" href=\"http://rds.yahoo.com/_ylt=A0oG;_ylu=X3o-/SIG=11d/"
                  "EXP=1/**http%3a//www.Python.org/Doc/\">A</a>"
                  "<a class=\"yschttl\" href=\"http://rds.yahoo.com/_ylt=B/**http%3A//b.com/"
                  "p%3Fq%3Dx%26r%3Dy\">B</a>",
                  {0, {}, {}, {"http://www.Python.org/Doc/", "http://b.com/p?q=x&r=y"}}},
        CYahooRow{
            "ClickRedirectWithoutTargetStaysRaw",
            "<a class=\"yschttl\" href=\"http://rds.yahoo.com/_ylt=C/SIG=1/\">C</a>"
            "<a class=\"yschttl\" href=\"http://rds.yahoo.com/_ylt=D/**\">D</a>",
            {0, {}, {}, {"http://rds.yahoo.com/_ylt=C/SIG=1/", "http://rds.yahoo.com/_ylt=D/**"}}},
        // The page header's "Yahoo!" link fits the second ad marker; the next "<div>" and
        // "<em>" lie in the results, so the record's address is a page size. The record stays;
        // the page harvest does not take its address.
        CYahooRow{"HeaderLinkCaughtByAdMarker",
                  "<ul><li><a href=\"http://rds.yahoo.com/_ylt=H/**http%3a//www.yahoo.com/\">"
                  "Yahoo!</a></li></ul><div>abstract</div><span>www.a.com</span> - <em>73k</em>",
                  {0, {}, {"73k"}, {}}}),
    CRowName());

// A rejected page throws CInvalidResultPage with the Yahoo message and leaves no organic
// collection in the slots.
TEST(YahooParser, PageWithoutCheckMarkerThrows) {
    CResultSlots slots;
    EXPECT_THROW(ParseYahooPage(kFirstKind.substr(0, 20), 1, slots), CInvalidResultPage);
    try {
        ParseYahooPage("google", 1, slots);
    } catch (const CInvalidResultPage& error) {
        EXPECT_STREQ(error.what(), "Invalid Yahoo web page format");
    }
    EXPECT_TRUE(slots.m_organic.empty());
}

}  // namespace
}  // namespace lze::test
