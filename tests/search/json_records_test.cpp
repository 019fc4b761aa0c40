/*
 * Tests the JSON records written for a harvested result page: the page goes through
 * CPageHarvest::OnPageLoaded with default settings, JsonRecords builds the records and JsonLine
 * renders them as one line. Cases cover a Google page with ads and organic results, Windows-1251
 * Yandex text that must come out in UTF-8, and pages that produce no records.
 */
#include "cli/json_records.h"

#include <gtest/gtest.h>

#include "engine/charset.h"

namespace lze::cli {
namespace {

CPageHarvest Harvest(const std::string& url, const std::string& page) {
    CPageHarvest harvest;
    harvest.OnPageLoaded(CPageDelivery{url, page, false, false}, CHarvestSettings{});
    return harvest;
}

// The records as `lze harvest` writes them; empty when the page has none.
std::string RecordsText(const CPageHarvest& harvest) {
    const std::optional<CJson> records = JsonRecords(harvest);
    if (!records) {
        return {};
    }
    const std::string line = JsonLine(*records);
    // Drops the final character JsonLine appends to end the line, so expectations carry no line
    // end.
    return line.substr(0, line.size() - 1);
}

TEST(JsonRecords, ResultPageListsEveryCollectionWithItsTotal) {
    const std::string page =
        "google <b>1</b><b>10</b><b>2,000</b>"
        "<a id=pa1 href=x>Top \"Ad\"</a><span class=a>a.com</span>line<br>two</font>"
        "<div class=g><a href=\"/url?&q=http://r.com/&e=1\">";
    // Both ad collections report total -1 while organic takes the page total 2000; the title is
    // lower-cased with its quotes escaped, and the <br> in the description becomes \n.
    EXPECT_EQ(RecordsText(Harvest("http://www.google.com/search?q=x", page)),
              "{"
              "\"topAds\":{\"total\":-1,\"records\":[{\"title\":\"top \\\"ad\\\"\","
              "\"description\":\"line\\ntwo\",\"visibleUrl\":\"a.com\","
              "\"absoluteUrl\":\"http://a.com\"}]},"
              "\"sideAds\":{\"total\":-1,\"records\":[]},"
              "\"organic\":{\"total\":2000,\"records\":[{\"title\":\"\",\"description\":\"\","
              "\"url\":\"http://r.com/\"}]}}");
}

TEST(JsonRecords, CyrillicTextsAreWrittenInUtf8) {
    const std::string page = Utf8ToWindows1251(
        "http://company.yandex.ru <div class=\"ad-market\"> <div class=\"cat\">Шторм</div>"
        "target=\"_blank\">Ставни</div>");
    const std::string json = RecordsText(Harvest("http://yandex.ru/yandsearch?text=x", page));
    EXPECT_NE(json.find("{\"title\":\"шторм\",\"description\":\"ставни\",\"visibleUrl\":\"\""),
              std::string::npos)
        << json;
}

TEST(JsonRecords, NoMemberForOtherOrRejectedPages) {
    // A non-search address yields nothing even when its page holds a marker, and a search address
    // whose page lacks the marker is rejected.
    EXPECT_EQ(RecordsText(Harvest("http://example.com/", "google <div class=g>")), "");
    EXPECT_EQ(RecordsText(Harvest("http://www.google.com/search?q=x", "no marker")), "");
}

}  // namespace
}  // namespace lze::cli
