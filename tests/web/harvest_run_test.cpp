#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "web/harvest_run.h"

namespace lze {
namespace {

CPageReport Unreachable(bool unreachable) {
    CPageReport report;
    report.bHostUnreachable = unreachable;
    return report;
}

struct FakePage {
    StringList keywords;
    StringList links;
};

// Records what the run asks for; the test answers fetches from a map of pages.
class FakeOwner : public IHarvestRunOwner {
  public:
    struct Fetch {
        std::int64_t number;
        std::string address;
    };
    void StartFetch(std::int64_t fetchNumber, const std::string& address) override {
        fetches.push_back({fetchNumber, address});
    }
    void OnRunEnded(ERunResult result) override {
        ++endCount;
        ended = result;
    }
    void OnProgressChanged() override { ++progressUpdates; }

    std::vector<Fetch> fetches;
    ERunResult ended = ERunResult::Running;
    int endCount = 0;
    int progressUpdates = 0;
};

class RunFixture : public ::testing::Test {
  protected:
    void MakeRun(int depth, int perSite = 100, TranslateFn translate = {}) {
        MakeRunWith(CRunSettings{depth, perSite}, std::move(translate));
    }
    void MakeRunWith(CRunSettings settings, TranslateFn translate = {}) {
        run = std::make_unique<CHarvestRun>(owner, settings, std::move(translate));
    }
    // Answers the latest fetch from `site` (an unknown address is an empty page), as the
    // page was reported under `reportedAs` when given.
    bool Serve(const std::string& reportedAs = {}, CPageReport report = {}) {
        const FakeOwner::Fetch& fetch = owner.fetches.back();
        const FakePage page = site.count(fetch.address) ? site[fetch.address] : FakePage{};
        return run->OnPageProcessed(fetch.number, reportedAs.empty() ? fetch.address : reportedAs,
                                    page.keywords, page.links, report);
    }
    void ServeUntilEnd() {
        for (int guard = 0; run->IsRunning() && guard < 1000; ++guard) {
            ASSERT_TRUE(Serve());
        }
        ASSERT_FALSE(run->IsRunning());
    }
    std::vector<std::string> Fetched() const {
        std::vector<std::string> out;
        for (const auto& fetch : owner.fetches) {
            out.push_back(fetch.address);
        }
        return out;
    }
    StringList Harvested() const {
        StringList out;
        run->GetHarvestedKeywords(out);
        return out;
    }

    FakeOwner owner;
    std::map<std::string, FakePage> site;
    std::unique_ptr<CHarvestRun> run;
};

// A small site: the home page links a and b; a links a1 and a2; a1 links a11; b links b1.
class CrawlOrderTest : public RunFixture {
  protected:
    void SetUp() override {
        site["http://s.com/"] = {{"home"}, {"http://s.com/a", "http://s.com/b"}};
        site["http://s.com/a"] = {{"a"}, {"http://s.com/a1", "http://s.com/a2"}};
        site["http://s.com/a1"] = {{"a1"}, {"http://s.com/a11"}};
        site["http://s.com/b"] = {{"b"}, {"http://s.com/b1"}};
    }
};

TEST_F(CrawlOrderTest, DepthDecidesHowFarLinksAreFollowedInPreOrder) {
    struct Row {
        int depth;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {0, {"http://s.com/"}},
        {1, {"http://s.com/", "http://s.com/a", "http://s.com/b"}},
        {2,
         {"http://s.com/", "http://s.com/a", "http://s.com/a1", "http://s.com/a2", "http://s.com/b",
          "http://s.com/b1"}},
    };
    for (const Row& row : rows) {
        owner = FakeOwner{};
        MakeRun(row.depth);
        run->AddRoot("http://s.com/");
        run->Start();
        ServeUntilEnd();
        EXPECT_EQ(Fetched(), row.expected) << "depth " << row.depth;
        EXPECT_EQ(owner.ended, ERunResult::Finished);
        EXPECT_EQ(owner.endCount, 1);
    }
}

TEST_F(CrawlOrderTest, HarvestedKeywordsAreSortedAndMerged) {
    site["http://s.com/b1"] = {{"home", "zeta", "a"}, {}};
    MakeRun(2);
    run->AddRoot("http://s.com/");
    run->Start();
    ServeUntilEnd();
    EXPECT_EQ(Harvested(), (StringList{"a", "a1", "b", "home", "zeta"}));
}

TEST_F(RunFixture, PageModeDepthZeroLogsOneLinePerRootAndAdvancesTheProgress) {
    site["http://one.com/"] = {{"k1", "k2"}, {"http://one.com/x"}};
    MakeRun(0);
    run->AddRoot("http://one.com/");
    run->AddRoot("http://two.com/");
    run->Start();
    EXPECT_EQ(run->ProgressRange(), 2);
    EXPECT_EQ(run->ProgressPosition(), 0);
    EXPECT_EQ(run->Log(), "Harvesting keywords from http://one.com/ ...");
    ASSERT_TRUE(Serve());
    EXPECT_EQ(run->ProgressPosition(), 1);
    ASSERT_TRUE(Serve());
    EXPECT_EQ(run->ProgressPosition(), 2);
    EXPECT_EQ(run->Log(),
              "Harvesting keywords from http://one.com/ ... 2 keywords harvested\r\n"
              "Harvesting keywords from http://two.com/ ... 0 keywords harvested\r\n");
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"http://one.com/", "http://two.com/"}));
}

