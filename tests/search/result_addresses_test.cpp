// The addresses a result page hands on to a run: as the page wrote them, click redirects
// unwrapped, and nothing that is no address.
#include <gtest/gtest.h>

#include "engine/charset.h"
#include "pipeline/page_harvest.h"
#include "serp_test_support.h"

namespace lze::test {
namespace {

struct CAddressesRow {
    const char* name;
    std::string searchUrl;
    std::string page;  // UTF-8
    StringList expected;
};

class ResultAddressesTest : public testing::TestWithParam<CAddressesRow> {};

TEST_P(ResultAddressesTest, HarvestsTheMendedAddresses) {
    // Without the page's links the records are still read from the page as it came, in its
    // letters' case, not from the lower-cased copy the keywords are taken from.
    for (const bool collectLinks : {true, false}) {
        CPageHarvest harvest;
        CPageDelivery delivery{GetParam().searchUrl, GetParam().page, false, false};
        delivery.collectLinks = collectLinks;
        harvest.OnPageLoaded(std::move(delivery), CHarvestSettings{});
        StringList urls;
        for (const std::string& url : harvest.m_resultUrls) {
            urls.push_back(Windows1251ToUtf8(url));
        }
        EXPECT_EQ(urls, GetParam().expected) << "links collected: " << collectLinks;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Engines, ResultAddressesTest,
    testing::Values(
        // Mixed-case ad and result addresses, first-parameter redirects with encoded targets,
        // a redirect without a target, a related-pages link and a side ad showing "73k".
        CAddressesRow{"GoogleRedirectsFixture",
                      "http://www.google.com/search?q=ruby",
                      ReadSerpFile("google-redirects.html"),
                      {"www.Ruby-Shop.example.com/Rings", "Courses.example.org/Ruby",
                       "http://www.ruby-lang.org/en/", "http://www.w3.org/TR/ruby/",
                       "http://www.youtube.com/watch?v=oZhWgTzS3sM",
                       "http://en.wikipedia.org/wiki/"
                       "Ruby_(programming_language)?printable=yes&oldid=1"}},
        // Results behind "**" click redirects, a header link that the second ad marker
        // catches (its address is the page size "73k"), and a redirect without a target,
        // which stays as it is.
        CAddressesRow{"YahooRedirectsFixture",
                      "http://search.yahoo.com/search?p=python+site%3Apython.org",
                      ReadSerpFile("yahoo-redirects.html"),
                      {"www.Training.example.com/Python", "http://www.python.org/",
                       "http://docs.python.org/Lib/module-HTMLParser.html",
                       "http://wiki.python.org/moin/BeginnersGuide?action=show&redirect=Beginners",
                       "http://rds.yahoo.com/_ylt=A0oGkmFW/SIG=15/"}},
        CAddressesRow{"MsnMixedCase",
                      "http://search.msn.com/results.aspx?q=tents",
                      "msn <div id=\"ads_topC\"><h2>SPONSORED SITES</h2><ul><li><h3><a "
                      "href=\"http://g.msn.com/1\">T</a><span> - WWW.Gear.example.com/Tents"
                      "</span>d</p></li><li><h3><a href=\"http://g.msn.com/2\">U</a>"
                      "<span> - 12k</span>d</p></li>"
                      "<li class=\"firstresult\"><h3><a href=\"http://Example.com/Page\">",
                      {"WWW.Gear.example.com/Tents", "http://Example.com/Page"}},
        CAddressesRow{"RamblerMixedCase",
                      "http://nova.rambler.ru/srch?words=x",
                      "<meta charset=utf-8><title>Rambler: x</title><div class=\"ttl\"><a "
                      "href=\"http://www.Example.ru/Путь\">a</a></div>"
                      "<div class=\"ttl\"><a href=\"/click?x=1\">b</a></div>",
                      {"http://www.Example.ru/Путь"}},
        CAddressesRow{"YandexMixedCase",
                      "http://yandex.ru/yandsearch?text=x",
                      "<meta charset=utf-8>http://company.yandex.ru/ <a tabindex=\"1\" "
                      "href=\"http://Example.ru/Шторм\">a</a><a tabindex=\"2\" "
                      "href=\"javascript:void(0)\">b</a>",
                      {"http://Example.ru/Шторм"}}),
    CRowName());

// The records behind the Yahoo fixture: the caught header link is there with its page size,
// only the harvest leaves it out.
TEST(ResultAddresses, YahooHeaderLinkIsARecordWithAPageSize) {
    CResultSlots slots;
    ParseYahooPage(AsParsed(ReadSerpFile("yahoo-redirects.html")), 1, slots);
    EXPECT_EQ(Summarise(slots).sideAds,
              (std::vector<std::string>{"www.Training.example.com/Python", "73k"}));
    EXPECT_EQ(AdRecords(slots.m_sideAds).back().substr(0, 7), "yahoo!|");
}

}  // namespace
}  // namespace lze::test
