// The sources and body counts the page harvest records in its one pass, against the way they
// were once found: each part of the page read a second time on its own through the harvest's
// extraction and phrase rules (SecondReadSources below). The two agree on every tag part; the
// body differs by one rule, shown by its own row: the pass marks a keyword "body" only where
// the body step counted it into the page's list, within the places the per-page cap left the
// body after the tag phrases, while a second read gave the body the whole cap to itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/body_keywords.h"
#include "engine/charset.h"
#include "engine/keyword_counter.h"
#include "engine/page_parser.h"
#include "pipeline/keyword_sources.h"
#include "pipeline/page_harvest.h"

namespace lze {
namespace {

namespace fs = std::filesystem;

// For each keyword, the mask of the parts whose phrases (under the tag phrase rules) hold it,
// and kSourceBody where the body keywords of the page, extracted alone, hold it.
std::vector<std::uint16_t> SecondReadSources(std::string_view page, const StringList& keywords,
                                             const CHarvestSettings& s) {
    std::vector<std::uint16_t> sources(keywords.size(), 0);
    std::unordered_map<std::string_view, std::size_t> index;
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        index.emplace(keywords[i], i);
    }
    auto mark = [&](const StringList& phrases, std::uint16_t source) {
        for (const std::string& phrase : phrases) {
            auto it = index.find(phrase);
            if (it != index.end()) {
                sources[it->second] |= source;
            }
        }
    };
    const std::string lowered = LowerCase(page);
    const CLowerCasedPage lowerPage{lowered};
    auto tagPart = [&](auto extract, std::uint16_t source) {
        StringList phrases;
        extract(phrases);
        StringList accepted;
        AddTagPhrases(accepted, phrases, s);
        mark(accepted, source);
    };
    if (s.bShouldExtractKeywordsFromMetaTags) {
        tagPart([&](StringList& out) { ExtractMetaKeywords(lowerPage, out); }, kSourceMeta);
    }
    if (s.bGrabAlt) {
        tagPart([&](StringList& out) { ExtractImageAlts(lowerPage, out); }, kSourceAlt);
    }
    const bool headings[] = {s.bGrabH1, s.bGrabH2, s.bGrabH3, s.bGrabH4, s.bGrabH5};
    static constexpr std::string_view kHeadingTags[] = {"h1", "h2", "h3", "h4", "h5"};
    for (std::size_t i = 0; i < 5; ++i) {
        if (headings[i]) {
            tagPart([&](StringList& out) { ExtractTagText(lowerPage, out, kHeadingTags[i]); },
                    static_cast<std::uint16_t>(kSourceH1 << i));
        }
    }
    if (s.bGrabTitle) {
        tagPart([&](StringList& out) { ExtractTagText(lowerPage, out, "title"); }, kSourceTitle);
    }
    if (s.bGrabTagTitle) {
        tagPart([&](StringList& out) { ExtractTitleAttributes(lowerPage, out); },
                kSourceTitleAttribute);
    }
    if (s.bShouldExtractKeywordsFromHTML) {
        StringList body;
        ExtractBodyKeywords(lowerPage, body, s);
        mark(body, kSourceBody);
    }
    return sources;
}

CPageHarvest HarvestWithSources(const std::string& page, const CHarvestSettings& s) {
    CPageDelivery delivery{"http://pages.example/", page, false, false};
    delivery.recordSources = true;
    CPageHarvest harvest;
    harvest.OnPageLoaded(delivery, s);
    return harvest;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Real result pages and the page pipeline's fuzz seeds (broken markup, charsets, entities).
std::vector<fs::path> Pages() {
    std::vector<fs::path> pages = {fs::path(LZE_SOURCE_DATA) / "sample/sample.html"};
    for (const fs::path& folder :
         {fs::path(LZE_TEST_DATA) / "serp", fs::path(LZE_FUZZ_CORPUS) / "page_pipeline"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.path().extension() == ".html") {
                pages.push_back(entry.path());
            }
        }
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

struct SettingsRow {
    const char* name;
    CHarvestSettings settings;
    // The cap leaves the body room on every page, so both ways see the same body phrases.
    bool bodyHasRoom;
};

CHarvestSettings With(void (*change)(CHarvestSettings&)) {
    CHarvestSettings s;
    s.bShouldExtractKeywordsFromHTML = true;
    s.bGrabTagTitle = true;
    change(s);
    return s;
}

class SourcesOfRealPages : public ::testing::TestWithParam<SettingsRow> {};

TEST_P(SourcesOfRealPages, MatchASecondReadOfEachPart) {
    const CHarvestSettings& s = GetParam().settings;
    const std::vector<fs::path> pages = Pages();
    ASSERT_GE(pages.size(), 20u);
    for (const fs::path& path : pages) {
        SCOPED_TRACE(path.filename().string());
        const std::string page = ReadFile(path);
        const CPageHarvest harvest = HarvestWithSources(page, s);
        CPageHarvest plain;
        plain.OnPageLoaded(CPageDelivery{"http://pages.example/", page, false, false}, s);
        // Asking for sources changes nothing else.
        ASSERT_EQ(harvest.m_pageKeywords, plain.m_pageKeywords);
        ASSERT_EQ(harvest.m_resultUrls, plain.m_resultUrls);
        EXPECT_TRUE(plain.m_keywordSources.empty());
        ASSERT_EQ(harvest.m_keywordSources.size(), harvest.m_pageKeywords.size());
        ASSERT_EQ(harvest.m_keywordCounts.size(), harvest.m_pageKeywords.size());

        const std::vector<std::uint16_t> expected =
            SecondReadSources(PageToWindows1251(CutAtNul(page)), harvest.m_pageKeywords, s);
        for (std::size_t k = 0; k < expected.size(); ++k) {
            SCOPED_TRACE(harvest.m_pageKeywords[k]);
            const std::uint16_t recorded = harvest.m_keywordSources[k];
            EXPECT_NE(recorded, 0);
            EXPECT_EQ(recorded & ~kSourceBody, expected[k] & ~kSourceBody);
            EXPECT_EQ((recorded & kSourceBody) != 0, harvest.m_keywordCounts[k] > 0);
            if (GetParam().bodyHasRoom) {
                EXPECT_EQ(recorded & kSourceBody, expected[k] & kSourceBody);
            } else if (recorded & kSourceBody) {
                EXPECT_TRUE(expected[k] & kSourceBody);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, SourcesOfRealPages,
    ::testing::Values(SettingsRow{"Defaults", With([](CHarvestSettings&) {}), false},
                      SettingsRow{"Uncapped", With([](CHarvestSettings& s) {
                                      s.iMaxNumberOfHarvestedKeywordsPerPage = 1000000;
                                  }),
                                  true},
                      SettingsRow{"SmallCap", With([](CHarvestSettings& s) {
                                      s.iMaxNumberOfHarvestedKeywordsPerPage = 12;
                                  }),
                                  false},
                      SettingsRow{"UncappedMinimumThreeShortPhrases", With([](CHarvestSettings& s) {
                                      s.iMaxNumberOfHarvestedKeywordsPerPage = 1000000;
                                      s.iMinKeywordFrequency = 3;
                                      s.iMaxPhraseLength = 12;
                                      s.m_stopWords = {"the", "of", "and"};
                                  }),
                                  true},
                      SettingsRow{"TagsOnly", With([](CHarvestSettings& s) {
                                      s.bShouldExtractKeywordsFromHTML = false;
                                  }),
                                  true}),
    [](const ::testing::TestParamInfo<SettingsRow>& row) { return std::string(row.param.name); });

struct FixtureRow {
    const char* name;
    std::string page;
    int cap;
    bool multiWord;  // 2- and 3-word keywords too
    StringList keywords;
    std::vector<std::uint16_t> sources;
    std::vector<std::int32_t> counts;
};

class SourcesOfSmallPages : public ::testing::TestWithParam<FixtureRow> {};

TEST_P(SourcesOfSmallPages, FollowTheRules) {
    const FixtureRow& row = GetParam();
    CHarvestSettings s;
    s.bShouldExtractKeywordsFromHTML = true;
    s.iMaxNumberOfHarvestedKeywordsPerPage = row.cap;
    s.bShouldExtract2WordKeywords = s.bShouldExtract3WordKeywords = row.multiWord;
    const CPageHarvest harvest = HarvestWithSources(row.page, s);
    EXPECT_EQ(harvest.m_pageKeywords, row.keywords);
    EXPECT_EQ(harvest.m_keywordSources, row.sources);
    EXPECT_EQ(harvest.m_keywordCounts, row.counts);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SourcesOfSmallPages,
    ::testing::Values(
        // The title's phrase stands first; the body repeats it, so it takes the body's count.
        FixtureRow{"ATagPhraseTheBodyRepeatsTakesItsCount",
                   "<title>Red kites</title><body>red kites fly</body>",
                   500,
                   true,
                   {"red kites", "red kites fly", "kites fly", "fly", "kites", "red"},
                   {kSourceTitle | kSourceBody, kSourceBody, kSourceBody, kSourceBody, kSourceBody,
                    kSourceBody},
                   {1, 1, 1, 1, 1, 1}},
        FixtureRow{"APhraseOfTwoPartsIsMarkedForBoth",
                   "<meta name=keywords content=\"owls\"><h2>Owls</h2><h1>hawks</h1><body></body>",
                   500,
                   false,
                   {"owls", "hawks"},
                   {kSourceMeta | kSourceH2, kSourceH1},
                   {0, 0}},
        // "owls" of the title falls beyond the cap of 2, but the title holds it all the same.
        FixtureRow{
            "APartCutByTheCapStillMarksItsPhrase",
            "<meta name=keywords content=\"owls, hawks\"><h1>falcons</h1><title>owls</title>",
            2,
            false,
            {"owls", "hawks"},
            {kSourceMeta | kSourceTitle, kSourceMeta},
            {0, 0}},
        // Two tag phrases leave the body one place of three: "gamma" (3) takes it, and "alpha"
        // (2, next by count) is not counted for the title's "alpha". A second read, with all
        // three places for the body, called "alpha" a body keyword too.
        FixtureRow{"TheBodyCountsOnlyWithinThePlacesTheCapLeavesIt",
                   "<title>alpha</title><h1>beta</h1>"
                   "<body>gamma alpha gamma delta alpha gamma delta beta</body>",
                   3,
                   false,
                   {"beta", "alpha", "gamma"},
                   {kSourceH1, kSourceTitle, kSourceBody},
                   {0, 0, 3}}),
    [](const ::testing::TestParamInfo<FixtureRow>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace lze
