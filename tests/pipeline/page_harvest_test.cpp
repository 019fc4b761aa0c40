/*
 * Checks what CPageHarvest::OnPageLoaded leaves in its members after one page: tag keywords in
 * their fixed part order, body keywords, links resolved against the page URL or a base element,
 * keyword lines, charset conversion and the cut at a NUL byte. Most tests build a fresh harvest
 * per page through Harvest. The tests that reuse one harvest show that each call replaces the
 * previous page's keywords, links and lines rather than adding to them.
 */
#include <gtest/gtest.h>

#include "pipeline/page_harvest.h"

namespace lze {
namespace {

// A new CPageHarvest per call, so nothing from an earlier page can reach the result; isWindows1251
// fills the delivery's fourth field, which only the converted-page case sets.
CPageHarvest Harvest(const std::string& url, const std::string& page, const CHarvestSettings& s,
                     bool isWindows1251 = false) {
    CPageHarvest harvest;
    harvest.OnPageLoaded(CPageDelivery{url, page, false, isWindows1251}, s);
    return harvest;
}

// One page touching every tag part: title, meta keywords, an h2 before an h1, an image alt, a
// title attribute, plus one relative link and one to another host.
const char* const kPage =
    "<html><head><title>Red Kites</title>"
    "<meta name=keywords content=\"birds of prey, red kites\"></head>"
    "<body><h2>Red Kites</h2><h1>Nesting</h1><img src=a alt='Kite In Flight'>"
    "<p title='Soaring'>Red kites soar. <a href=\"nest.html\">nest</a> "
    "<a href=\"http://other.org/\">x</a></p></body></html>";

TEST(PageHarvest, TagPhrasesInFixedOrderEachOnceAtItsFirstPlace) {
    CHarvestSettings s;
    s.bShouldExtractKeywordsFromHTML = true;
    s.iMinKeywordFrequency = 2;  // the body repeats nothing, so it adds nothing here
    s.bGrabTagTitle = true;
    CPageHarvest harvest = Harvest("http://birds.example/kites/", kPage, s);
    EXPECT_EQ(harvest.m_strPageUrl, "http://birds.example/kites/");
    // meta, alt, h1..h5, title, title attributes; "red kites" of the heading and the title
    // stays at the meta tag's place.
    EXPECT_EQ(harvest.m_pageKeywords,
              (StringList{"birds of prey", "red kites", "kite in flight", "nesting", "soaring"}));
    // Only the relative link survives, resolved against the page URL's directory; the link to the
    // other host is not collected.
    EXPECT_EQ(harvest.m_resultUrls, (StringList{"http://birds.example/kites/nest.html"}));
}

// Body extraction stays at its default here, and with every tag part off the list is empty; the
// link still resolves, this time against the root because the URL has no path.
TEST(PageHarvest, EverySettingOffStillHarvestsLinks) {
    CHarvestSettings s;
    s.bShouldExtractKeywordsFromMetaTags = s.bGrabAlt = s.bGrabTitle = false;
    s.bGrabH1 = s.bGrabH2 = s.bGrabH3 = s.bGrabH4 = s.bGrabH5 = false;
    CPageHarvest harvest = Harvest("http://birds.example/", kPage, s);
    EXPECT_TRUE(harvest.m_pageKeywords.empty());
    EXPECT_EQ(harvest.m_resultUrls, (StringList{"http://birds.example/nest.html"}));
}

TEST(PageHarvest, LinksResolveAgainstThePagesBaseElement) {
    // The base element's mixed-case name and root-relative href replace the page URL's directory
    // when the relative link is resolved.
    const std::string page = std::string("<head><Base Href=\"/archive/2009/\"></head>") + kPage;
    CPageHarvest harvest = Harvest("http://birds.example/kites/", page, CHarvestSettings{});
    EXPECT_EQ(harvest.m_resultUrls, (StringList{"http://birds.example/archive/2009/nest.html"}));
}

TEST(PageHarvest, WithoutLinksTheKeywordsAreTheSameAndNoLinkIsCollected) {
    CHarvestSettings s;
    s.bShouldExtractKeywordsFromHTML = true;
    s.bGrabTagTitle = true;
    const CPageHarvest withLinks = Harvest("http://birds.example/kites/", kPage, s);
    CPageHarvest withoutLinks;
    CPageDelivery delivery{"http://birds.example/kites/", kPage, false, false};
    delivery.collectLinks = false;
    // Prefilled so the test shows that OnPageLoaded clears links left from before even when it
    // collects none.
    withoutLinks.m_resultUrls = {"left from an earlier page"};
    withoutLinks.OnPageLoaded(delivery, s);
    EXPECT_EQ(withoutLinks.m_pageKeywords, withLinks.m_pageKeywords);
    EXPECT_FALSE(withLinks.m_resultUrls.empty());
    EXPECT_TRUE(withoutLinks.m_resultUrls.empty());
    // A page handed over is lower-cased in its own buffer then: the same keywords.
    CPageHarvest handedOver;
    // The delivery is moved only after its last copy-based use, so the handed-over run sees the
    // same text.
    handedOver.OnPageLoaded(std::move(delivery), s);
    EXPECT_EQ(handedOver.m_pageKeywords, withLinks.m_pageKeywords);
    EXPECT_TRUE(handedOver.m_resultUrls.empty());
}

// The keywords asked for as lines are the list's, each ended by a line feed, whichever parts
// run, whether the sources are recorded beside them, and whether the page is handed over.
TEST(PageHarvest, KeywordsAsLinesAreTheListsKeywords) {
    struct Row {
        const char* name;
        bool body;
        bool collectLinks;
        bool recordSources;
    };
    const Row rows[] = {
        {"BodyPhrasesWrittenAsMade", true, false, false},
        {"BodyPhrasesWithLinks", true, true, false},
        {"TagPhrasesOnly", false, false, false},
        {"WithSourcesRecorded", true, false, true},
    };
    const std::string page = std::string(kPage) + "<p>Red kites nest. Red kites soar.</p>";
    for (const Row& row : rows) {
        CHarvestSettings s;
        s.bShouldExtractKeywordsFromHTML = row.body;
        s.bGrabTagTitle = true;
        CPageDelivery delivery{"http://birds.example/kites/", page, false, false};
        delivery.collectLinks = row.collectLinks;
        delivery.recordSources = row.recordSources;
        CPageHarvest asList;
        asList.OnPageLoaded(delivery, s);
        std::string expected;
        for (const std::string& keyword : asList.m_pageKeywords) {
            expected += keyword + "\n";
        }
        ASSERT_GT(asList.m_pageKeywords.size(), 3u) << row.name;

        // Set after the list run, so the same delivery now asks for lines, and the list run above
        // serves as the expected result.
        delivery.keywordLines = true;
        for (const bool handedOver : {false, true}) {
            CPageHarvest asLines;
            // An earlier page is loaded first, so the lines must replace its output rather than
            // append to it.
            asLines.OnPageLoaded(CPageDelivery{"http://a.example/", "<title>Earlier</title>"}, s);
            if (handedOver) {
                // A temporary copy passed as an rvalue exercises the handed-over path while
                // delivery stays intact for the next loop pass.
                asLines.OnPageLoaded(CPageDelivery(delivery), s);
            } else {
                asLines.OnPageLoaded(delivery, s);
            }
            EXPECT_EQ(asLines.m_keywordLines.Text(), expected) << row.name << " " << handedOver;
            EXPECT_EQ(asLines.m_keywordLines.Count(), asList.m_pageKeywords.size()) << row.name;
            // Asking for lines leaves the list empty, yet links, sources and counts match the list
            // run exactly.
            EXPECT_TRUE(asLines.m_pageKeywords.empty()) << row.name;
            EXPECT_EQ(asLines.m_resultUrls, asList.m_resultUrls) << row.name;
            EXPECT_EQ(asLines.m_keywordSources, asList.m_keywordSources) << row.name;
            EXPECT_EQ(asLines.m_keywordCounts, asList.m_keywordCounts) << row.name;
        }
        // A list asked for after lines holds no lines.
        CPageHarvest again;
        again.OnPageLoaded(delivery, s);
        delivery.keywordLines = false;
        // The second call on the same harvest asks for a list again and must drop the lines the
        // first call wrote.
        again.OnPageLoaded(delivery, s);
        EXPECT_EQ(again.m_keywordLines.Count(), 0u) << row.name;
        EXPECT_EQ(again.m_pageKeywords, asList.m_pageKeywords) << row.name;
    }
}

TEST(PageHarvest, Utf8PagesAreConvertedUnlessAlreadyWindows1251) {
    CHarvestSettings s;
    const std::string utf8Page = "<meta charset=\"utf-8\"><title>\xD0\x9A\xD0\xBE\xD1\x82</title>";
    EXPECT_EQ(Harvest("http://x.ru/", utf8Page, s).m_pageKeywords,
              (StringList{"\xEA\xEE\xF2"}));  // "кот", lower-cased Windows-1251
    // Here the title is already in Windows-1251 and the fourth field says so, so no conversion
    // runs; lower-casing still yields the same keyword as the UTF-8 page.
    const std::string converted = "<meta charset=\"utf-8\"><title>\xCA\xEE\xF2</title>";
    EXPECT_EQ(Harvest("http://x.ru/", converted, s, true).m_pageKeywords,
              (StringList{"\xEA\xEE\xF2"}));
}

TEST(PageHarvest, LinksKeepTheCharactersTheCodePageLacks) {
    // "über", "кот" and "straße" in UTF-8, declared by the page or only by the server's header.
    const std::string links =
        "<base href='/b\xC3\xBC"
        "cher/'><title>B\xC3\xBC"
        "cher</title>"
        "<a href='\xC3\xBC"
        "ber.html'>1</a><a href='/\xD0\xBA\xD0\xBE\xD1\x82'>2</a>"
        "<a href='?q=stra\xC3\x9F"
        "e'>3</a>";
    // UTF-8 bytes outside the code page are percent-encoded, while the Cyrillic path comes out as
    // raw Windows-1251 bytes. The root-relative link ignores the base, and the query-only link
    // keeps the base path.
    const StringList expected = {"http://x.de/b%C3%BCcher/%C3%BCber.html",
                                 "http://x.de/\xEA\xEE\xF2",
                                 "http://x.de/b%C3%BCcher/?q=stra%C3%9Fe"};
    CPageHarvest declared =
        Harvest("http://x.de/", "<meta charset=utf-8>" + links, CHarvestSettings{});
    EXPECT_EQ(declared.m_resultUrls, expected);
    EXPECT_EQ(declared.m_pageKeywords, (StringList{"bucher"}));  // the keywords transliterate

    CPageHarvest byHeader;
    // The fifth field gives the charset from the server's header; the page itself declares none,
    // and the links come out the same as when the page declares UTF-8.
    CPageDelivery delivery{"http://x.de/", links, false, false, "utf-8"};
    byHeader.OnPageLoaded(delivery, CHarvestSettings{});
    EXPECT_EQ(byHeader.m_resultUrls, expected);

    // A Windows-1251 page's links are read as they stand.
    EXPECT_EQ(
        Harvest("http://x.ru/", "<a href='/\xEA\xEE\xF2'>1</a>", CHarvestSettings{}).m_resultUrls,
        (StringList{"http://x.ru/\xEA\xEE\xF2"}));
}

TEST(PageHarvest, TextEndsAtFirstNulByte) {
    CHarvestSettings s;
    // Everything after the NUL byte is dropped, so the h1 never reaches the keyword list.
    const std::string page = std::string("<title>seen</title>") + '\0' + "<h1>unseen</h1>";
    EXPECT_EQ(Harvest("http://x.com/", page, s).m_pageKeywords, (StringList{"seen"}));
}

// A UTF-16 page has a NUL in every other byte of ASCII: it ended at its first character.
TEST(PageHarvest, Utf16PageGivesItsKeywordsAndLinks) {
    // A little-endian byte order mark, then each UTF-16 unit written low byte first.
    std::string page = "\xFF\xFE";
    for (const char16_t unit : std::u16string(u"<title>Ёлка garden</title><a href=\"/ü\">x</a>")) {
        page.push_back(static_cast<char>(unit & 0xFF));
        page.push_back(static_cast<char>(unit >> 8));
    }
    CPageHarvest harvest;
    // The third field is set only for this UTF-16 page; without it the NUL in every other byte
    // would end the text after its first character.
    harvest.OnPageLoaded(CPageDelivery{"http://x.de/", page, true, false}, CHarvestSettings{});
    EXPECT_EQ(harvest.m_pageKeywords, (StringList{"\xB8\xEB\xEA\xE0 garden"}));
    EXPECT_EQ(harvest.m_resultUrls, (StringList{"http://x.de/%C3%BC"}));
}

TEST(PageHarvest, NextPageReplacesEverything) {
    CHarvestSettings s;
    CPageHarvest harvest;
    harvest.OnPageLoaded(CPageDelivery{"http://a.com/", kPage, false, false}, s);
    // The second page has no links, so the list left by the first page must be emptied and not
    // kept.
    harvest.OnPageLoaded(CPageDelivery{"http://b.com/", "<title>Other</title>", false, false}, s);
    EXPECT_EQ(harvest.m_strPageUrl, "http://b.com/");
    EXPECT_EQ(harvest.m_pageKeywords, (StringList{"other"}));
    EXPECT_TRUE(harvest.m_resultUrls.empty());
}

}  // namespace
}  // namespace lze