TEST_F(RunFixture, EveryAddressIsFetchedOnce) {
    site["http://s.com/"] = {{}, {"http://s.com/a", "http://s.com/b", "http://s.com/a"}};
    site["http://s.com/a"] = {{}, {"http://s.com/", "http://s.com/b", "http://s.com/c"}};
    site["http://s.com/b"] = {{}, {"http://s.com/c", "http://s.com/a"}};
    MakeRun(5);
    run->AddRoot("http://s.com/");
    run->AddRoot("http://s.com/");
    run->AddRoot("http://s.com/b");
    run->Start();
    ServeUntilEnd();
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"http://s.com/", "http://s.com/a",
                                                   "http://s.com/c", "http://s.com/b"}));
    EXPECT_EQ(run->Roots().size(), 2u) << "a repeated root is added once";
}

TEST_F(RunFixture, APageIsFetchedOnceHoweverItsAddressIsWritten) {
    // The home page typed as a bare host, and linked to with a slash, a default port, capitals.
    site["s.com"] = {{}, {"http://s.com/", "http://s.com:80/", "http://s.com/a", "HTTP://S.COM/a"}};
    MakeRun(2);
    run->AddRoot("s.com");
    run->AddRoot("http://s.com/");
    run->Start();
    ASSERT_TRUE(Serve("http://s.com"));  // the fetch reports the address it fetched
    ServeUntilEnd();
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"s.com", "http://s.com/a"}));
}

TEST_F(RunFixture, AStartAddressTypedInCapitalsFollowsItsSitesLinks) {
    // The link join gives hosts in lower case.
    site["http://Www.S.com/"] = {{}, {"http://www.s.com/a", "http://s.com/b"}};
    MakeRun(1);
    run->AddRoot("http://Www.S.com/");
    run->Start();
    ServeUntilEnd();
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"http://Www.S.com/", "http://www.s.com/a",
                                                   "http://s.com/b"}));
}

TEST_F(RunFixture, LinksOfOtherSitesAreNotFollowedButWwwIsTheSameSite) {
    site["http://www.s.com/"] = {{},
                                 {"http://s.com/plain", "http://www.s.com/www", "http://other.com/",
                                  "http://news.s.com/", "http://s.com/plain"}};
    MakeRun(1);
    run->AddRoot("http://www.s.com/");
    run->Start();
    ServeUntilEnd();
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"http://www.s.com/", "http://s.com/plain",
                                                   "http://www.s.com/www"}));
}

TEST_F(RunFixture, AnAddressTypedWithoutSchemeTakesItsFetchedForm) {
    site["s.com"] = {{"k"}, {"http://s.com/a"}};
    MakeRun(1);
    run->AddRoot("s.com");
    run->Start();
    EXPECT_EQ(owner.fetches.back().address, "s.com");
    ASSERT_TRUE(Serve("http://s.com"));
    EXPECT_EQ(run->Roots()[0]->Url(), "http://s.com");
    EXPECT_EQ(owner.fetches.back().address, "http://s.com/a") << "its links are now same-site";
    ServeUntilEnd();
    EXPECT_EQ(Harvested(), (StringList{"k"}));
}

