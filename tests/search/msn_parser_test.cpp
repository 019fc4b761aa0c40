/*
 * Tests the MSN result-page parser: a fixture checks full ad records, and table rows, each
 * prefixed with the "msn" check marker, probe the total, the region-gated ad scans and the organic
 * scan. TopAd and SideAd build ads in the two markups the parser reads, and kTopRegion and
 * kSideRegion open the regions that let ads be read at all.
 */
#include <gtest/gtest.h>

#include "serp_test_support.h"

namespace lze::test {
namespace {

TEST(MsnParser, FixturePageYieldsEveryRecord) {
    CResultSlots slots;
    ParseMsnPage(AsParsed(ReadSerpFile("msn-fixture.html")), 1, slots);
    EXPECT_EQ(Summarise(slots),
              (CParseSummary{3456789,
                             {"www.gear.example.com", "local.example.com"},
                             {"www.side.example.com"},
                             {"http://www.storm.example.com/", "http://second.example.com/page"}}));
    EXPECT_EQ(AdRecords(slots.m_topAds),
              (std::vector<std::string>{
                  "storm gear|gear for storms|www.gear.example.com|http://www.gear.example.com",
                  "local ad|local\noffer|local.example.com|http://local.example.com"}));
    EXPECT_EQ(AdRecords(slots.m_sideAds),
              (std::vector<std::string>{
                  "side ad|side text\nhere|www.side.example.com|http://www.side.example.com"}));
}

struct CMsnRow {
    const char* name;
    std::string page;
    CParseSummary expected;
};

class MsnParserTest : public testing::TestWithParam<CMsnRow> {};

// Prefixing "msn " supplies the check marker, so an empty row parses to empty collections.
TEST_P(MsnParserTest, Parses) {
    EXPECT_EQ(ParseAndSummarise(ParseMsnPage, "msn " + GetParam().page), GetParam().expected);
}

// Ads are read only after their region marker; these headings are in capitals and still match,
// since markers are compared with the page in lower case.
const std::string kTopRegion = "<div id=\"ads_topC\"><h2>SPONSORED SITES</h2><ul>";
const std::string kSideRegion = "<div id=\"ads_rightC\"><h2>SPONSORED SITES</h2><ul>";
// A top ad: the visible address follows " - " inside the span, and the href decides whether the
// item counts as an ad.
std::string TopAd(const std::string& href, const std::string& visible) {
    return "<li><h3><a href=\"" + href + "\">T</a><span> - " + visible + "</span>d</p></li>";
}
// A side ad: the visible address is the paragraph after the one with class "first"; without that
// paragraph the side scan ends.
std::string SideAd(const std::string& href, const std::string& visible) {
    return "<li><h3><a href=\"" + href + "\">S</a></h3><p class=\"first\">d</p><p>" + visible +
           "</p></li>";
}

// The total needs the "results" word after the page count, commas skipped. Organic results start
// at the first-result item and then take every later heading link, ad headings included. A top ad
// counts when its link goes to the ad-click host, or to the local-ad path when no ad-click link
// follows at all; the top scan runs past its region, and links to other hosts are not ads.
INSTANTIATE_TEST_SUITE_P(
    Rows, MsnParserTest,
    testing::Values(
        CMsnRow{"EmptyPageStoresEmptyCollections", "", {0, {}, {}, {}}},
        CMsnRow{"TotalWithCommas",
                "<H1>Web Results</H1><H5>Page 1 of 1,234,000 results",
                {1234000, {}, {}, {}}},
        CMsnRow{"TotalWithoutResultsWordIsZero",
                "<h1>web results</h1><h5>page 1 of 12",
                {0, {}, {}, {}}},
        CMsnRow{
            "NoFirstResultNoOrganic", "<h3><a href=\"http://a.com/\">a</a></h3>", {0, {}, {}, {}}},
        CMsnRow{"OrganicStartsAtFirstResult",
                "<h3><a href=\"http://before.com/\"><li class=\"firstresult\">"
                "<h3><a href=\"http://a.com/\"><h3><a href=\"http://b.com/\">",
                {0, {}, {}, {"http://a.com/", "http://b.com/"}}},
        CMsnRow{"OrganicTakesLaterAdHeadings",
                "<li class=\"firstresult\"><h3><a href=\"http://a.com/\">" + kSideRegion +
                    SideAd("/act2.aspx?q=x", "s.com"),
                {0, {}, {"s.com"}, {"http://a.com/", "/act2.aspx?q=x"}}},
        CMsnRow{"AdsWithoutRegionMarkerAreNotRead",
                TopAd("http://g.msn.com/1", "a.com") + SideAd("/act2.aspx?q=x", "s.com"),
                {0, {}, {}, {}}},
        // The local-ad marker is sought only when no ad-click link follows at all.
        CMsnRow{"AdClickHostTakenBeforeEarlierLocalAd",
                kTopRegion + TopAd("/act2.aspx?q=local", "local.com") +
                    TopAd("http://g.msn.com/1", "host.com"),
                {0, {"host.com"}, {}, {}}},
        CMsnRow{"TopScanRunsPastItsRegion",
                kTopRegion + TopAd("http://g.msn.com/1", "a.com") + "</ul></div><p>" +
                    TopAd("http://g.msn.com/2", "b.com"),
                {0, {"a.com", "b.com"}, {}, {}}},
        CMsnRow{"OtherHostIsNotAnAd",
                kTopRegion + TopAd("http://ads.example.com/1", "a.com"),
                {0, {}, {}, {}}},
        CMsnRow{"SideAdWithoutAddressEndsScan",
                kSideRegion + SideAd("http://g.msn.com/1", "a.com") +
                    "<li><h3><a href=\"http://g.msn.com/2\">S</a></h3><p class=\"first\">d</p>",
                {0, {}, {"a.com"}, {}}},
        CMsnRow{"AddressesKeepTheirCase",
                kTopRegion + TopAd("http://g.msn.com/1", "WWW.Gear.com/Tents") + kSideRegion +
                    SideAd("/act2.aspx?q=x", "Side.com/Deal") +
                    "<li class=\"firstresult\"><h3><a href=\"http://Example.com/Page\">",
                {0, {"WWW.Gear.com/Tents"}, {"Side.com/Deal"}, {"http://Example.com/Page"}}}),
    CRowName());

// Without the "msn" marker the parser throws with the engine's message, and the organic collection
// stays empty.
TEST(MsnParser, PageWithoutCheckMarkerThrows) {
    CResultSlots slots;
    try {
        ParseMsnPage("<li class=\"firstresult\"><h3><a href=\"http://a.com/\">", 1, slots);
        FAIL() << "no throw";
    } catch (const CInvalidResultPage& error) {
        EXPECT_STREQ(error.what(), "Invalid MSN web page format");
    }
    EXPECT_TRUE(slots.m_organic.empty());
}

}  // namespace
}  // namespace lze::test
