/*
 * Checks the Yandex result parser on its fixture page and on table rows whose pages start with the
 * company link the parser requires. Yandex ads keep their title and text but get no visible or
 * absolute address, so every side-ad entry in these summaries is an empty string.
 */
#include <gtest/gtest.h>

#include "serp_test_support.h"

namespace lze::test {
namespace {

TEST(YandexParser, FixturePageYieldsEveryRecord) {
    CResultSlots slots;
    ParseYandexPage(AsParsed(ReadSerpFile("yandex-fixture.html")), 1, slots);
    EXPECT_EQ(
        Summarise(slots),
        (CParseSummary{
            1234, {}, {"", ""}, {"http://www.storm.example.ru/", "http://wiki.example.ru/Шторм"}}));
    // Ads keep their texts but carry no address, not even a derived one.
    EXPECT_EQ(AdRecords(slots.m_sideAds), (std::vector<std::string>{"шторм магазин|лучшие\nцены||",
                                                                    "ставни|ставни на заказ||"}));
}

struct CYandexRow {
    const char* name;
    std::string page;
    CParseSummary expected;
};

class YandexParserTest : public testing::TestWithParam<CYandexRow> {};

TEST_P(YandexParserTest, Parses) {
    EXPECT_EQ(ParseAndSummarise(ParseYandexPage, "http://company.yandex.ru/ " + GetParam().page),
              GetParam().expected);
}

const std::string kAd =
    "<div class=\"ad-market\"> <div class=\"cat\">T</div><a target=\"_blank\">D</div>";

// Gives the expected addresses for ResultsPage(count), starting at r0.ru, so a capped parse can be
// compared with a shorter list of the same addresses.
std::vector<std::string> ResultUrls(int count) {
    std::vector<std::string> urls;
    for (int i = 0; i < count; ++i) {
        urls.push_back("http://r" + std::to_string(i) + ".ru/");
    }
    return urls;
}

// Writes one tabindex="1" link per address, which is the form the organic scan reads.
std::string ResultsPage(int count) {
    std::string page;
    for (const std::string& url : ResultUrls(count)) {
        page += "<li><a tabindex=\"1\" href=\"" + url + "\">x</a>";
    }
    return page;
}

// The total keeps every digit and drops the separators between them, so "1,234&nbsp;567.8" gives
// 12345678. The heading also matches with a capital first letter, and a missing </b> leaves the
// total at 0.
INSTANTIATE_TEST_SUITE_P(
    Rows, YandexParserTest,
    testing::Values(
        CYandexRow{"EmptyPageStoresEmptyCollections", "", {0, {}, {}, {}}},
        CYandexRow{"TotalWithCapitalFirstLetterAndSeparators",
                   "Результат поиска: страниц&nbsp;&mdash; <b>1,234&nbsp;567.8</b>",
                   {12345678, {}, {}, {}}},
        CYandexRow{"TotalWithoutClosingBoldIsZero",
                   "результат поиска: страниц&nbsp;&mdash; <b>5",
                   {0, {}, {}, {}}},
        CYandexRow{"TwoAds", kAd + kAd, {0, {}, {"", ""}, {}}},
        // The title marker carries its leading space.
        CYandexRow{
            "AdWithoutSpacedTitleMarkerEndsScan",
            kAd + "<div class=\"ad-market\"><div class=\"cat\">T</div>target=\"_blank\">D</div>",
            {0, {}, {""}, {}}},
        CYandexRow{"AdWithoutTextEndsScan",
                   kAd + "<div class=\"ad-market\"> <div class=\"cat\">T</div>",
                   {0, {}, {""}, {}}},
        CYandexRow{"OrganicCappedAtTen", ResultsPage(12), {0, {}, {}, ResultUrls(10)}},
        CYandexRow{"OrganicRedirectUnwrapped",
                   "<a tabindex=\"1\" href=\"/url?x&q=http://a.ru/&e=1\">",
                   {0, {}, {}, {"http://a.ru/"}}},
        CYandexRow{"OrganicKeepsItsCase",
                   "<A TABINDEX=\"1\" HREF=\"http://Example.ru/Шторм?Q=Ветер\">",
                   {0, {}, {}, {"http://Example.ru/Шторм?Q=Ветер"}}}),
    CRowName());

// Each of the three pages must throw, and ADD_FAILURE flags one that parses. The shared slots must
// end with no side-ad collection.
TEST(YandexParser, PageWithoutCompanyLinkThrows) {
    CResultSlots slots;
    for (const char* page : {"yandex", "company.yandex.ru", "https://company.yandex.ru/"}) {
        try {
            ParseYandexPage(page, 1, slots);
            ADD_FAILURE() << page;
        } catch (const CInvalidResultPage& error) {
            EXPECT_STREQ(error.what(), "Invalid Yandex web page format");
        }
    }
    EXPECT_TRUE(slots.m_sideAds.empty());
}

}  // namespace
}  // namespace lze::test