TEST_F(RunFixture, ARedirectedPageIsFiledUnderTheNodeThatAskedForIt) {
    site["http://s.com/old"] = {{"moved"}, {"http://s.com/new", "http://s.com/other"}};
    MakeRun(1);
    run->AddRoot("http://s.com/old");
    run->AddRoot("http://s.com/second");
    run->Start();
    // The pending root "second" must not take the page although it is pending too.
    ASSERT_TRUE(Serve("http://s.com/new"));
    EXPECT_EQ(run->Roots()[0]->Url(), "http://s.com/new");
    EXPECT_EQ(run->Roots()[0]->Keywords(), (StringList{"moved"}));
    EXPECT_FALSE(run->Roots()[1]->IsVisited());
    ServeUntilEnd();
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"http://s.com/old", "http://s.com/other",
                                                   "http://s.com/second"}))
        << "the final address counts as fetched";
}

TEST_F(RunFixture, SearchModeLogsBothPhraseFormsAndFiltersTheEnginesOwnAddresses) {
    const std::string prefix = "http://www.google.com/search?q=";
    site[prefix + "first"] = {{"search", "page"},
                              {"http://r1.com/", "http://webcache.google.com/x", "http://r2.com/"}};
    site[prefix + "two%20words"] = {{}, {"http://r1.com/", "http://r3.com/"}};
    site["http://r1.com/"] = {{"r1"}, {"http://r1.com/inner"}};
    site["http://r2.com/"] = {{"r2"}, {}};
    site["http://r3.com/"] = {{"r3"}, {}};
    MakeRun(0);
    run->AddQuery("first");
    run->AddQuery("two words");
    run->AddQuery("first");
    run->m_strSearchPrefix = prefix;
    run->Start();
    EXPECT_EQ(run->ProgressRange(), 0);
    ServeUntilEnd();
    EXPECT_EQ(Fetched(),
              (std::vector<std::string>{prefix + "first", "http://r1.com/", "http://r2.com/",
                                        prefix + "two%20words", "http://r3.com/"}));
    EXPECT_EQ(run->Log(),
              "Harvesting keywords from search results for \"first\" ... 2 keywords harvested\r\n"
              "Harvesting keywords from http://r1.com/ ... 1 keywords harvested\r\n"
              "Harvesting keywords from http://r2.com/ ... 1 keywords harvested\r\n"
              "Harvesting keywords from Google search results for \"two words\" ... 0 keywords "
              "harvested\r\n"
              "Harvesting keywords from http://r3.com/ ... 1 keywords harvested\r\n");
    EXPECT_EQ(Harvested(), (StringList{"r1", "r2", "r3"}))
        << "a result page's own keywords belong to no page of the run";
    EXPECT_EQ(run->ProgressRange(), 3) << "the range grows with the roots";
    EXPECT_EQ(run->ProgressPosition(), 3);
}

TEST_F(RunFixture, ResultsAreFilteredByTheEngineOfThePrefixNotOfThePhrase) {
    const std::string prefix = "http://search.yahoo.com/search?p=";
    site[prefix + "google"] = {{}, {"http://google.com/", "http://yahoo.com/x"}};
    MakeRun(0);
    run->AddQuery("google");
    run->m_strSearchPrefix = prefix;
    run->Start();
    ServeUntilEnd();
    EXPECT_EQ(Fetched(), (std::vector<std::string>{prefix + "google", "http://google.com/"}));
}

TEST_F(RunFixture, APrefixOfNoKnownEngineEndsTheRunAfterItsPage) {
    MakeRun(0);
    run->AddQuery("one");
    run->AddQuery("two");
    run->m_strSearchPrefix = "http://example.com/find?q=";
    run->Start();
    ASSERT_TRUE(Serve());
    EXPECT_FALSE(run->IsRunning());
    EXPECT_EQ(owner.ended, ERunResult::Finished);
    EXPECT_EQ(owner.fetches.size(), 1u);
}

