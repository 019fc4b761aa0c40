#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "web/harvest_run.h"

namespace lze {
namespace {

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
        run = std::make_unique<CHarvestRun>(owner, CRunSettings{depth, perSite},
                                            std::move(translate));
    }
    // Answers the latest fetch from `site` (an unknown address is an empty page), as the
    // page was reported under `reportedAs` when given.
    bool Serve(const std::string& reportedAs = {}) {
        const FakeOwner::Fetch& fetch = owner.fetches.back();
        const FakePage page = site.count(fetch.address) ? site[fetch.address] : FakePage{};
        return run->OnPageProcessed(fetch.number, reportedAs.empty() ? fetch.address : reportedAs,
                                    page.keywords, page.links);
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

}  // namespace
}  // namespace lze
