/*
 * Tests the Google result-page parser through shared helpers: each case parses a page into one
 * slot of a CResultSlots and compares a CParseSummary of the total, top-ad addresses, side-ad
 * addresses and organic addresses. A fixture file checks full ad records, and a table of small
 * pages, each given the "google" check marker, probes the total, ad and organic scans and where
 * each one stops. Two more tests cover a page without the marker and the slot number.
 */
#include <gtest/gtest.h>

#include "serp_test_support.h"

namespace lze::test {
namespace {

// The expected organic list keeps a raw /url link without "q=" and a related-pages search link
// next to the unwrapped redirects, because links that are not redirects are stored as the page
// gave them.
TEST(GoogleParser, FixturePageYieldsEveryRecord) {
    CResultSlots slots;
    ParseGooglePage(AsParsed(ReadSerpFile("google-fixture.html")), 1, slots);
    EXPECT_EQ(Summarise(slots),
              (CParseSummary{1234000,
                             {"ads.example.com", "http://two.example.com/"},
                             {"side.example.com", "www.side2.example.org"},
                             {"http://www.nhc.noaa.gov/", "http://en.wikipedia.org/wiki/Hurricane",
                              "http://www.example.net/no-end", "/url?sa=t&ct=res",
                              "/search?q=related:www.nhc.noaa.gov/"}}));
    EXPECT_EQ(AdRecords(slots.m_topAds),
              (std::vector<std::string>{
                  "storm shutters sale| cheap storm\nshutters today|ads.example.com|"
                  "http://ads.example.com",
                  "second top ad|second ad text|http://two.example.com/|http://two.example.com/"}));
    EXPECT_EQ(AdRecords(slots.m_sideAds),
              (std::vector<std::string>{
                  "side one|side text\nline two|side.example.com|http://side.example.com",
                  "side two|more text|www.side2.example.org|http://www.side2.example.org"}));
    // Organic records carry only their address, so every title and description stays empty; at(1)
    // also requires that slot 1 was filled.
    for (const auto& result : slots.m_organic.at(1)->m_results) {
        EXPECT_EQ(result->m_strTitle, "");
        EXPECT_EQ(result->m_strDescription, "");
    }
}

// One table row: the name becomes the test's name through CRowName, the page is the body after the
// check marker, and expected is the summary it must yield.
struct CGoogleRow {
    const char* name;
    std::string page;
    CParseSummary expected;
};

class GoogleParserTest : public testing::TestWithParam<CGoogleRow> {};

// Prefixing "google " supplies the check marker, so rows can leave it out and an empty row still
// parses instead of throwing.
TEST_P(GoogleParserTest, Parses) {
    EXPECT_EQ(ParseAndSummarise(ParseGooglePage, "google " + GetParam().page), GetParam().expected);
}

// A minimal top ad: the "pa" id opens it, the span holds the visible address and "</font>" closes
// it; rows append further ads after it.
const std::string kTopAd = "<a id=pa1 href=x>T</a><span class=a>a.com</span>d</font>";

// The total is the third bold number after a bold 1, with ",", "." and "&nbsp;" skipped, so
// "1.234&nbsp;5" reads 12345; it is zero when the bold 1, the third bold or its closing tag is
// missing. A top ad missing its span or font ends the top scan, as a side ad missing its break or
// green font ends the side scan. In "&q=" redirects with no "&e" the rest of the link is kept, so
// "&usg=z" stays.
INSTANTIATE_TEST_SUITE_P(
    Rows, GoogleParserTest,
    testing::Values(
        CGoogleRow{"EmptyPageStoresEmptyCollections", "", {0, {}, {}, {}}},
        CGoogleRow{"TotalIsThirdBoldNumber",
                   "<b>1</b> - <b>10</b> of about <b>1,234,000</b>",
                   {1234000, {}, {}, {}}},
        CGoogleRow{
            "TotalWithNbspAndDots", "<b>1</b><b>10</b><b>1.234&nbsp;5</b>", {12345, {}, {}, {}}},
        CGoogleRow{
            "TotalWithoutThirdBoldIsZero", "<b>1</b> - <b>10</b> of about 7", {0, {}, {}, {}}},
        CGoogleRow{"TotalWithoutClosingBoldIsZero", "<b>1</b><b>10</b><b>77", {0, {}, {}, {}}},
        CGoogleRow{"TotalWithoutBoldOneIsZero", "<b>2</b><b>10</b><b>77</b>", {0, {}, {}, {}}},
        CGoogleRow{"TwoTopAdsBothFound",
                   kTopAd + "<a id=pa2 href=y>U</a><span class=a>b.com</span>e</font>",
                   {0, {"a.com", "b.com"}, {}, {}}},
        // The scan resumes one byte after the previous ad's start, so an ad marker inside
        // an ad's own cut text is found again as an ad of its own.
        CGoogleRow{"NestedTopAdMarkerFoundAgain",
                   "<a id=pa1 href=x>T <a id=pa2 z>U</a><span class=a>a.com</span>d</font>",
                   {0, {"a.com", "a.com"}, {}, {}}},
        CGoogleRow{"TopAdWithoutFontEndsTopScan",
                   kTopAd + "<a id=pa2 href=y>U</a><span class=a>b.com</span>e"
                            "<a id=pa3 href=y>V</a>",
                   {0, {"a.com"}, {}, {}}},
        CGoogleRow{"TopAdWithoutSpanEndsTopScan",
                   kTopAd + "<a id=pa2 href=y>U</a>d</font>",
                   {0, {"a.com"}, {}, {}}},
        // A marker missing inside one ad is looked for further on, across the next ad.
        CGoogleRow{"TopAdTakesSpanOfNextAd",
                   "<a id=pa1 href=x>T</a>d</font>" + kTopAd,
                   {0, {"a.com", "a.com"}, {}, {}}},
        CGoogleRow{"SideAd",
                   "<a id=an1 href=x>S</a><br>text<font color=green>s.com</font>",
                   {0, {}, {"s.com"}, {}}},
        CGoogleRow{"SideAdWithoutFontEndsSideScan",
                   "<a id=an1 href=x>S</a><br>text<span>s.com</span>",
                   {0, {}, {}, {}}},
        CGoogleRow{"SideAdWithoutBreakEndsSideScan",
                   "<a id=an1 href=x>S</a>text<font>s.com</font>",
                   {0, {}, {}, {}}},
        CGoogleRow{"OrganicRedirectsUnwrapped",
                   "<div class=g><a href=\"/url?sa=t&q=http://a.com/&e=1\">"
                   "<div class=g><a href=\"/url?q=http://b.com/\">"
                   "<div class=g><a href=\"/url?sa=t&q=http://c.com/&usg=z\">",
                   {0, {}, {}, {"http://a.com/", "http://b.com/", "http://c.com/&usg=z"}}},
        CGoogleRow{"OrganicHasNoCap",
                   [] {
                       // Builds fifteen organic results; the expected list is built by the same
                       // loop, so all fifteen must come back, in page order.
                       std::string page;
                       for (int i = 0; i < 15; ++i) {
                           page += "<div class=g><a href=\"http://r" + std::to_string(i) + "/\">";
                       }
                       return page;
                   }(),
                   {0,
                    {},
                    {},
                    [] {
                        std::vector<std::string> urls;
                        for (int i = 0; i < 15; ++i) {
                            urls.push_back("http://r" + std::to_string(i) + "/");
                        }
                        return urls;
                    }()}},
        CGoogleRow{"OrganicWithoutClosingQuoteEndsScan",
                   "<div class=g><a href=\"http://a.com/\"><div class=g><a href=\"http://b",
                   {0, {}, {}, {"http://a.com/"}}},
        // Capitals on the page are lowered before the markers are compared; the addresses
        // keep them.
        CGoogleRow{"MarkupCaseDoesNotMatter",
                   "<DIV CLASS=G><A HREF=\"HTTP://A.COM/X\"><A ID=PA1 HREF=X>T</A>"
                   "<SPAN CLASS=A>A.COM</SPAN>D</FONT>",
                   {0, {"A.COM"}, {}, {"HTTP://A.COM/X"}}},
        CGoogleRow{"AddressesKeepTheirCase",
                   "<a id=pa1 href=x>T</a><span class=a>www.Shop.com/Rings</span>d</font>"
                   "<a id=an1 href=x>S</a><br>t<font color=green>Side.org/Win</font>"
                   "<div class=g><a href=\"http://www.w3.org/TR/ruby/\">",
                   {0, {"www.Shop.com/Rings"}, {"Side.org/Win"}, {"http://www.w3.org/TR/ruby/"}}},
        // The layout of 2008: the target is the first parameter, encoded, up to the next "&".
        CGoogleRow{"FirstParameterRedirectsUnwrapped",
                   "<div class=g><a href=\"/url?q=http://www.youtube.com/watch%3Fv%3DoZhWgTzS3sM"
                   "&sa=X&oi=video_result\">"
                   "<div class=g><a href=\"/url?q=http://A.com/p%3Fx%3D1%26y%3D2&sa=X\">"
                   "<div class=g><a href=\"/url?q=http%3A%2F%2FB.com%2F\">",
                   {0,
                    {},
                    {},
                    {"http://www.youtube.com/watch?v=oZhWgTzS3sM", "http://A.com/p?x=1&y=2",
                     "http://B.com/"}}},
        CGoogleRow{"FirstParameterRedirectWithoutTargetStaysRaw",
                   "<div class=g><a href=\"/url?q=&sa=X\">"
                   "<div class=g><a href=\"/url?q=/intl/en/&sa=X\">",
                   {0, {}, {}, {"/url?q=&sa=X", "/url?q=/intl/en/&sa=X"}}}),
    CRowName());

// The check comes before anything is stored: after the throw all three collections are still
// empty, and the message names the engine.
TEST(GoogleParser, PageWithoutCheckMarkerThrowsAndStoresNothing) {
    CResultSlots slots;
    try {
        ParseGooglePage("<div class=g><a href=\"http://a.com/\">", 1, slots);
        FAIL() << "no throw";
    } catch (const CInvalidResultPage& error) {
        EXPECT_STREQ(error.what(), "Invalid Google web page format");
    }
    EXPECT_TRUE(slots.m_topAds.empty());
    EXPECT_TRUE(slots.m_sideAds.empty());
    EXPECT_TRUE(slots.m_organic.empty());
}

// Slot 7 is filled in all three collections, even the ad collections that have no ads, and slot 1
// stays absent, so the slot comes from the caller.
TEST(GoogleParser, StoresInTheSlotItIsGiven) {
    CResultSlots slots;
    ParseGooglePage("google <div class=g><a href=\"http://a.com/\">", 7, slots);
    EXPECT_EQ(slots.m_organic.count(7), 1u);
    EXPECT_EQ(slots.m_topAds.count(7), 1u);
    EXPECT_EQ(slots.m_sideAds.count(7), 1u);
    EXPECT_EQ(slots.m_organic.count(1), 0u);
}

}  // namespace
}  // namespace lze::test