TEST_F(RunFixture, PhrasesAreEncodedOnTheWireOnly) {
    MakeRun(0);
    const std::string phrase = "\xEA\xEE\xF2 & dog";  // "кот & dog" in Windows-1251
    run->AddQuery(phrase);
    run->m_strSearchPrefix = "http://yandex.ru/yandsearch?text=";
    run->Start();
    EXPECT_EQ(owner.fetches.back().address,
              "http://yandex.ru/yandsearch?text=%D0%BA%D0%BE%D1%82%20%26%20dog");
    EXPECT_EQ(run->Log(),
              "Harvesting keywords from search results for \"\xD0\xBA\xD0\xBE\xD1\x82 & dog\" ...");
}

TEST_F(RunFixture, SkipGivesUpThePageAndIgnoresItsLateResult) {
    site["http://s.com/a"] = {{"late"}, {"http://s.com/z"}};
    site["http://s.com/b"] = {{"b"}, {}};
    MakeRun(1);
    run->AddRoot("http://s.com/a");
    run->AddRoot("http://s.com/b");
    run->Start();
    const FakeOwner::Fetch skipped = owner.fetches.back();
    run->OnSkipUrl();
    EXPECT_EQ(owner.fetches.back().address, "http://s.com/b");
    EXPECT_EQ(run->ProgressPosition(), 1);
    EXPECT_FALSE(
        run->OnPageProcessed(skipped.number, skipped.address, {"late"}, {"http://s.com/z"}))
        << "a late result never moves the run";
    EXPECT_TRUE(run->IsRunning());
    ASSERT_TRUE(Serve());
    EXPECT_FALSE(run->IsRunning());
    EXPECT_EQ(run->Log(),
              "Harvesting keywords from http://s.com/a ... skipped\r\n"
              "Harvesting keywords from http://s.com/b ... 1 keywords harvested\r\n");
    EXPECT_EQ(Harvested(), (StringList{"b"}));
    EXPECT_EQ(owner.fetches.size(), 2u);
}

TEST_F(RunFixture, SkipOfTheLastPageEndsTheRun) {
    MakeRun(0);
    run->AddRoot("http://s.com/");
    run->Start();
    run->OnSkipUrl();
    EXPECT_FALSE(run->IsRunning());
    EXPECT_EQ(owner.ended, ERunResult::Finished);
    EXPECT_EQ(run->Log(), "Harvesting keywords from http://s.com/ ... skipped\r\n");
    EXPECT_TRUE(Harvested().empty());
}

TEST_F(RunFixture, SkipOfASearchPageMovesToTheNextPhrase) {
    MakeRun(0);
    run->AddQuery("one");
    run->AddQuery("two");
    run->m_strSearchPrefix = "http://www.google.com/search?q=";
    run->Start();
    const FakeOwner::Fetch skipped = owner.fetches.back();
    run->OnSkipUrl();
    EXPECT_EQ(owner.fetches.back().address, "http://www.google.com/search?q=two");
    EXPECT_EQ(run->Log(),
              "Harvesting keywords from search results for \"one\" ... skipped\r\n"
              "Harvesting keywords from search results for \"two\" ...");
    EXPECT_FALSE(run->OnPageProcessed(skipped.number, skipped.address, {}, {"http://r.com/"}));
    EXPECT_TRUE(run->Roots().empty());
}

TEST_F(RunFixture, StopEndsTheRunAndKeepsWhatWasHarvested) {
    site["http://s.com/a"] = {{"a"}, {}};
    MakeRun(0);
    run->AddRoot("http://s.com/a");
    run->AddRoot("http://s.com/b");
    run->Start();
    ASSERT_TRUE(Serve());
    const FakeOwner::Fetch inFlight = owner.fetches.back();
    run->Stop();
    EXPECT_EQ(owner.ended, ERunResult::Stopped);
    EXPECT_FALSE(run->OnPageProcessed(inFlight.number, inFlight.address, {"b"}, {}));
    EXPECT_EQ(Harvested(), (StringList{"a"}));
    EXPECT_EQ(owner.fetches.size(), 2u);
    run->OnSkipUrl();
    EXPECT_EQ(owner.fetches.size(), 2u) << "nothing moves a stopped run";
}

TEST_F(RunFixture, StopDuringTheFirstPageHarvestsNothing) {
    MakeRun(0);
    run->AddRoot("http://s.com/");
    run->Start();
    run->Stop();
    EXPECT_TRUE(Harvested().empty());
}

