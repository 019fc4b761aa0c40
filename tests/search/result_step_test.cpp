// The result step of the page harvest: what a result page leaves in the page state.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/charset.h"
#include "engine/link_join.h"
#include "engine/page_parser.h"
#include "engine/text.h"
#include "pipeline/page_harvest.h"
#include "serp_test_support.h"

namespace lze::test {
namespace {

class ResultStepTest : public testing::Test {
  protected:
    void Load(const std::string& url, const std::string& page) {
        m_harvest.OnPageLoaded(CPageDelivery{url, page, false, false}, m_settings);
    }
    void ExpectNoResults() const {
        EXPECT_TRUE(m_harvest.m_slots.m_topAds.empty());
        EXPECT_TRUE(m_harvest.m_slots.m_sideAds.empty());
        EXPECT_TRUE(m_harvest.m_slots.m_organic.empty());
        EXPECT_EQ(m_harvest.m_pTopAds, nullptr);
        EXPECT_EQ(m_harvest.m_pSideAds, nullptr);
        EXPECT_EQ(m_harvest.m_pOrganic, nullptr);
        EXPECT_TRUE(m_harvest.m_resultUrls.empty());
    }
    bool HasKeyword(const std::string& keyword) const {
        const StringList& k = m_harvest.m_pageKeywords;
        return std::find(k.begin(), k.end(), keyword) != k.end();
    }

