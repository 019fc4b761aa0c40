// The robots.txt rules one crawler takes from a file: cases from the robots.txt standard.
#include <gtest/gtest.h>

#include <string>

#include "web/robots_cache.h"
#include "web/robots_txt.h"

namespace lze {
namespace {

// One case of the table below: a robots.txt body, the path asked about, and whether the crawler
// may fetch it.
struct RobotsRow {
    const char* name;
    std::string file;
    std::string path;
    bool allowed;
};

class RobotsTxtRules : public ::testing::TestWithParam<RobotsRow> {};

TEST_P(RobotsTxtRules, DecideAsTheStandardSays) {
    const RobotsRow& row = GetParam();
    // Parse builds the rules for this crawler's token from the body and Allows decides the one
    // path; the body is printed when the check fails, since it is the case's whole input.
    EXPECT_EQ(CRobotsRules::Parse(row.file).Allows(row.path), row.allowed) << row.file;
}

// Two groups, one for any agent forbidding everything and one for the crawler's own token
// forbidding /private/; the rows using it show that once the own group matches, the * group is not
// applied at all, so /public stays allowed.
const std::string kOwnAndAny =
    "User-agent: *\nDisallow: /\n\n"
    "User-agent: LumoraZadozidEzerivuve\nDisallow: /private/\n";

// Where several rules match, the longer pattern decides: in LongestMatchWins /folder/page has 12
// characters against 8 for /folder/, in LongerDisallowWins /folder has 7 against 2 for /f, and in
// TieGoesToAllow both have 5, so Allow wins. In GroupsOfOneAgentAreMerged the crawler's two groups
// are joined although a * group lies between them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RobotsTxtRules,
    ::testing::Values(
        RobotsRow{"EmptyFileAllowsAll", "", "/a", true},
        RobotsRow{"AnyGroupApplies", "User-agent: *\nDisallow: /x\n", "/x/y", false},
        RobotsRow{"PathOutsideAnyRule", "User-agent: *\nDisallow: /x\n", "/y", true},
        RobotsRow{"OwnGroupWinsOverAny", kOwnAndAny, "/public", true},
        RobotsRow{"OwnGroupRulesApply", kOwnAndAny, "/private/a", false},
        RobotsRow{"TokenMatchesWithoutCaseAndVersion",
                  "User-agent: lumorazadozidezerivuve/2.0\nDisallow: /\n", "/a", false},
        RobotsRow{"OtherAgentsGroupIgnored", "User-agent: OtherBot\nDisallow: /\n", "/a", true},
        RobotsRow{"SeveralAgentsShareAGroup",
                  "User-agent: OtherBot\nUser-agent: LumoraZadozidEzerivuve\nDisallow: /a\n", "/a",
                  false},
        RobotsRow{"GroupsOfOneAgentAreMerged",
                  "User-agent: LumoraZadozidEzerivuve\nDisallow: /a\n\nUser-agent: *\n"
                  "Disallow: /\n\nUser-agent: LumoraZadozidEzerivuve\nDisallow: /b\n",
                  "/b", false},
        RobotsRow{"RuleBeforeAnyAgentIgnored", "Disallow: /\nUser-agent: *\nAllow: /\n", "/a",
                  true},
        RobotsRow{"LongestMatchWins", "User-agent: *\nDisallow: /folder/\nAllow: /folder/page\n",
                  "/folder/page", true},
        RobotsRow{"LongerDisallowWins", "User-agent: *\nAllow: /f\nDisallow: /folder\n",
                  "/folder/x", false},
        RobotsRow{"TieGoesToAllow", "User-agent: *\nDisallow: /page\nAllow: /page\n", "/page",
                  true},
        RobotsRow{"StarMatchesAnySequence", "User-agent: *\nDisallow: /*.pdf\n", "/d/x.pdf?v=1",
                  false},
        RobotsRow{"DollarAnchorsTheEnd", "User-agent: *\nDisallow: /*.pdf$\n", "/d/x.pdf?v=1",
                  true},
        RobotsRow{"DollarMatchesAtTheEnd", "User-agent: *\nDisallow: /*.pdf$\n", "/d/x.pdf", false},
        RobotsRow{"QueryIsPartOfThePath", "User-agent: *\nDisallow: /*?sort=\n", "/list?sort=a",
                  false},
        RobotsRow{"EmptyDisallowAllowsAll", "User-agent: *\nDisallow:\n", "/a", true},
        RobotsRow{"CommentsAndCaseOfKeysIgnored",
                  "# site rules\nuser-AGENT: * # all\nDISALLOW: /a # no\n", "/a/b", false},
        RobotsRow{"CrLfLines", "User-agent: *\r\nDisallow: /a\r\n", "/a", false},
        RobotsRow{"SitemapDoesNotEndAGroup",
                  "User-agent: *\nSitemap: http://x/s.xml\nDisallow: /a\n", "/a", false},
        RobotsRow{"PercentEscapesCompareWithoutCase", "User-agent: *\nDisallow: /a%2fb\n", "/a%2Fb",
                  false},
        RobotsRow{"NonAsciiPatternMatchesItsEncodedPath",
                  "User-agent: *\nDisallow: /\xD0\xBA\xD0\xBE\xD1\x82\n", "/%D0%BA%D0%BE%D1%82/a",
                  false},
        RobotsRow{"RobotsTxtItselfAlwaysAllowed", "User-agent: *\nDisallow: /\n", "/robots.txt",
                  true}),
    [](const ::testing::TestParamInfo<RobotsRow>& row) { return std::string(row.param.name); });

// A status for the robots.txt fetch and the verdict it must give for /a; 0 is the row where no
// answer came.
struct AnswerRow {
    const char* name;
    long status;
    bool allowed;
};

class RobotsTxtAnswers : public ::testing::TestWithParam<AnswerRow> {};

TEST_P(RobotsTxtAnswers, StatusDecidesWhenThereIsNoFile) {
    const AnswerRow& row = GetParam();
    // The body is a disallow-all file: only a 2xx answer reads it.
    EXPECT_EQ(CRobotsRules::FromAnswer(row.status, "User-agent: *\nDisallow: /\n").Allows("/a"),
              row.allowed);
}

// Only 200 lets the disallow-all body take effect; 404, 403 and a 301 that was not followed allow
// every path as if there were no file, while 503 and 0 refuse /a whatever the body says.
INSTANTIATE_TEST_SUITE_P(Cases, RobotsTxtAnswers,
                         ::testing::Values(AnswerRow{"OkIsRead", 200, false},
                                           AnswerRow{"NotFoundAllowsAll", 404, true},
                                           AnswerRow{"ForbiddenAllowsAll", 403, true},
                                           AnswerRow{"UnresolvedRedirectAllowsAll", 301, true},
                                           AnswerRow{"ServerErrorDisallowsAll", 503, false},
                                           AnswerRow{"NoAnswerDisallowsAll", 0, false}),
                         [](const ::testing::TestParamInfo<AnswerRow>& row) {
                             return std::string(row.param.name);
                         });

// The file is padded with newlines to exactly kRobotsTxtMaxBytes, so the 12-byte Disallow line
// lies wholly past the limit and is not read: /a stays allowed.
TEST(RobotsTxt, OnlyTheFirst500KiBAreRead) {
    std::string file = "User-agent: *\n";
    file.append(kRobotsTxtMaxBytes - file.size(), '\n');
    file += "Disallow: /\n";
    EXPECT_TRUE(CRobotsRules::Parse(file).Allows("/a"));
    file.erase(kRobotsTxtMaxBytes - 20, 20);
    EXPECT_FALSE(CRobotsRules::Parse(file).Allows("/a"));
}

TEST(RobotsTxt, CrawlDelayOfTheChosenGroup) {
    // Only the chosen group's Crawl-delay counts: the crawler's own group gives 2.5, read as
    // seconds and returned as 2500 ms, while the 9 of * is ignored; a value that is not a number
    // gives no delay, not a zero one.
    const CRobotsRules rules = CRobotsRules::Parse(
        "User-agent: *\nCrawl-delay: 9\n\nUser-agent: LumoraZadozidEzerivuve\nCrawl-delay: 2.5\n");
    EXPECT_EQ(rules.CrawlDelay(), std::chrono::milliseconds(2500));
    EXPECT_EQ(CRobotsRules::Parse("User-agent: *\nCrawl-delay: soon\n").CrawlDelay(), std::nullopt);
}

TEST(RobotsCache, FetchesEachOriginOnceAndPacesByTheLargerDelay) {
    std::vector<std::string> fetched;
    // The fetch callback records each robots.txt address asked for and answers 200 to every one,
    // with rules that forbid /no and one non-ASCII path and ask a 2-second delay.
    CRobotsCache cache([&fetched](const std::string& url) {
        fetched.push_back(url);
        return CRobotsAnswer{
            200,
            "User-agent: *\nDisallow: /no\nDisallow: /\xD0\xBA\xD0\xBE\xD1\x82\nCrawl-delay: 2\n"};
    });
    // Host case and a missing scheme do not make another origin: the first three addresses share
    // one fetch, of the lower-cased http address with its port, while https on the same host and
    // port below is another origin with a fetch of its own.
    EXPECT_TRUE(cache.Allows("http://Site.example:8080/yes?q=1"));
    EXPECT_FALSE(cache.Allows("http://site.example:8080/no/page"));
    EXPECT_FALSE(cache.Allows("site.example:8080/no"));
    EXPECT_TRUE(cache.Allows("https://site.example:8080/yes"));
    // A run's address is Windows-1251; the rule is written in UTF-8.
    EXPECT_FALSE(cache.Allows("http://site.example:8080/\xEA\xEE\xF2"));
    // An address of only the first two of those three bytes falls short of the rule's pattern and
    // is allowed.
    EXPECT_TRUE(cache.Allows("http://site.example:8080/\xEA\xEE"));
    EXPECT_EQ(fetched, (std::vector<std::string>{"http://site.example:8080/robots.txt",
                                                 "https://site.example:8080/robots.txt"}));
    using std::chrono::milliseconds;
    // PaceAfter gives the larger of the caller's pause and the origin's Crawl-delay: 500 ms rises
    // to 2000, 3000 stays, and an origin whose robots.txt was never fetched keeps the caller's
    // 500.
    EXPECT_EQ(cache.PaceAfter("http://site.example:8080/a", milliseconds(500)), milliseconds(2000));
    EXPECT_EQ(cache.PaceAfter("http://site.example:8080/a", milliseconds(3000)),
              milliseconds(3000));
    EXPECT_EQ(cache.PaceAfter("http://unknown.example/a", milliseconds(500)), milliseconds(500));
}

TEST(RobotsCache, OneRobotsTxtForAHostHoweverItsNameIsWritten) {
    std::vector<std::string> fetched;
    CRobotsCache cache([&fetched](const std::string& url) {
        fetched.push_back(url);
        return CRobotsAnswer{200, "User-agent: *\nDisallow: /no\n"};
    });
    // "пример.рф" in Windows-1251, in capitals, and in its IDNA form.
    EXPECT_TRUE(cache.Allows("http://\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4/yes"));
    EXPECT_FALSE(cache.Allows("http://\xCF\xD0\xC8\xCC\xC5\xD0.\xD0\xD4/no"));
    EXPECT_FALSE(cache.Allows("XN--E1AFMKFD.xn--p1ai/no"));
    // All three spellings come down to one lower-case IDNA host, so robots.txt is fetched once, at
    // that form with http added.
    EXPECT_EQ(fetched, (std::vector<std::string>{"http://xn--e1afmkfd.xn--p1ai/robots.txt"}));
}

// Both a host that answered 5xx and one that did not answer refuse every page; only the
// second is told apart, so the log can say the host gave no answer. An address no request can
// go to is neither.
TEST(RobotsCache, TellsAHostWithoutAnAnswerApart) {
    CRobotsCache cache([](const std::string& url) {
        if (url.starts_with("http://down.example")) {
            return CRobotsAnswer{0, {}};
        }
        if (url.starts_with("http://bad")) {
            return CRobotsAnswer{0, {}, /*badAddress=*/true};
        }
        return url.starts_with("http://busy.example") ? CRobotsAnswer{503, "busy"}
                                                      : CRobotsAnswer{404, {}};
    });
    EXPECT_FALSE(cache.Allows("http://down.example/a"));
    // Answered is false only for the host with status 0 and no badAddress flag; busy's 503 refuses
    // pages but still counts as an answer, and open's 404 allows everything.
    EXPECT_FALSE(cache.Answered("http://down.example/b"));
    EXPECT_FALSE(cache.Allows("http://busy.example/a"));
    EXPECT_TRUE(cache.Answered("http://busy.example/a"));
    EXPECT_TRUE(cache.Allows("http://open.example/a"));
    EXPECT_TRUE(cache.Answered("http://open.example/a"));
    // An address no request can go to has no rules: its own fetch fails and says why.
    EXPECT_TRUE(cache.Allows("http://bad host/a"));
    EXPECT_TRUE(cache.Answered("http://bad host/a"));
}

}  // namespace
}  // namespace lze