TEST_F(RunFixture, APageOfTheBrowserNeverMovesTheRun) {
    MakeRun(1);
    run->AddRoot("http://s.com/");
    run->Start();
    EXPECT_FALSE(run->OnPageProcessed(0, "http://s.com/", {"browser"}, {"http://s.com/x"}));
    EXPECT_FALSE(run->OnPageProcessed(-1, "http://elsewhere.com/", {"browser"}, {}));
    EXPECT_FALSE(run->Roots()[0]->IsVisited());
    EXPECT_EQ(owner.fetches.size(), 1u);
}

TEST_F(RunFixture, ResultsBeforeStartAreIgnored) {
    MakeRun(0);
    run->AddRoot("http://s.com/");
    EXPECT_FALSE(run->OnPageProcessed(0, "http://s.com/", {"k"}, {}));
    EXPECT_FALSE(run->IsRunning());
}

TEST_F(RunFixture, PerSiteLimitCapsThePagesOfOneSite) {
    site["http://s.com/"] = {
        {}, {"http://s.com/1", "http://www.s.com/2", "http://s.com/3", "http://s.com/4"}};
    site["http://s.com/1"] = {{}, {"http://s.com/5"}};
    MakeRun(3, 3);
    run->AddRoot("http://s.com/");
    run->AddRoot("http://WWW.S.com/root2");
    run->AddRoot("http://t.com/");
    run->Start();
    ServeUntilEnd();
    // The second root counts for s.com too, so of the home page's links only the first fits.
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"http://s.com/", "http://s.com/1",
                                                   "http://WWW.S.com/root2", "http://t.com/"}));
}

TEST_F(RunFixture, PerSiteLimitBelowOneMeansNoLimit) {
    site["http://s.com/"] = {{}, {"http://s.com/1", "http://s.com/2"}};
    MakeRun(1, 0);
    run->AddRoot("http://s.com/");
    run->Start();
    ServeUntilEnd();
    EXPECT_EQ(owner.fetches.size(), 3u);
}

TEST_F(RunFixture, NothingToDoEndsTheRunAtOnce) {
    MakeRun(3);
    run->m_strSearchPrefix = "http://www.google.com/search?q=";
    run->Start();
    EXPECT_FALSE(run->IsRunning());
    EXPECT_EQ(owner.ended, ERunResult::Stopped);
    EXPECT_TRUE(owner.fetches.empty());
    EXPECT_TRUE(run->Log().empty());
}

TEST_F(RunFixture, FixedTextsPassThroughTranslate) {
    MakeRun(0, 100, [](std::string_view text) { return "<" + std::string(text) + ">"; });
    site["http://s.com/"] = {{"k"}, {}};
    run->AddRoot("http://s.com/");
    run->AddRoot("http://t.com/");
    run->AddQuery("ignored in page mode");
    run->Start();
    ASSERT_TRUE(Serve());
    run->OnSkipUrl();
    EXPECT_EQ(run->Log().substr(0, run->Log().find("\" ...")),
              "<Harvesting keywords from >http://s.com/ ... 1< keywords harvested\r\n>"
              "<Harvesting keywords from >http://t.com/ ...< skipped\r\n>"
              "<Harvesting keywords from search results for \">ignored in page mode");
}

TEST_F(RunFixture, FindPendingPageSearchesEveryTreeInOrder) {
    MakeRun(1);
    run->AddRoot("http://s.com/");
    run->AddRoot("http://t.com/");
    run->AddLink(*run->Roots()[1], "http://t.com/x");
    run->AddLink(*run->Roots()[1], "http://elsewhere.com/");
    EXPECT_EQ(run->FindPendingPage("http://t.com/x"), run->Roots()[1]->Children()[0].get());
    EXPECT_EQ(run->Roots()[1]->Children().size(), 1u);
    EXPECT_EQ(run->FindPendingPage("http://none.com/"), nullptr);
    EXPECT_EQ(run->NextPendingPage(), run->Roots()[0].get());
}

// A page reached by a link that ends on another site would move the crawl there.
struct OffSiteRow {
    const char* name;
    bool reachedByLink;
    std::string finalAddress;
    bool leaves;
};

class OffSiteTest : public RunFixture, public ::testing::WithParamInterface<OffSiteRow> {};

