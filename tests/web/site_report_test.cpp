// The link score against graphs small enough to solve by hand, and the report's tallies of
// keywords and links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pipeline/keyword_sources.h"
#include "web/site_report.h"

namespace lze {
namespace {

struct LinkScoreRow {
    const char* name;
    std::vector<std::vector<std::size_t>> outLinks;
    // Exact solutions of r = 0.15/N + 0.85 (M r), a page without links spread over all.
    std::vector<double> expected;
};

class LinkScoreGraphs : public ::testing::TestWithParam<LinkScoreRow> {};

TEST_P(LinkScoreGraphs, MatchTheHandSolvedScores) {
    const LinkScoreRow& row = GetParam();
    const std::vector<double> scores = LinkScores(row.outLinks);
    ASSERT_EQ(scores.size(), row.expected.size());
    double sum = 0;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // A two-step cycle (the star) settles by 0.85 per round only, so after the 100 rounds
        // it is some 1e-8 from the fixed point.
        EXPECT_NEAR(scores[i], row.expected[i], 1e-7) << "page " << i;
        sum += scores[i];
    }
    if (!scores.empty()) {
        EXPECT_NEAR(sum, 1.0, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Graphs, LinkScoreGraphs,
    ::testing::Values(
        LinkScoreRow{"NoPages", {}, {}}, LinkScoreRow{"OnePage", {{}}, {1.0}},
        // 0 -> 1 -> 2: 400/2169, 740/2169, 343/723.
        LinkScoreRow{"Chain", {{1}, {2}, {}}, {400.0 / 2169, 740.0 / 2169, 343.0 / 723}},
        // The hub links to three leaves, each leaf back to it: 71/148 and 77/444 each.
        LinkScoreRow{
            "Star", {{1, 2, 3}, {0}, {0}, {0}}, {71.0 / 148, 77.0 / 444, 77.0 / 444, 77.0 / 444}},
        LinkScoreRow{"Cycle", {{1}, {2}, {0}}, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
        // 0 -> 1 and nothing from 1: 20/57, 37/57.
        LinkScoreRow{"DanglingPage", {{1}, {}}, {20.0 / 57, 37.0 / 57}},
        // 0 -> 1, 2; 1 -> 0; 2 links nowhere: 37/94, 57/188, 57/188.
        LinkScoreRow{"DanglingBeside", {{1, 2}, {0}, {}}, {37.0 / 94, 57.0 / 188, 57.0 / 188}}),
    [](const ::testing::TestParamInfo<LinkScoreRow>& row) { return std::string(row.param.name); });

TEST(SiteReportBuilder, CountsEachPageOnceAndFindsPagesByAskedAndFinalAddress) {
    CSiteReportBuilder builder;
    CPageReport ok;
    ok.status = 200;
    const std::string home = "http://s.example/";
    const std::string moved = "http://s.example/moved";
    const std::string landing = "http://s.example/landing";
    const StringList homeKeywords{"b", "a"};
    const StringList homeLinks{moved, moved, home, "http://www.s.example/landing",
                               "http://other.example/"};
    builder.OnPageFiled(CFiledPage{home, home, 0, homeKeywords, homeLinks, ok});
    const StringList landingKeywords{"a"};
    const StringList landingLinks{home};
    builder.OnPageFiled(CFiledPage{moved, landing, 1, landingKeywords, landingLinks, ok});
    const CSiteReport report = builder.Build();

    ASSERT_EQ(report.keywords.size(), 2u);
    EXPECT_EQ(report.keywords[0].phrase, "a");
    EXPECT_EQ(report.keywords[0].pages, 2u);
    EXPECT_EQ(report.keywords[0].firstPage, 0u);
    EXPECT_EQ(report.keywords[1].phrase, "b");
    EXPECT_EQ(report.keywords[1].pages, 1u);
    ASSERT_EQ(report.pages.size(), 2u);
    // The link to "moved" reaches the page harvested as "landing"; the self-link, the link
    // to another site and the one spelled with "www." to a page not visited do not count.
    EXPECT_EQ(report.pages[0].outbound, 1u);
    EXPECT_EQ(report.pages[0].inbound, 1u);
    EXPECT_EQ(report.pages[1].address, landing);
    EXPECT_EQ(report.pages[1].depth, 1);
    EXPECT_EQ(report.pages[1].outbound, 1u);
    EXPECT_NEAR(report.pages[0].linkScore, 0.5, 1e-9);
}

// A run fetches a page once however its links write it; the report must join them the same
// way, or a page typed without a scheme, or linked as "/#top" or ":80/", gets no links.
TEST(SiteReportBuilder, FindsPagesByAddressesWrittenAnotherWay) {
    CSiteReportBuilder builder;
    CPageReport ok;
    ok.status = 200;
    const StringList noKeywords;
    const StringList homeLinks{"http://S.example/#top", "HTTP://s.example:80/about",
                               "http://s.example/about#team"};
    builder.OnPageFiled(CFiledPage{"S.example", "http://S.example", 0, noKeywords, homeLinks, ok});
    const StringList aboutLinks{"http://s.example:80/", "http://s.example/#top",
                                "http://s.example/about#top"};
    builder.OnPageFiled(CFiledPage{"http://s.example/about", "http://s.example/about", 1,
                                   noKeywords, aboutLinks, ok});
    const CSiteReport report = builder.Build();

    ASSERT_EQ(report.pages.size(), 2u);
    EXPECT_EQ(report.pages[0].address, "http://S.example");
    for (const CReportPage& page : report.pages) {
        SCOPED_TRACE(page.address);
        EXPECT_EQ(page.outbound, 1u);
        EXPECT_EQ(page.inbound, 1u);
        EXPECT_NEAR(page.linkScore, 0.5, 1e-9);
    }
}

// Sources and body counts as the fetching side records them per page: the sources joined,
// the counts summed, over the pages that carry the keyword; a page without them (a fetch that
// was not asked for sources) adds nothing.
TEST(SiteReportBuilder, JoinsSourcesAndSumsBodyCountsOverThePages) {
    CSiteReportBuilder builder;
    const StringList links;
    const std::string a = "http://s.example/a";
    const std::string b = "http://s.example/b";
    const std::string c = "http://s.example/c";
    CPageReport first;
    first.keywordSources = {kSourceTitle | kSourceBody, kSourceBody, kSourceH1};
    first.keywordCounts = {3, 2, 0};
    builder.OnPageFiled(
        CFiledPage{a, a, 0, StringList{"kites", "red kites", "owls"}, links, first});
    CPageReport second;
    second.keywordSources = {kSourceBody, kSourceMeta};
    second.keywordCounts = {4, 0};
    builder.OnPageFiled(CFiledPage{b, b, 1, StringList{"kites", "owls"}, links, second});
    builder.OnPageFiled(CFiledPage{c, c, 1, StringList{"kites"}, links, CPageReport{}});
    const CSiteReport report = builder.Build();

    struct Row {
        std::string phrase;
        std::size_t pages;
        std::uint16_t sources;
        std::int64_t frequency;
    };
    const Row expected[] = {{"kites", 3, kSourceTitle | kSourceBody, 7},
                            {"owls", 2, kSourceH1 | kSourceMeta, 0},
                            {"red kites", 1, kSourceBody, 2}};
    ASSERT_EQ(report.keywords.size(), std::size(expected));
    for (std::size_t k = 0; k < std::size(expected); ++k) {
        SCOPED_TRACE(expected[k].phrase);
        EXPECT_EQ(report.keywords[k].phrase, expected[k].phrase);
        EXPECT_EQ(report.keywords[k].pages, expected[k].pages);
        EXPECT_EQ(report.keywords[k].firstPage, 0u);
        EXPECT_EQ(report.keywords[k].sources, expected[k].sources);
        EXPECT_EQ(report.keywords[k].frequency, expected[k].frequency);
    }
}

// The keywords come out in byte order (bytes above 0x7F after ASCII, a prefix before its
// longer phrases, phrases alike in their first bytes told apart by the rest), each once, with
// its first page, however the pages bring them.
TEST(SiteReportBuilder, KeywordsInByteOrderEachOnceWithItsFirstPage) {
    CSiteReportBuilder builder;
    const StringList links;
    StringList first = {"\xEA\xEE\xF2",
                        "python tutorial b",
                        "python tutorial a",
                        "python tutorial a two",
                        "python",
                        "a"};
    StringList second = {"python tutorial b", "zebra", "python tutorial a", "b"};
    const std::string a = "http://s.example/a";
    const std::string b = "http://s.example/b";
    builder.OnPageFiled(CFiledPage{a, a, 0, first, links, CPageReport{}});
    builder.OnPageFiled(CFiledPage{b, b, 1, second, links, CPageReport{}});
    const CSiteReport report = builder.Build();
    StringList phrases;
    std::vector<std::size_t> pages;
    std::vector<std::size_t> firstPages;
    for (const CReportKeyword& keyword : report.keywords) {
        phrases.push_back(keyword.phrase);
        pages.push_back(keyword.pages);
        firstPages.push_back(keyword.firstPage);
    }
    EXPECT_EQ(phrases, (StringList{"a", "b", "python", "python tutorial a", "python tutorial a two",
                                   "python tutorial b", "zebra", "\xEA\xEE\xF2"}));
    EXPECT_EQ(pages, (std::vector<std::size_t>{1, 1, 1, 2, 1, 2, 1, 1}));
    EXPECT_EQ(firstPages, (std::vector<std::size_t>{0, 1, 0, 0, 0, 0, 1, 0}));
}

TEST(KeywordsByPages, MostPagesFirstTiesInByteOrderAtMostN) {
    CSiteReport report;  // keywords in byte order, as a report holds them
    for (const auto& [phrase, pages] : std::vector<std::pair<const char*, std::size_t>>{
             {"alpha", 2}, {"beta", 5}, {"delta", 7}, {"gamma", 2}, {"omega", 1}}) {
        report.keywords.push_back(CReportKeyword{phrase, pages});
    }
    EXPECT_EQ(KeywordsByPages(report, 4), (std::vector<std::size_t>{2, 1, 0, 3}));
    EXPECT_EQ(KeywordsByPages(report, 20), (std::vector<std::size_t>{2, 1, 0, 3, 4}));
    EXPECT_TRUE(KeywordsByPages(CSiteReport{}, 20).empty());
}

}  // namespace
}  // namespace lze
