/*
 * Tests the Rambler result-page parser: rows get a "<title>Rambler: x</title>" check marker, and
 * Repeat, ResultUrls and ResultsPage build pages of repeated ad blocks and organic links. Ad
 * blocks are only counted, each giving an empty record, while organic results keep their address
 * in its case and stop at ten.
 */
#include <gtest/gtest.h>

#include "serp_test_support.h"

namespace lze::test {
namespace {

TEST(RamblerParser, FixturePageYieldsEveryRecord) {
    CResultSlots slots;
    ParseRamblerPage(AsParsed(ReadSerpFile("rambler-fixture.html")), 1, slots);
    // The quoted href closes at its first quote: an empty address.
    EXPECT_EQ(Summarise(slots),
              (CParseSummary{12345,
                             {"", "", ""},
                             {""},
                             {"http://www.storm.example.ru/", "", "http://third.example.ru/"}}));
    // Ad blocks are counted, not read.
    EXPECT_EQ(AdRecords(slots.m_topAds), (std::vector<std::string>(3, "|||")));
    EXPECT_EQ(AdRecords(slots.m_sideAds), (std::vector<std::string>{"|||"}));
}

struct CRamblerRow {
    const char* name;
    std::string page;
    CParseSummary expected;
};

class RamblerParserTest : public testing::TestWithParam<CRamblerRow> {};

TEST_P(RamblerParserTest, Parses) {
    EXPECT_EQ(ParseAndSummarise(ParseRamblerPage, "<title>Rambler: x</title>" + GetParam().page),
              GetParam().expected);
}

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

// Builds the addresses r0.ru up to r(count-1).ru; the page builder and the expectations share it,
// so both list the same results in the same order.
std::vector<std::string> ResultUrls(int count) {
    std::vector<std::string> urls;
    for (int i = 0; i < count; ++i) {
        urls.push_back("http://r" + std::to_string(i) + ".ru/");
    }
    return urls;
}

std::string ResultsPage(int count) {
    std::string page;
    for (const std::string& url : ResultUrls(count)) {
        page += "<div class=\"ttl\"><a href=\"" + url + "\">x</a></div>";
    }
    return page;
}

// Only the opening of each ad block is matched; the side marker is compared with the page in lower
// case, so its capital letter does not stop the match.
const std::string kTopBlock = "<div class=\"text\" style=\"font-size:83%\">";
const std::string kSideBlock = "<a class=\"onclick=\"R(this, '')\"";

// The total follows the "документов:&nbsp;" marker and a bold tag, with commas or dots skipped,
// and is zero without the closing bold; capitalised markers still match. Twelve results yield only
// the first ten, while three yield all three.
INSTANTIATE_TEST_SUITE_P(
    Rows, RamblerParserTest,
    testing::Values(
        CRamblerRow{"EmptyPageStoresEmptyCollections", "", {0, {}, {}, {}}},
        CRamblerRow{"CyrillicTotalWithCommas",
                    "Найдено документов:&nbsp;<b>1,234,000</b>",
                    {1234000, {}, {}, {}}},
        CRamblerRow{"CapitalisedTotalMarkerStillMatches",
                    "ДОКУМЕНТОВ:&NBSP;<B>1.234</B>",
                    {1234, {}, {}, {}}},
        CRamblerRow{"TotalWithoutClosingBoldIsZero", "документов:&nbsp;<b>1234", {0, {}, {}, {}}},
        CRamblerRow{"ThreeTopBlocksThreeEmptyAds",
                    Repeat(kTopBlock + "ad</div>", 3),
                    {0, {"", "", ""}, {}, {}}},
        CRamblerRow{"SideBlocksMatchedLowerCased",
                    Repeat(kSideBlock + ">ad</a>", 2),
                    {0, {}, {"", ""}, {}}},
        CRamblerRow{"AdjacentBlocksEachCount", kTopBlock + kTopBlock, {0, {"", ""}, {}, {}}},
        CRamblerRow{"OrganicCappedAtTen", ResultsPage(12), {0, {}, {}, ResultUrls(10)}},
        CRamblerRow{"OrganicKeepsItsCase",
                    "<DIV CLASS=\"TTL\"><a href=\"http://www.Example.ru/Путь/Page\">",
                    {0, {}, {}, {"http://www.Example.ru/Путь/Page"}}},
        CRamblerRow{"OrganicBelowCapAllTaken", ResultsPage(3), {0, {}, {}, ResultUrls(3)}}),
    CRowName());

// Each page holds the engine's name but no title opening directly with "rambler:"; slots is reused
// across the three tries and stays empty, so nothing is stored before the throw.
TEST(RamblerParser, PageWithoutTitleMarkerThrows) {
    CResultSlots slots;
    // The engine's name elsewhere is not enough: the title must begin with it.
    for (const char* page : {"rambler", "<title>rambler</title>", "<title> rambler:"}) {
        try {
            ParseRamblerPage(page, 1, slots);
            ADD_FAILURE() << page;
        } catch (const CInvalidResultPage& error) {
            EXPECT_STREQ(error.what(), "Invalid Rambler web page format");
        }
    }
    EXPECT_TRUE(slots.m_topAds.empty());
}

}  // namespace
}  // namespace lze::test
