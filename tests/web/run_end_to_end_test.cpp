// Whole runs over HTTP against a small site and a fake search engine that the test serves on
// 127.0.0.1 (names under .localhost resolve there without DNS).
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "pipeline/keyword_sources.h"
#include "web/http_page_fetch.h"
#include "web/run_loop.h"
#include "web/site_report.h"

namespace lze {
namespace {

// Serves every host name from one httplib server on a loopback port and picks the answer by the
// Host header, so one server stands for several sites and two search engines; each request is
// recorded, host without port plus target, for tests to check what a run fetched and in what
// order. A fresh server and record come with each test.
class LocalWeb : public ::testing::Test {
  protected:
    void SetUp() override {
        // The .* pattern sends every GET to Answer, which dispatches by host and path.
        m_server.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
            Answer(request, response);
        });
        // One answer per connection, so that stopping never waits out an idle keep-alive.
        m_server.set_keep_alive_max_count(1);
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    void TearDown() override {
        // stop makes listen_after_bind return, so the join can finish.
        m_server.stop();
        m_thread.join();
    }

    std::string Site(const std::string& host) const {
        return "http://" + host + ":" + std::to_string(m_port);
    }

    // Requests as host without port + target, in the order they came.
    std::vector<std::string> Requests() {
        // A copy taken under the lock, since the server thread appends while a run is still going.
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

    // What a finished run leaves behind: how it ended, the keywords it harvested and its whole log
    // text.
    struct CRunOutcome {
        ERunResult result;
        StringList keywords;
        std::string log;
    };

    // Builds a run loop over real HTTP with a 2 s connect and 5 s total timeout, lets fill add
    // roots or queries, executes the run to its end and reads keywords and log back from the same
    // run. The caller's options keep their other fields, but delay is set to zero here, so tests
    // pass no pause of their own.
    CRunOutcome RunToEnd(int depth, const std::function<void(CHarvestRun&)>& fill,
                         CRunLoopOptions options = {}) {
        CHarvestSettings harvest;  // titles, headings, meta keywords; no body text
        CFetchOptions fetchOptions;
        fetchOptions.limits.connectTimeout = std::chrono::seconds(2);
        fetchOptions.limits.totalTimeout = std::chrono::seconds(5);
        options.delay = std::chrono::milliseconds(0);
        CRunLoop loop(harvest, CRunSettings{depth, 100}, HttpPageFetch(fetchOptions), options);
        // fill works on the loop's run before Execute starts it.
        fill(loop.Run());
        CRunOutcome outcome;
        outcome.result = loop.Execute();
        loop.Run().GetHarvestedKeywords(outcome.keywords);
        outcome.log = loop.Run().Log();
        return outcome;
    }

    // A port on 127.0.0.1 on which nothing listens.
    static int ClosedPort() {
        // Binding without a port lets the kernel choose an unused one; getsockname reads which,
        // and once the socket is closed nothing listens there, so a connect to it is refused.
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        ::close(listener);
        return ntohs(address.sin_port);
    }

  private:
    // A minimal page: the title, then one anchor per link in the given order; a repeated link
    // stays repeated, which lets a test see that a page is still fetched once.
    static std::string Page(const std::string& title, const std::vector<std::string>& links) {
        std::string page = "<html><head><title>" + title + "</title></head><body>";
        for (const std::string& link : links) {
            page += "<a href=\"" + link + "\">link</a> ";
        }
        return page + "</body></html>";
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        std::string host = request.get_header_value("Host");
        // The Host header carries the port; cutting at the last colon leaves the name, and a
        // header without a colon is kept whole since rfind then gives npos.
        host = host.substr(0, host.rfind(':'));
        {
            std::lock_guard lock(m_mutex);
            // target keeps the query, as in search?q=red%20car, while path below does not.
            m_requests.push_back(host + request.target);
        }
        const std::string& path = request.path;
        if (host == "five.localhost") {
            AnswerFive(path, response);
            return;
        }
        if (host == "charset.localhost") {
            AnswerCharset(path, response);
            return;
        }
        if (host == "polite.localhost" || host == "busy.localhost") {
            AnswerPolite(host, path, response);
            return;
        }
        if (host == "www.google.localhost" && path == "/search") {
            response.set_content(ResultPage(request.get_param_value("q")), "text/html");
            return;
        }
        if (host == "search.yahoo.localhost" && path == "/search") {
            response.set_content(YahooResultPage(), "text/html");
            return;
        }
        // The root links to a.html twice, to b.html by its full address and to pages spelled with
        // the www and other hosts; a.html links back to the root, b.html to a redirect, and c.html
        // to d.html, which links nowhere.
        const std::string site = Site("site.localhost");
        const std::map<std::string, std::string> pages = {
            {"/", Page("Home Page", {"a.html", "a.html", site + "/b.html",
                                     Site("www.site.localhost") + "/w.html",
                                     Site("other.localhost") + "/o.html"})},
            {"/a.html", Page("Page A", {"c.html", site + "/", "b.html"})},
            {"/b.html", Page("Page B", {"moved.html"})},
            {"/c.html", Page("Page C", {"d.html"})},
            {"/d.html", Page("Page D", {})},
            {"/w.html", Page("Page W", {})},
            {"/o.html", Page("Other O", {})},
            {"/landing.html", Page("Landing", {})},
            {"/Mixed.html", Page("Mixed Case", {})},
            {"/hop.html", Page("Hop", {"away.html", "away2.html", "d.html"})},
        };
        if (path == "/moved.html") {
            // A relative Location: the fetch goes on to /landing.html on the same host, whose
            // title is the one filed.
            response.set_redirect("/landing.html");
            return;
        }
        // Same-site links that redirect to another name (served here) and to another loopback
        // address (where nothing listens: the address alone makes it another site).
        if (path == "/away.html") {
            response.set_redirect(Site("other.localhost") + "/o.html");
            return;
        }
        if (path == "/away2.html") {
            response.set_redirect("http://127.0.0.2:" + std::to_string(m_port) + "/w.html");
            return;
        }
        // Any path outside the map, such as /missing.html, answers 404 with no body.
        auto page = pages.find(path);
        if (page == pages.end()) {
            response.status = 404;
            return;
        }
        response.set_content(page->second, "text/html");
    }

    // A site of five pages for the site report: "/" links to a, b and c; a back home and to
    // b; b home; c to d (which is missing) and to another site.
    void AnswerFive(const std::string& path, httplib::Response& response) const {
        // Like Page but with an optional h1, so a keyword can come from a heading; an empty
        // heading leaves the h1 out, as on b.html.
        auto page = [](const std::string& title, const std::string& heading,
                       const std::vector<std::string>& links) {
            std::string text = "<html><head><title>" + title + "</title></head><body>";
            if (!heading.empty()) {
                text += "<h1>" + heading + "</h1>";
            }
            for (const std::string& link : links) {
                text += "<a href=\"" + link + "\">link</a> ";
            }
            return text + "</body></html>";
        };
        // d.html is left out of the map, so it answers 404 and shows in the report with that
        // status and no keywords.
        const std::map<std::string, std::string> pages = {
            {"/", page("Home", "Shared", {"a.html", "b.html", "c.html"})},
            {"/a.html", page("Alpha", "Shared", {"/", "b.html"})},
            {"/b.html", page("Beta", "", {"/"})},
            {"/c.html", page("Gamma", "Shared", {"d.html", Site("other.localhost") + "/o.html"})},
        };
        auto found = pages.find(path);
        if (found == pages.end()) {
            response.status = 404;
            return;
        }
        response.set_content(found->second, "text/html");
    }

    // Pages that name their charset only in the answer's header, as many servers send them:
    // "Привет мир" in UTF-8 and in KOI8-R, each linking to the other.
    static void AnswerCharset(const std::string& path, httplib::Response& response) {
        // The charset is given only in Content-Type, once plainly and once quoted without a space,
        // so both header forms must be read.
        if (path == "/") {
            response.set_content(Page("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 "
                                      "\xD0\xBC\xD0\xB8\xD1\x80",
                                      {"koi.html"}),
                                 "text/html; charset=UTF-8");
        } else if (path == "/koi.html") {
            response.set_content(Page("\xF0\xD2\xC9\xD7\xC5\xD4 \xCD\xC9\xD2 2", {}),
                                 "text/html;charset=\"koi8-r\"");
        } else {
            response.status = 404;
        }
    }

    // A site whose robots.txt keeps this crawler out of a folder (but one page in it), and
    // one whose robots.txt is answered with 503 (so nothing of it may be fetched).
    static void AnswerPolite(const std::string& host, const std::string& path,
                             httplib::Response& response) {
        // busy.localhost answers 503 for robots.txt but 200 with a page for every other path, so
        // only the robots.txt answer keeps its pages from being fetched.
        if (host == "busy.localhost") {
            response.status = path == "/robots.txt" ? 503 : 200;
            response.set_content(Page("Busy", {}), "text/html");
            return;
        }
        // The * group forbids everything, but the crawler's token, lower-case with a version,
        // shares a group with OtherBot that shuts only /private/, lets the longer
        // /private/open.html through and asks a 0.01 s delay.
        const std::map<std::string, std::string> pages = {
            {"/robots.txt",
             "User-agent: *\nDisallow: /\n\n"
             "User-agent: OtherBot\nUser-agent: lumorazadozidezerivuve/1.0\n"
             "Disallow: /private/\nAllow: /private/open.html\nCrawl-delay: 0.01\n"},
            {"/", Page("Polite Home", {"private/secret.html", "public.html", "private/open.html"})},
            {"/public.html", Page("Public", {})},
            {"/private/secret.html", Page("Secret", {})},
            {"/private/open.html", Page("Open", {})},
        };
        auto page = pages.find(path);
        if (page == pages.end()) {
            response.status = 404;
            return;
        }
        response.set_content(page->second, path == "/robots.txt" ? "text/plain" : "text/html");
    }

    // A Google-like result page: organic results in <div class=g>.
    std::string ResultPage(const std::string& phrase) const {
        // Only the phrases red car and second have results; any other phrase gives a page with
        // none. The webcache host among the first results is not requested in the search test,
        // while other.localhost is.
        std::vector<std::string> results;
        if (phrase == "red car") {
            results = {Site("site.localhost") + "/a.html",
                       Site("webcache.google.localhost") + "/cached",
                       Site("other.localhost") + "/o.html"};
        } else if (phrase == "second") {
            results = {Site("site.localhost") + "/b.html", Site("site.localhost") + "/a.html"};
        }
        std::string page =
            "<html><head><title>Result Page</title></head><body>"
            "<p>Results <b>1</b> - <b>3</b> of about <b>3</b> for google</p>";
        for (const std::string& result : results) {
            page +=
                "<div class=g><h2 class=r><a href=\"" + result + "\" class=l>Result</a></h2></div>";
        }
        return page + "</body></html>";
    }

    // A Yahoo result page of 2008: each result link is a click redirect through Yahoo's host
    // with its target, encoded, after "**"; the header's "Yahoo!" link fits an ad marker.
    std::string YahooResultPage() const {
        // Puts the still-encoded target after ** in a path shaped like the engine's click
        // redirect; the run must decode it to reach the page.
        auto redirect = [](const std::string& target) {
            return "http://rds.yahoo.com/_ylt=A0oG;_ylu=X3oDMTE-/SIG=11d/EXP=1/**" + target;
        };
        const std::string port = std::to_string(m_port);
        std::string page =
            "<html><head><title>Yahoo! Search Results</title></head><body><ul><li>"
            "<a href=\"" +
            redirect("http%3a//www.yahoo.com/") + "\">Yahoo!</a></li></ul><ol>";
        // One target uses %3a and the other %3A, so both cases of the escape are decoded; the
        // second keeps /Mixed.html's capitals, which the server needs, so the path must not be
        // lowered.
        for (const std::string& target : {"http%3a//site.localhost%3a" + port + "/a.html",
                                          "http%3A//other.localhost%3A" + port + "/Mixed.html"}) {
            page += "<li><div class=\"res\"><a class=\"yschttl spt\" href=\"" + redirect(target) +
                    "\">Result</a><div>abstract</div><em>73k</em></div></li>";
        }
        return page + "</ol></body></html>";
    }

    httplib::Server m_server;
    std::thread m_thread;
    // Zero until SetUp binds; every Site address depends on it.
    int m_port = 0;
    // Guards m_requests between the server thread that appends and the test that reads.
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

// Each row is a fresh crawl from the root on the same server, so only requests after the count
// taken before it are compared. The rows fix the fetch order: at depth 2, c.html, found on a.html,
// comes before b.html, d.html at depth 3 is left out, and moved.html and landing.html are both
// requested while only landing's title is filed. Keywords come out lowered and, here, in
// alphabetical order.
TEST_F(LocalWeb, CrawlFollowsSameSiteLinksToTheChosenDepthAndFetchesEachPageOnce) {
    struct Row {
        int depth;
        std::vector<std::string> requests;
        StringList keywords;
    };
    const Row rows[] = {
        {0, {"site.localhost/"}, {"home page"}},
        {1,
         {"site.localhost/", "site.localhost/a.html", "site.localhost/b.html"},
         {"home page", "page a", "page b"}},
        {2,
         {"site.localhost/", "site.localhost/a.html", "site.localhost/c.html",
          "site.localhost/b.html", "site.localhost/moved.html", "site.localhost/landing.html"},
         {"home page", "landing", "page a", "page b", "page c"}},
    };
    for (const Row& row : rows) {
        const std::size_t before = Requests().size();
        const CRunOutcome outcome = RunToEnd(
            row.depth, [&](CHarvestRun& run) { run.AddRoot(Site("site.localhost") + "/"); });
        const std::vector<std::string> all = Requests();
        // The long cast keeps the iterator offset signed.
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
                  row.requests)
            << "depth " << row.depth;
        EXPECT_EQ(outcome.keywords, row.keywords) << "depth " << row.depth;
        EXPECT_EQ(outcome.result, ERunResult::Finished);
    }
}

TEST_F(LocalWeb, APageThatNamesNoCharsetIsReadInTheCharsetOfItsAnswersHeader) {
    // Depth 1 reaches koi.html from the root, so both titles, each in its own charset, come back
    // in the one encoding noted below.
    const CRunOutcome outcome =
        RunToEnd(1, [&](CHarvestRun& run) { run.AddRoot(Site("charset.localhost") + "/"); });
    // "привет мир" and "привет мир 2" in Windows-1251, as the engine holds them.
    EXPECT_EQ(outcome.keywords, (StringList{"\xEF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0",
                                            "\xEF\xF0\xE8\xE2\xE5\xF2 \xEC\xE8\xF0 2"}));
}

TEST_F(LocalWeb, AWwwHostFollowsLinksSpelledWithItsOwnHostOnly) {
    const CRunOutcome outcome =
        RunToEnd(1, [&](CHarvestRun& run) { run.AddRoot(Site("www.site.localhost") + "/"); });
    EXPECT_EQ(Requests(),
              (std::vector<std::string>{"www.site.localhost/", "www.site.localhost/a.html",
                                        "www.site.localhost/w.html"}));
    EXPECT_EQ(outcome.keywords, (StringList{"home page", "page a", "page w"}));
}

TEST_F(LocalWeb, ARedirectedPageIsLoggedAsAskedAndFiledUnderItsFinalAddress) {
    const std::string moved = Site("site.localhost") + "/moved.html";
    // Depth 0 still reaches landing.html: following the redirect is part of fetching the one page.
    const CRunOutcome outcome = RunToEnd(0, [&](CHarvestRun& run) { run.AddRoot(moved); });
    EXPECT_EQ(outcome.log, "Harvesting keywords from " + moved + " ... 1 keywords harvested\r\n");
    EXPECT_EQ(outcome.keywords, (StringList{"landing"}));
}

TEST_F(LocalWeb, AutosaveAppendsARecordPerFetchedPage) {
    // The process id in the name keeps concurrent test processes apart; the file is removed before
    // and after.
    const auto path = std::filesystem::temp_directory_path() /
                      ("lze-e2e-autosave-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(path);
    CAutosaveFile file(path.string());
    CRunLoopOptions options;
    options.autosave = &file;
    // rankOf supplies the rank written into each record; the expected text gives the record's
    // layout: a blank line, the address with PageRank in brackets, a blank line, then the
    // keywords, each line ending in CRLF.
    options.rankOf = [](const std::string&) { return std::string("4"); };
    const std::string site = Site("site.localhost");
    RunToEnd(
        0, [&](CHarvestRun& run) { run.AddRoot(site + "/c.html"); }, options);
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), "\r\n[ " + site + "/c.html PageRank:4 ]\r\n\r\npage c\r\n");
    std::filesystem::remove(path);
}

TEST_F(LocalWeb, SearchRunHarvestsTheResultsOfEachPhraseButNotTheEnginesOwn) {
    const std::string google = "www.google.localhost/search?q=";
    // The phrase is appended to the prefix with its space encoded as %20. Each result is fetched
    // once, so a.html from the second phrase is not asked for again, and the webcache result is
    // not requested at all; the result pages' own titles add no keyword.
    const CRunOutcome outcome = RunToEnd(0, [&](CHarvestRun& run) {
        run.m_strSearchPrefix = Site("www.google.localhost") + "/search?q=";
        run.AddQuery("red car");
        run.AddQuery("second");
    });
    EXPECT_EQ(Requests(), (std::vector<std::string>{google + "red%20car", "site.localhost/a.html",
                                                    "other.localhost/o.html", google + "second",
                                                    "site.localhost/b.html"}));
    EXPECT_EQ(outcome.keywords, (StringList{"other o", "page a", "page b"}))
        << "the result pages' own keywords belong to no page";
    const std::string site = Site("site.localhost");
    EXPECT_EQ(outcome.log,
              "Harvesting keywords from search results for \"red car\" ... 1 keywords "
              "harvested\r\n"
              "Harvesting keywords from " +
                  site +
                  "/a.html ... 1 keywords harvested\r\n"
                  "Harvesting keywords from " +
                  Site("other.localhost") +
                  "/o.html ... 1 keywords harvested\r\n"
                  "Harvesting keywords from Google search results for \"second\" ... 1 keywords "
                  "harvested\r\n"
                  "Harvesting keywords from " +
                  site + "/b.html ... 1 keywords harvested\r\n");
}

// Without unwrapping, every result would be a link into Yahoo's own host, which a search run
// drops: nothing would be harvested.
TEST_F(LocalWeb, YahooSearchRunHarvestsThePagesBehindItsClickRedirects) {
    // Neither the header link nor any rds.yahoo.com address is requested: after the result page,
    // only the two decoded targets are fetched.
    const CRunOutcome outcome = RunToEnd(0, [&](CHarvestRun& run) {
        run.m_strSearchPrefix = Site("search.yahoo.localhost") + "/search?p=";
        run.AddQuery("python");
    });
    // The target keeps its case: the server knows "/Mixed.html", not "/mixed.html".
    EXPECT_EQ(Requests(),
              (std::vector<std::string>{"search.yahoo.localhost/search?p=python",
                                        "site.localhost/a.html", "other.localhost/Mixed.html"}));
    EXPECT_EQ(outcome.keywords, (StringList{"mixed case", "page a"}));
    EXPECT_EQ(outcome.result, ERunResult::Finished);
}

TEST_F(LocalWeb, AStopFlagEndsTheRunWithWhatWasHarvested) {
    std::atomic<bool> stop{false};
    CRunLoopOptions options;
    options.stop = &stop;
    int pieces = 0;
    options.onLog = [&](std::string_view) {
        // The second page's line opens after the first page is done: stop there.
        if (++pieces == 3) {
            stop = true;
        }
    };
    const CRunOutcome outcome = RunToEnd(
        1, [&](CHarvestRun& run) { run.AddRoot(Site("site.localhost") + "/"); }, options);
    EXPECT_EQ(outcome.result, ERunResult::Stopped);
    EXPECT_EQ(outcome.keywords, (StringList{"home page"}));
    // Stopping at that point means a.html never reaches the server: only the root was requested.
    EXPECT_EQ(Requests().size(), 1u);
}

TEST_F(LocalWeb, ALinkRedirectedOffTheSiteIsAFailedPageAndTheCrawlStaysHome) {
    const std::string site = Site("site.localhost");
    const CRunOutcome outcome =
        RunToEnd(2, [&](CHarvestRun& run) { run.AddRoot(site + "/hop.html"); });
    EXPECT_EQ(outcome.keywords, (StringList{"hop", "page d"}));
    const std::string log = outcome.log;
    EXPECT_NE(
        log.find("Harvesting keywords from " + site + "/away.html ... redirected off the site"),
        std::string::npos)
        << log;
    EXPECT_NE(
        log.find("Harvesting keywords from " + site + "/away2.html ... redirected off the site"),
        std::string::npos)
        << log;
    for (const std::string& request : Requests()) {
        EXPECT_TRUE(request.starts_with("site.localhost/"))
            << "a page of another site was fetched: " << request;
    }
}

TEST_F(LocalWeb, ATypedStartAddressMayRedirectToAnotherLoopbackHost) {
    const CRunOutcome outcome =
        RunToEnd(0, [&](CHarvestRun& run) { run.AddRoot(Site("site.localhost") + "/away.html"); });
    EXPECT_EQ(outcome.keywords, (StringList{"other o"}));
}

TEST_F(LocalWeb, AStopInThePauseKeepsThePageJustHarvested) {
    const auto path = std::filesystem::temp_directory_path() /
                      ("lze-e2e-stop-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(path);
    CAutosaveFile file(path.string());
    std::atomic<bool> stop{false};
    CRunLoopOptions options;
    options.stop = &stop;
    options.autosave = &file;
    // Ctrl-C arrives while the page is saved, so the run sees it in the pause that follows.
    options.rankOf = [&stop](const std::string&) {
        stop = true;
        return std::string("0");
    };
    const CRunOutcome outcome = RunToEnd(
        1, [&](CHarvestRun& run) { run.AddRoot(Site("site.localhost") + "/"); }, options);
    EXPECT_EQ(outcome.result, ERunResult::Stopped);
    EXPECT_EQ(outcome.keywords, (StringList{"home page"}));
    EXPECT_EQ(Requests().size(), 1u);
    std::filesystem::remove(path);
}

// The pace falls between pages: a run whose last page is in ends at once, however long its
// pause. With an hour's pause the run either ends by itself or is stopped and fails here.
TEST_F(LocalWeb, ARunDoesNotPauseAfterItsLastPage) {
    std::atomic<bool> stop{false};
    CRunLoopOptions options;
    options.stop = &stop;
    // An hour's pause would outlast the 30 s wait below if it came after the only page.
    options.delay = std::chrono::hours(1);
    const CHarvestSettings harvest;
    CRunLoop loop(harvest, CRunSettings{0, 100}, HttpPageFetch(CFetchOptions{}), options);
    loop.Run().AddRoot(Site("site.localhost") + "/");
    // Execute runs on another thread so the test can wait with a limit; stop is set either way
    // afterwards, freeing a run still held in its pause so the future can be read.
    auto result = std::async(std::launch::async, [&loop] { return loop.Execute(); });
    const bool ended = result.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    stop = true;
    EXPECT_TRUE(ended) << "the run paused after its last page";
    // A run that ended by itself reports Finished; one freed by the stop reports Stopped, and the
    // EXPECT_TRUE above has already failed.
    EXPECT_EQ(result.get(), ended ? ERunResult::Finished : ERunResult::Stopped);
    StringList keywords;
    loop.Run().GetHarvestedKeywords(keywords);
    EXPECT_EQ(keywords, (StringList{"home page"}));
}

TEST_F(LocalWeb, ADeadHostIsGivenUpAfterThreeFailuresInARow) {
    // Five roots on a port where nothing listens, then one live page: after three refused
    // connections in a row the rest of that host, /4 and /5, is skipped with one line, and the
    // live page after it is still harvested.
    const std::string dead = "http://127.0.0.1:" + std::to_string(ClosedPort());
    const CRunOutcome outcome = RunToEnd(0, [&](CHarvestRun& run) {
        for (const char* page : {"/1", "/2", "/3", "/4", "/5"}) {
            run.AddRoot(dead + page);
        }
        run.AddRoot(Site("site.localhost") + "/d.html");
    });
    EXPECT_EQ(outcome.keywords, (StringList{"page d"}));
    const std::string refused = " ... failed (Couldn't connect to server)\r\n";
    EXPECT_EQ(outcome.log, "Harvesting keywords from " + dead + "/1" + refused +
                               "Harvesting keywords from " + dead + "/2" + refused +
                               "Harvesting keywords from " + dead + "/3" + refused +
                               "Skipping the remaining pages of " + dead.substr(7) +
                               ": no answer 3 times in a row\r\n" + "Harvesting keywords from " +
                               Site("site.localhost") + "/d.html ... 1 keywords harvested\r\n");
}

// A page that was never had is no page of 0 keywords: its line says it failed, and why.
TEST_F(LocalWeb, TheLogLineOfAFailedPageSaysWhy) {
    const std::string site = Site("site.localhost");
    // An address no request can go to (words typed as an address) has no robots.txt to ask
    // for: it fails for its own fault, not as a host that gave no answer.
    CRunLoopOptions options;
    // site.localhost has no robots.txt, so its pages stay allowed and missing.html fails with the
    // server's own 404; "garden tools" cannot become a request, so it fails with the fetch's own
    // error text and the run goes on to d.html.
    options.robotsFetch = HttpRobotsFetch();
    const CRunOutcome outcome = RunToEnd(
        0,
        [&](CHarvestRun& run) {
            run.AddRoot(site + "/missing.html");
            run.AddRoot("garden tools");
            run.AddRoot(site + "/d.html");
        },
        options);
    EXPECT_EQ(outcome.log, "Harvesting keywords from " + site +
                               "/missing.html ... failed (Error 404)\r\n"
                               "Harvesting keywords from garden tools ... failed (URL using "
                               "bad/illegal format or missing URL)\r\n"
                               "Harvesting keywords from " +
                               site + "/d.html ... 1 keywords harvested\r\n");
}

TEST_F(LocalWeb, RobotsTxtKeepsTheCrawlOutOfTheFoldersItDisallows) {
    CFetchOptions fetchOptions;
    fetchOptions.limits.connectTimeout = std::chrono::seconds(2);
    fetchOptions.limits.totalTimeout = std::chrono::seconds(5);
    CRunLoopOptions options;
    options.robotsFetch = HttpRobotsFetch(fetchOptions);
    const std::string polite = Site("polite.localhost");
    const std::string busy = Site("busy.localhost");
    // At depth 1 from both roots, the shared group lets /, public.html and open.html through and
    // keeps secret.html out, while busy.localhost's 503 refuses its root; skipped pages still get
    // a log line with the reason, but reach no server.
    const CRunOutcome outcome = RunToEnd(
        1,
        [&](CHarvestRun& run) {
            run.AddRoot(polite + "/");
            run.AddRoot(busy + "/");
        },
        options);

    EXPECT_EQ(outcome.result, ERunResult::Finished);
    // robots.txt once per host, before its first page; the forbidden page and every page of
    // the host whose robots.txt failed with 5xx are never asked for.
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "polite.localhost/robots.txt", "polite.localhost/",
                              "polite.localhost/public.html", "polite.localhost/private/open.html",
                              "busy.localhost/robots.txt"}));
    EXPECT_EQ(outcome.keywords, (StringList{"open", "polite home", "public"}));
    EXPECT_EQ(outcome.log, "Harvesting keywords from " + polite +
                               "/ ... 1 keywords harvested\r\n"
                               "Harvesting keywords from " +
                               polite +
                               "/private/secret.html ... skipped (robots.txt)\r\n"
                               "Harvesting keywords from " +
                               polite +
                               "/public.html ... 1 keywords harvested\r\n"
                               "Harvesting keywords from " +
                               polite +
                               "/private/open.html ... 1 keywords harvested\r\n"
                               "Harvesting keywords from " +
                               busy + "/ ... skipped (robots.txt)\r\n");
}