TEST_P(OffSiteTest, OnlyALinkThatEndsOnAnotherSiteLeavesIt) {
    const OffSiteRow& row = GetParam();
    site["http://s.com/"] = {{"home"}, {"http://s.com/go", "http://s.com/next"}};
    site["http://s.com/go"] = {{"elsewhere"}, {"http://s.com/deeper", "http://t.com/deeper"}};
    MakeRun(2);
    run->AddRoot("http://s.com/");
    run->Start();
    if (row.reachedByLink) {
        ASSERT_TRUE(Serve());
    }
    const std::string asked = owner.fetches.back().address;
    EXPECT_EQ(run->LeavesSite(row.finalAddress), row.leaves);
    ASSERT_TRUE(Serve(row.finalAddress));
    const std::string expectedLine =
        "Harvesting keywords from " + asked + " ..." +
        (row.leaves
             ? " redirected off the site\r\n"
             : " " + std::to_string(site[asked].keywords.size()) + " keywords harvested\r\n");
    EXPECT_NE(run->Log().find(expectedLine), std::string::npos) << run->Log();
    ServeUntilEnd();
    const StringList harvested = Harvested();
    EXPECT_EQ(std::count(harvested.begin(), harvested.end(), std::string("elsewhere")),
              row.reachedByLink && !row.leaves ? 1 : 0);
    if (row.leaves) {
        // A failed page: no keywords, its links not followed, filed under the asked address.
        EXPECT_EQ(Fetched(), (std::vector<std::string>{"http://s.com/", "http://s.com/go",
                                                       "http://s.com/next"}));
        EXPECT_EQ(run->Roots()[0]->Children()[0]->Url(), "http://s.com/go");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OffSiteTest,
    ::testing::Values(OffSiteRow{"TypedStartRedirectsAnywhere", false, "http://t.com/", false},
                      OffSiteRow{"LinkToAnotherHost", true, "http://t.com/landing", true},
                      OffSiteRow{"LinkToLocalhost", true, "http://localhost/", true},
                      OffSiteRow{"LinkToAnotherAddress", true, "http://127.0.0.2/", true},
                      OffSiteRow{"LinkToWwwOfItsOwnHost", true, "http://www.s.com/go", false},
                      OffSiteRow{"LinkWithinItsHost", true, "http://s.com/moved", false},
                      OffSiteRow{"LinkNotRedirected", true, "http://s.com/go", false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RunFixture, PagesOfARedirectedStartCountAgainstTheSiteTheyWereAskedFrom) {
    // The start page moves to t.com; its links are then t.com's, counted against t.com once.
    site["http://s.com/"] = {{"moved"}, {"http://t.com/1", "http://t.com/2", "http://t.com/3"}};
    MakeRun(1, 2);
    run->AddRoot("http://s.com/");
    run->AddRoot("http://t.com/root");
    run->Start();
    ASSERT_TRUE(Serve("http://t.com/"));
    ServeUntilEnd();
    EXPECT_EQ(Fetched(),
              (std::vector<std::string>{"http://s.com/", "http://t.com/1", "http://t.com/root"}));
}

TEST_F(RunFixture, APageDoneWhenTheRunStopsIsKept) {
    site["http://s.com/"] = {{"home"}, {"http://s.com/a"}};
    MakeRun(1);
    run->AddRoot("http://s.com/");
    run->Start();
    const FakeOwner::Fetch fetch = owner.fetches.back();
    EXPECT_TRUE(
        run->OnPageProcessedThenStop(fetch.number, fetch.address, {"home"}, {"http://s.com/a"}));
    EXPECT_EQ(owner.ended, ERunResult::Stopped);
    EXPECT_EQ(Harvested(), (StringList{"home"}));
    EXPECT_EQ(owner.fetches.size(), 1u) << "no further page is started";
    EXPECT_EQ(run->Log(), "Harvesting keywords from http://s.com/ ... 1 keywords harvested\r\n");
    EXPECT_FALSE(run->OnPageProcessedThenStop(fetch.number, fetch.address, {"again"}, {}));
}

// The pages of s.com fail (no answer) as the row says; t.com answers.
struct DeadHostRow {
    const char* name;
    bool skipDeadHosts;
    std::vector<bool> sComFails;  // per s.com page, in fetch order
    std::vector<std::string> fetched;
    bool skipLine;
};

class DeadHostTest : public RunFixture, public ::testing::WithParamInterface<DeadHostRow> {};

TEST_P(DeadHostTest, ThreeFailuresInARowSkipTheRestOfTheHost) {
    const DeadHostRow& row = GetParam();
    CRunSettings settings;
    settings.bSkipDeadHosts = row.skipDeadHosts;
    MakeRunWith(settings);
    for (const char* address : {"http://s.com/1", "http://s.com/2", "http://t.com/1",
                                "http://s.com/3", "http://s.com/4", "http://s.com/5"}) {
        run->AddRoot(address);
    }
    run->Start();
    std::size_t sComPage = 0;
    for (int guard = 0; run->IsRunning() && guard < 100; ++guard) {
        const bool sCom = owner.fetches.back().address.starts_with("http://s.com/");
        const bool fails = sCom && sComPage < row.sComFails.size() && row.sComFails[sComPage];
        sComPage += sCom ? 1 : 0;
        ASSERT_TRUE(Serve({}, Unreachable(fails)));
    }
    EXPECT_EQ(Fetched(), row.fetched);
    EXPECT_EQ(run->Log().find("Skipping the remaining pages of s.com: no answer 3 times in a "
                              "row\r\n") != std::string::npos,
              row.skipLine)
        << run->Log();
    EXPECT_EQ(owner.ended, ERunResult::Finished);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DeadHostTest,
    ::testing::Values(DeadHostRow{"ThreeInARow",
                                  true,
                                  {true, true, true},
                                  {"http://s.com/1", "http://s.com/2", "http://t.com/1",
                                   "http://s.com/3"},
                                  true},
                      DeadHostRow{"AnAnswerInBetweenStartsTheCountAgain",
                                  true,
                                  {true, true, false, true, true},
                                  {"http://s.com/1", "http://s.com/2", "http://t.com/1",
                                   "http://s.com/3", "http://s.com/4", "http://s.com/5"},
                                  false},
                      DeadHostRow{"SwitchedOff",
                                  false,
                                  {true, true, true, true, true},
                                  {"http://s.com/1", "http://s.com/2", "http://t.com/1",
                                   "http://s.com/3", "http://s.com/4", "http://s.com/5"},
                                  false}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(RunFixture, ADeadHostIsKeptApartByItsPort) {
    MakeRun(0);
    for (const char* address : {"http://h.com:81/1", "http://h.com:81/2", "http://h.com:81/3",
                                "http://h.com:82/", "http://h.com:81/4"}) {
        run->AddRoot(address);
    }
    run->Start();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Serve({}, Unreachable(true)));
    }
    ServeUntilEnd();
    EXPECT_EQ(Fetched().back(), "http://h.com:82/");
    EXPECT_EQ(Fetched().size(), 4u);
}

TEST_F(RunFixture, ADeadHostIsOneHostHoweverItsNameIsWritten) {
    MakeRun(0);
    // "пример.рф" in Windows-1251, in capitals, and in its IDNA form.
    for (const char* address :
         {"http://\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4/1",
          "http://\xCF\xD0\xC8\xCC\xC5\xD0.\xD0\xD4/2", "http://XN--E1AFMKFD.xn--p1ai/3",
          "http://h.com/", "http://xn--e1afmkfd.xn--p1ai/4"}) {
        run->AddRoot(address);
    }
    run->Start();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Serve({}, Unreachable(true)));
    }
    ServeUntilEnd();
    EXPECT_EQ(Fetched().back(), "http://h.com/");
    EXPECT_EQ(Fetched().size(), 4u);
}

// The figures a progress line shows: a page is queued from the moment it joins the run (the
// one being fetched included) until it is filed or given up.
TEST_F(RunFixture, TallyFollowsEveryPageOfTheRun) {
    site["http://s.com/"] = {{"k"}, {"http://s.com/a", "http://s.com/b"}};
    MakeRun(1);
    run->AddRoot("http://s.com/");
    for (const char* address :
         {"http://d.com/1", "http://d.com/2", "http://d.com/3", "http://d.com/4"}) {
        run->AddRoot(address);
    }
    const auto tally = [this] {
        const CRunTally t = run->Tally();
        return std::vector<int>{t.visited, t.failed, t.skipped, t.queued};
    };
    run->Start();
    EXPECT_EQ(tally(), (std::vector<int>{0, 0, 0, 5}));
    ASSERT_TRUE(Serve());
    EXPECT_EQ(tally(), (std::vector<int>{1, 0, 0, 6}));
    ASSERT_TRUE(Serve());
    CPageReport errorPage;
    errorPage.bNothingFetched = true;
    ASSERT_TRUE(Serve({}, errorPage));  // an error page of s.com
    EXPECT_EQ(tally(), (std::vector<int>{3, 1, 0, 4}));
    CPageReport noAnswer;
    noAnswer.bHostUnreachable = true;
    noAnswer.bNothingFetched = true;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(Serve({}, noAnswer));
    }
    // The host is given up after its third failure: its fourth page is skipped unfetched.
    EXPECT_FALSE(run->IsRunning());
    EXPECT_EQ(tally(), (std::vector<int>{6, 4, 1, 0}));
}