    CHarvestSettings m_settings;
    CPageHarvest m_harvest;
};

TEST_F(ResultStepTest, ResultAddressesReplaceLinksTopThenSideThenOrganic) {
    Load("http://www.google.com/search?q=hurricane", ReadSerpFile("google-fixture.html"));
    EXPECT_EQ(
        m_harvest.m_resultUrls,
        (StringList{"ads.example.com", "http://two.example.com/", "side.example.com",
                    "www.side2.example.org", "http://www.nhc.noaa.gov/",
                    "http://en.wikipedia.org/wiki/Hurricane", "http://www.example.net/no-end"}));
    // The redirect without a target and the related-pages link stay in the collection as
    // relative links, which are not harvested.
    EXPECT_EQ(m_harvest.m_pOrganic->m_results.size(), 5u);
    EXPECT_EQ(m_harvest.m_pTopAds, m_harvest.m_slots.m_topAds.at(1).get());
    EXPECT_EQ(m_harvest.m_pSideAds, m_harvest.m_slots.m_sideAds.at(1).get());
    ASSERT_EQ(m_harvest.m_pOrganic, m_harvest.m_slots.m_organic.at(1).get());
    EXPECT_EQ(m_harvest.m_pOrganic->m_nTotal, 1234000);
    // The page's own keywords are harvested as on any page.
    EXPECT_EQ(m_harvest.m_pageKeywords, (StringList{"hurricane shutters"}));
}

TEST_F(ResultStepTest, RejectedPageLeavesNoResultsAndNoLinks) {
    Load("http://www.google.com/search?q=hurricane", ReadSerpFile("google-fixture.html"));
    ASSERT_FALSE(m_harvest.m_resultUrls.empty());
    // A Yandex address whose page lacks the company link: its own links are dropped too.
    Load("http://yandex.ru/yandsearch?text=x",
         "<title>Yandex</title><a href=\"http://a.ru/\">a</a><a tabindex=1 href=\"http://b.ru/\">");
    ExpectNoResults();
    EXPECT_EQ(m_harvest.m_pageKeywords, (StringList{"yandex"}));
}

TEST_F(ResultStepTest, SecondEngineOfOneAddressWins) {
    const std::string page =
        "google yahoo <div class=g><a href=\"http://google-result.com/\">g</a></div>"
        "<a class=\"yschttl\" href=\"http://yahoo-result.com/\">Y</a>";
    // Google's parser runs first and Yahoo's collections replace its own.
    Load("http://search.yahoo.com/search?p=google", page);
    EXPECT_EQ(m_harvest.m_resultUrls, (StringList{"http://yahoo-result.com/"}));
    ASSERT_NE(m_harvest.m_pOrganic, nullptr);
    EXPECT_EQ(m_harvest.m_pOrganic->m_results.at(0)->m_strTitle, "y");
}

TEST_F(ResultStepTest, SecondEngineRejectingLeavesNothingOfTheFirst) {
    Load("http://www.google.com/search?q=rambler",
         "google <div class=g><a href=\"http://google-result.com/\">g</a></div>");
    ExpectNoResults();
}

TEST_F(ResultStepTest, RecordsWithoutAddressAreNotHarvested) {
    Load("http://nova.rambler.ru/srch?words=x", ReadSerpFile("rambler-fixture.html"));
    ASSERT_NE(m_harvest.m_pTopAds, nullptr);
    EXPECT_EQ(m_harvest.m_pTopAds->m_ads.size(), 3u);
    EXPECT_EQ(m_harvest.m_pSideAds->m_ads.size(), 1u);
    EXPECT_EQ(m_harvest.m_pOrganic->m_nTotal, 12345);
    EXPECT_EQ(m_harvest.m_resultUrls,
              (StringList{"http://www.storm.example.ru/", "http://third.example.ru/"}));

    Load("http://yandex.ru/yandsearch?text=x", ReadSerpFile("yandex-fixture.html"));
    EXPECT_EQ(m_harvest.m_pSideAds->m_ads.size(), 2u);
    EXPECT_EQ(m_harvest.m_pOrganic->m_nTotal, 1234);
    EXPECT_EQ(m_harvest.m_resultUrls,
              (StringList{"http://www.storm.example.ru/",
                          Utf8ToWindows1251("http://wiki.example.ru/Шторм")}));
}

TEST_F(ResultStepTest, PageWithNoRecordsStoresEmptyCollections) {
    Load("http://search.msn.com/results.aspx?q=x", "<a href=\"http://msn.com/\">msn</a>");
    ASSERT_NE(m_harvest.m_pOrganic, nullptr);
    EXPECT_TRUE(m_harvest.m_pOrganic->m_results.empty());
    EXPECT_EQ(m_harvest.m_pOrganic->m_nTotal, 0);
    EXPECT_TRUE(m_harvest.m_resultUrls.empty());
}

TEST_F(ResultStepTest, SecondResultPageReplacesTheFirst) {
    Load("http://www.google.com/search?q=hurricane", ReadSerpFile("google-fixture.html"));
    Load("http://search.msn.com/results.aspx?q=x", ReadSerpFile("msn-fixture.html"));
    EXPECT_EQ(m_harvest.m_pOrganic->m_nTotal, 3456789);
    EXPECT_EQ(m_harvest.m_slots.m_organic.size(), 1u);
    EXPECT_EQ(m_harvest.m_resultUrls.front(), "www.gear.example.com");
}

TEST_F(ResultStepTest, EngineMarkerIsCaseSensitiveInTheAddress) {
    const std::string url = "http://WWW.GOOGLE.COM/search?q=x";
    const std::string page = ReadSerpFile("google-fixture.html");
    Load(url, page);
    EXPECT_TRUE(m_harvest.m_slots.m_organic.empty());
    // Not a result page: the links are the page's own.
    StringList links;
    ExtractLinks(page, GetHostName(url), url, links);
    ASSERT_FALSE(links.empty());
    EXPECT_EQ(m_harvest.m_resultUrls, links);
}

TEST_F(ResultStepTest, EverySettingOffStillFillsResultAddresses) {
    m_settings.bShouldExtractKeywordsFromMetaTags = m_settings.bGrabAlt = false;
    m_settings.bGrabH1 = m_settings.bGrabH2 = m_settings.bGrabH3 = false;
    m_settings.bGrabH4 = m_settings.bGrabH5 = m_settings.bGrabTitle = false;
    Load("http://search.yahoo.com/search?p=storm", ReadSerpFile("yahoo-fixture.html"));
    EXPECT_TRUE(m_harvest.m_pageKeywords.empty());
    EXPECT_EQ(m_harvest.m_resultUrls.size(), 6u);
}

// Real result pages: their own keywords, and only result addresses to harvest.
TEST_F(ResultStepTest, RealGooglePageOf2007) {
    m_settings.bShouldExtractKeywordsFromHTML = true;
    Load("http://www.google.com/search?q=%22hurricane+katrina%22",
         ReadSerpFile("google-2007-katrina.html"));
    EXPECT_TRUE(HasKeyword("of hurricane katrina"));
    EXPECT_TRUE(HasKeyword("on new orleans"));
    ASSERT_NE(m_harvest.m_pOrganic, nullptr);
    EXPECT_EQ(m_harvest.m_pOrganic->m_nTotal, 5760000);
    EXPECT_EQ(m_harvest.m_pOrganic->m_results.size(), 14u);
    // Its sponsored links sit in markup the side-ad markers do not fit: the cut addresses
    // hold the next ad's markup and are not harvested.
    EXPECT_EQ(m_harvest.m_pSideAds->m_ads.size(), 8u);
    const StringList& urls = m_harvest.m_resultUrls;
    ASSERT_EQ(urls.size(), 14u);
    // Every address keeps the case the page gave it.
    EXPECT_EQ(urls[0], "http://en.wikipedia.org/wiki/Hurricane_Katrina");
    EXPECT_EQ(urls[1], "http://www.cnn.com/SPECIALS/2005/katrina/");
    EXPECT_EQ(urls[3],
              "http://news.bbc.co.uk/1/hi/in_depth/americas/2005/hurricane_katrina/default.stm");
    EXPECT_EQ(urls[6],
              "http://www.usa.gov/Citizen/Topics/PublicSafety/"
              "Hurricane_Katrina_Recovery.shtml");
    EXPECT_EQ(urls[13], "http://www.hhs.gov/katrina/");
    for (const std::string& url : urls) {
        EXPECT_TRUE(url.starts_with("http://")) << url;
        EXPECT_TRUE(IsHarvestableAddress(url)) << url;
    }
    // The side ads' cut addresses, markup as they are, are the page's own bytes too.
    const std::string page = Utf8ToWindows1251(ReadSerpFile("google-2007-katrina.html"));
    EXPECT_TRUE(m_harvest.m_pSideAds->m_ads[0]->m_strVisibleUrl.starts_with(
        "<a id=an2 href=/url?sa=L&ai=B0c-LRedlRvzpE6WciwGb9pneBabj6iOGqvCDA6bx4JkIwJaxAhACGAIo"));
    for (const auto& ad : m_harvest.m_pSideAds->m_ads) {
        EXPECT_TRUE(Contains(page, ad->m_strVisibleUrl)) << ad->m_strVisibleUrl;
    }
}

TEST_F(ResultStepTest, RealGooglePageOf2010) {
    m_settings.bShouldExtractKeywordsFromHTML = true;
    Load("http://www.google.com/search?q=ipod", ReadSerpFile("google-2010-ipod.html"));
    EXPECT_TRUE(HasKeyword("ipod"));
    EXPECT_TRUE(HasKeyword("buy ipod"));  // an ad's heading
    ASSERT_NE(m_harvest.m_pOrganic, nullptr);
    EXPECT_EQ(m_harvest.m_pOrganic->m_nTotal, 281000000);
    // Its results are list items, not the "<div class=g>" blocks the organic marker reads,
    // and its ads lack the "<span class=a>" and "<font" parts: nothing to harvest, and none
    // of the page's own links either.
    EXPECT_TRUE(m_harvest.m_pOrganic->m_results.empty());
    EXPECT_TRUE(m_harvest.m_pTopAds->m_ads.empty());
    EXPECT_TRUE(m_harvest.m_pSideAds->m_ads.empty());
    EXPECT_TRUE(m_harvest.m_resultUrls.empty());
}

}  // namespace
}  // namespace lze::test