TEST_F(LocalWeb, WithoutRobotsTxtObeyedEveryPageIsFetched) {
    CRunLoopOptions options;
    // Although robotsFetch is set, the four requests are the four pages alone: with bObeyRobotsTxt
    // off no robots.txt is asked for and secret.html is fetched.
    options.robotsFetch = HttpRobotsFetch();
    CHarvestSettings harvest;
    CRunSettings settings{1, 100};
    settings.bObeyRobotsTxt = false;
    options.delay = std::chrono::milliseconds(0);
    CRunLoop loop(harvest, settings, HttpPageFetch(), options);
    loop.Run().AddRoot(Site("polite.localhost") + "/");
    loop.Execute();
    StringList keywords;
    loop.Run().GetHarvestedKeywords(keywords);
    EXPECT_EQ(keywords, (StringList{"open", "polite home", "public", "secret"}));
    EXPECT_EQ(Requests().size(), 4u);
}

TEST_F(LocalWeb, SiteReportOfAServedFivePageSite) {
    CSiteReportBuilder builder;
    const std::string five = Site("five.localhost");
    CRunLoopOptions options;
    // keywordSources makes the run keep where each keyword came from, which the sources column
    // needs; the observer hands each filed page, d.html's 404 included, to the builder before
    // Build.
    options.keywordSources = true;
    const CRunOutcome outcome = RunToEnd(
        2,
        [&](CHarvestRun& run) {
            run.SetPageObserver([&builder](const CFiledPage& page) { builder.OnPageFiled(page); });
            run.AddRoot(five + "/");
        },
        options);
    const CSiteReport report = builder.Build();

    struct PageRow {
        std::string address;
        int depth;
        std::size_t keywords, inbound, outbound;
        long status;
        double score;  // exact: N/415627
    };
    // Rows follow the report's page order. Inbound counts links from the site's other pages: the
    // root is linked from a.html and b.html, so 2. c.html's outbound is 1 although it has two
    // links, so its link to other.localhost is not counted; d.html at depth 2 has status 404 and
    // no keywords.
    const PageRow expected[] = {
        {five + "/", 0, 2, 2, 3, 200, 126540.0 / 415627},
        {five + "/a.html", 1, 2, 1, 2, 200, 61600.0 / 415627},
        {five + "/b.html", 1, 1, 2, 1, 200, 87780.0 / 415627},
        {five + "/c.html", 1, 2, 1, 1, 200, 61600.0 / 415627},
        {five + "/d.html", 2, 0, 1, 0, 404, 78107.0 / 415627},
    };
    ASSERT_EQ(report.pages.size(), std::size(expected));
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        const CReportPage& page = report.pages[i];
        const PageRow& row = expected[i];
        SCOPED_TRACE(row.address);
        EXPECT_EQ(page.address, row.address);
        EXPECT_EQ(page.depth, row.depth);
        EXPECT_EQ(page.keywords, row.keywords);
        EXPECT_EQ(page.inbound, row.inbound);
        EXPECT_EQ(page.outbound, row.outbound);
        EXPECT_EQ(page.status, row.status);
        EXPECT_EQ(page.failure.empty(), row.status == 200);
        EXPECT_NEAR(page.linkScore, row.score, 1e-8);
    }
    struct KeywordRow {
        std::string phrase;
        std::size_t pages, firstPage;
        std::uint16_t sources;
    };
    // Phrases come in alphabetical order; pages counts the pages a phrase is on and firstPage is
    // an index into report.pages, so shared, the h1 of the root, a.html and c.html, has 3 and 0,
    // while beta is on b.html, index 2.
    const KeywordRow keywords[] = {{"alpha", 1, 1, kSourceTitle},
                                   {"beta", 1, 2, kSourceTitle},
                                   {"gamma", 1, 3, kSourceTitle},
                                   {"home", 1, 0, kSourceTitle},
                                   {"shared", 3, 0, kSourceH1}};
    ASSERT_EQ(report.keywords.size(), std::size(keywords));
    for (std::size_t i = 0; i < report.keywords.size(); ++i) {
        EXPECT_EQ(report.keywords[i].phrase, keywords[i].phrase);
        EXPECT_EQ(report.keywords[i].pages, keywords[i].pages) << keywords[i].phrase;
        EXPECT_EQ(report.keywords[i].firstPage, keywords[i].firstPage) << keywords[i].phrase;
        EXPECT_EQ(report.keywords[i].sources, keywords[i].sources) << keywords[i].phrase;
    }
    // The front ends print the run's list from the report.
    const std::vector<std::string_view> merged = MergedKeywords(report);
    EXPECT_EQ(StringList(merged.begin(), merged.end()), outcome.keywords);
}

}  // namespace
}  // namespace lze