TEST_F(RunFixture, RunWidePageCapCountsStartPagesAndLinks) {
    site["http://s.com/"] = {{}, {"http://s.com/1", "http://s.com/2", "http://s.com/3"}};
    CRunSettings settings{1, 0};
    settings.iMaxPagesPerRun = 3;
    MakeRunWith(settings);
    run->AddRoot("http://s.com/");
    run->AddRoot("http://t.com/");
    run->Start();
    ServeUntilEnd();
    EXPECT_EQ(Fetched(),
              (std::vector<std::string>{"http://s.com/", "http://s.com/1", "http://t.com/"}));
}

// A page robots.txt keeps out is not visited: it gives its place under the page cap back to
// a link found later, and is neither harvested nor queued again.
TEST_F(RunFixture, APageRefusedByRobotsTxtLeavesItsPlaceUnderTheCap) {
    site["http://s.com/"] = {{"home"}, {"http://s.com/no", "http://s.com/b"}};
    site["http://s.com/no"] = {{"secret"}, {}};
    site["http://s.com/b"] = {{"b"}, {"http://s.com/c", "http://s.com/no"}};
    site["http://s.com/c"] = {{"c"}, {}};
    CRunSettings settings{2, 0};
    settings.iMaxPagesPerRun = 3;
    MakeRunWith(settings);
    run->AddRoot("http://s.com/");
    run->Start();
    ASSERT_TRUE(Serve());
    EXPECT_FALSE(run->OnPageRefusedByRobots(owner.fetches.back().number + 1));
    ASSERT_TRUE(run->OnPageRefusedByRobots(owner.fetches.back().number));
    ServeUntilEnd();
    EXPECT_EQ(Fetched(), (std::vector<std::string>{"http://s.com/", "http://s.com/no",
                                                   "http://s.com/b", "http://s.com/c"}));
    EXPECT_EQ(Harvested(), (StringList{"b", "c", "home"}));
    EXPECT_EQ(run->Log(),
              "Harvesting keywords from http://s.com/ ... 1 keywords harvested\r\n"
              "Harvesting keywords from http://s.com/no ... skipped (robots.txt)\r\n"
              "Harvesting keywords from http://s.com/b ... 1 keywords harvested\r\n"
              "Harvesting keywords from http://s.com/c ... 1 keywords harvested\r\n");
}

// The pending-page walk once restarted at the first root for every page: 20,000 start
// addresses took 6 times as long as 5,000. It keeps its place now, so twice the list costs
// about twice the time; the bound below is far above linear and far below quadratic.
TEST_F(RunFixture, ManyStartAddressesRunInLinearTime) {
    MakeRun(0);
    constexpr int kRoots = 40'000;
    for (int i = 0; i < kRoots; ++i) {
        run->AddRoot("http://s" + std::to_string(i) + ".com/");
    }
    const auto start = std::chrono::steady_clock::now();
    run->Start();
    int pages = 0;
    for (; run->IsRunning() && pages <= kRoots; ++pages) {
        const FakeOwner::Fetch& fetch = owner.fetches.back();
        ASSERT_TRUE(run->OnPageProcessed(fetch.number, fetch.address, {}, {}));
    }
    EXPECT_EQ(pages, kRoots);
    EXPECT_EQ(run->ProgressPosition(), kRoots);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace lze
