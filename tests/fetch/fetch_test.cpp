// Fetches from a well-behaved local server: statuses, redirects, content types, requests.
#include <gtest/gtest.h>
#include <httplib.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "fetch/fetcher.h"
#include "fetch/load_url.h"
#include "test_server.h"

namespace lze {
namespace {

using namespace std::chrono_literals;

// Twenty bytes given with an explicit length because they contain zero bytes, where a plain
// C-string constructor would stop; the content-type rows expect only the eight bytes before the
// first zero.
const std::string kPngStart("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01", 20);

// Short timeouts make failing fetches end within seconds; the tests that time a fetch against 5 s
// rely on the 5 s total.
CFetchOptions ShortLimits() {
    CFetchOptions options;
    options.limits.connectTimeout = 2s;
    options.limits.lowSpeedTime = 2s;
    options.limits.totalTimeout = 5s;
    return options;
}

class FetchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Answers with the status given in the path and a body naming it, so a test can see
        // whether the fetcher kept the body of that status.
        m_server.Get(
            R"(/status/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
                response.status = std::stoi(request.matches[1]);
                response.set_content("body of " + std::string(request.matches[1]), "text/html");
            });
        // Serves the same PNG bytes under whatever Content-Type the query names, so one route
        // tests every type.
        m_server.Get("/typed", [](const httplib::Request& request, httplib::Response& response) {
            response.set_content(kPngStart, request.get_param_value("type").c_str());
        });
        m_server.Get("/nul", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string("before\0after", 12), "text/html");
        });
        // Ten bytes with zeros among them, declared as text/html; ZeroByteEndsTheText expects them
        // converted rather than cut at the first zero.
        m_server.Get("/utf16", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(std::string("\xFF\xFEo\0k\0\0\0x\0", 10), "text/html");
        });
        // Each hop redirects to the next lower number until 0 answers, so /hop/N costs N
        // redirects.
        m_server.Get(R"(/hop/(\d+))",
                     [](const httplib::Request& request, httplib::Response& response) {
                         const int left = std::stoi(request.matches[1]);
                         if (left == 0) {
                             response.set_content("arrived", "text/html");
                         } else {
                             response.set_redirect("/hop/" + std::to_string(left - 1), 302);
                         }
                     });
        m_server.Get("/loop", [](const httplib::Request&, httplib::Response& response) {
            response.set_redirect("/loop", 301);
        });
        // Redirects to any address passed in the where parameter, which lets tests aim a redirect
        // off this server or at other schemes.
        m_server.Get("/to", [](const httplib::Request& request, httplib::Response& response) {
            response.set_redirect(request.get_param_value("where"), 302);
        });
        // Echoes the three request headers one per line in a fixed order; an absent header gives
        // an empty value.
        m_server.Get("/headers", [](const httplib::Request& request, httplib::Response& response) {
            std::string text;
            for (const char* name : {"User-Agent", "Cache-Control", "Pragma"}) {
                text += std::string(name) + "=" + request.get_header_value(name) + "\n";
            }
            response.set_content(text, "text/plain");
        });
        // One request per connection: an idle kept-alive connection would hold up stop().
        m_server.set_keep_alive_max_count(1);
        // A non-positive port means binding failed and ends SetUp.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // stop() before the loop runs would be lost and leave join() waiting forever.
        for (int i = 0; i < 500 && !m_server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(m_server.is_running());
    }

    void TearDown() override {
        m_server.stop();
        m_thread.join();
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // FetchUrl is handed a named string, as in every call in these tests; some tests check what it
    // leaves in that string afterwards.
    CFetchResult Fetch(const std::string& path, const CFetchOptions& options = ShortLimits()) {
        std::string address = Url(path);
        return FetchUrl(address, options);
    }

    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

struct CStatusRow {
    const char* name;
    int status;
    const char* body;
};

class FetchStatusTest : public FetchTest, public ::testing::WithParamInterface<CStatusRow> {};

// Error statuses other than 404 still deliver their body; only 404 gives the empty text and counts
// as failed.
TEST_P(FetchStatusTest, OnlyNotFoundLosesTheBody) {
    const CFetchResult result = Fetch("/status/" + std::to_string(GetParam().status));
    EXPECT_EQ(result.status, GetParam().status);
    EXPECT_EQ(result.body, GetParam().body);
    EXPECT_EQ(result.Failed(), std::string(GetParam().body).empty());
}

INSTANTIATE_TEST_SUITE_P(Statuses, FetchStatusTest,
                         ::testing::Values(CStatusRow{"Ok", 200, "body of 200"},
                                           CStatusRow{"NotFound", 404, ""},
                                           CStatusRow{"ServerError", 500, "body of 500"},
                                           CStatusRow{"Forbidden", 403, "body of 403"},
                                           CStatusRow{"Gone", 410, "body of 410"}),
                         [](const auto& row) { return std::string(row.param.name); });

struct CTypeRow {
    const char* name;
    const char* contentType;
    std::string body;
};

class FetchContentTypeTest : public FetchTest, public ::testing::WithParamInterface<CTypeRow> {};

// The reported content type is the one sent, whatever it is, but only text types have their body
// read.
TEST_P(FetchContentTypeTest, ReadsOnlyTextBodies) {
    const CFetchResult result = Fetch(std::string("/typed?type=") + GetParam().contentType);
    EXPECT_EQ(result.contentType, GetParam().contentType);
    EXPECT_EQ(result.body, GetParam().body);
}

// A PNG that claims to be HTML is read as HTML, up to its first zero byte.
INSTANTIATE_TEST_SUITE_P(
    Types, FetchContentTypeTest,
    ::testing::Values(CTypeRow{"PngClaimingHtml", "text/html", "\x89PNG\r\n\x1a\n"},
                      CTypeRow{"PngAsPlainText", "text/plain", "\x89PNG\r\n\x1a\n"},
                      CTypeRow{"Png", "image/png", ""}, CTypeRow{"Pdf", "application/pdf", ""},
                      CTypeRow{"Binary", "application/octet-stream", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// The 8-bit page stops at its first zero byte and loses "after".
TEST_F(FetchTest, ZeroByteEndsTheText) {
    EXPECT_EQ(Fetch("/nul").body, "before");
    // In a UTF-16 page only an encoded NUL does; the page comes as UTF-8.
    EXPECT_EQ(Fetch("/utf16").body, "\xEF\xBB\xBFok");
}

// Five hops end on /hop/0, which becomes finalUrl, and the status is that of the last response.
TEST_F(FetchTest, RedirectsAreFollowedAndTheFinalAddressReported) {
    const CFetchResult result = Fetch("/hop/5");
    EXPECT_EQ(result.body, "arrived");
    EXPECT_EQ(result.finalUrl, Url("/hop/0"));
    EXPECT_EQ(result.status, 200);
}

TEST_F(FetchTest, AnUnredirectedPageKeepsItsAddressAsGiven) {
    EXPECT_EQ(Fetch("/hop/0").finalUrl, Url("/hop/0"));
}

// /hop/6 needs six redirects while /hop/5 succeeds with five, so following stops at the sixth.
TEST_F(FetchTest, MoreThanFiveRedirectsGiveTheEmptyText) {
    const CFetchResult result = Fetch("/hop/6");
    EXPECT_EQ(result.body, "");
    EXPECT_TRUE(result.Failed());
}

// The loop must end by counting redirects, since the result has to come within the 5 s total
// timeout.
TEST_F(FetchTest, RedirectLoopEndsEmpty) {
    const auto start = std::chrono::steady_clock::now();
    const CFetchResult result = Fetch("/loop");
    EXPECT_EQ(result.body, "");
    EXPECT_TRUE(result.Failed());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(FetchTest, RedirectToAnotherServerIsFollowed) {
    // A raw test server on another port answers after reading the request head; the redirect
    // crosses ports and finalUrl names the other server.
    test::CTestServer other([](test::CTestConnection& connection) {
        connection.ReadRequestHead();
        connection.Send(test::HttpResponse("200 OK", "Content-Type: text/html\r\n", "elsewhere"));
    });
    const CFetchResult result =
        Fetch("/to?where=" + httplib::detail::encode_query_param(other.Url("/x")));
    EXPECT_EQ(result.body, "elsewhere");
    EXPECT_EQ(result.finalUrl, other.Url("/x"));
}

// mayRedirectTo is asked about each redirect target, not about the first address: /hop/2 leads to
// questions about /hop/1 and then /hop/0. A refused target is reported as finalUrl with a failed,
// empty result that is not marked unreachable, and the other server receives no request head.
TEST_F(FetchTest, ARedirectTheCallerRefusesIsNeverRequested) {
    std::atomic<int> requests{0};
    test::CTestServer other([&requests](test::CTestConnection& connection) {
        if (!connection.ReadRequestHead().empty()) {
            ++requests;
        }
        connection.Send(test::HttpResponse("200 OK", "Content-Type: text/html\r\n", "elsewhere"));
    });
    CFetchOptions options = ShortLimits();
    std::vector<std::string> asked;
    options.mayRedirectTo = [&asked](const std::string& url) {
        asked.push_back(url);
        return url.find("/hop/") != std::string::npos;  // only hops on this server
    };
    const CFetchResult within = Fetch("/hop/2", options);
    EXPECT_EQ(within.body, "arrived");
    EXPECT_EQ(asked, (std::vector<std::string>{Url("/hop/1"), Url("/hop/0")}));

    const CFetchResult away =
        Fetch("/to?where=" + httplib::detail::encode_query_param(other.Url("/x")), options);
    EXPECT_EQ(away.body, "");
    EXPECT_TRUE(away.Failed());
    EXPECT_EQ(away.finalUrl, other.Url("/x"));
    EXPECT_FALSE(away.hostUnreachable);
    EXPECT_EQ(requests.load(), 0);
}

class RefusedRedirectTest : public FetchTest, public ::testing::WithParamInterface<const char*> {};

// Page content must never lead the fetch to a local file or another protocol.
TEST_P(RefusedRedirectTest, RedirectOutsideTheWebGivesTheEmptyText) {
    // mkstemp fills in the XXXXXX and creates the file; the marker written there must never show
    // up as a body.
    char path[] = "/tmp/lze_fetch_secretXXXXXX";
    const int file = mkstemp(path);
    ASSERT_GE(file, 0);
    close(file);
    std::ofstream(path) << "SECRET-MARKER";
    // One row redirects to that local file, the other to an ftp address on the port
    // test::ClosedPort() gives.
    const std::string target = std::string(GetParam()) == "file"
                                   ? "file://" + std::string(path)
                                   : "ftp://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/x";
    const CFetchResult result = Fetch("/to?where=" + httplib::detail::encode_query_param(target));
    std::remove(path);
    EXPECT_EQ(result.body, "");
    EXPECT_TRUE(result.Failed());
}

INSTANTIATE_TEST_SUITE_P(Schemes, RefusedRedirectTest, ::testing::Values("file", "ftp"));

// Both ends are local here, so the refusal of public-to-local hops cannot be shown; what must
// hold is that the user's own local address still redirects within the machine.
TEST_F(FetchTest, ATypedLoopbackAddressMayRedirectToAnotherLoopbackAddress) {
    httplib::Server second;
    second.Get("/x", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("second loopback", "text/html");
    });
    second.set_keep_alive_max_count(1);
    const int port = second.bind_to_any_port("127.0.0.2");
    if (port <= 0) {
        GTEST_SKIP() << "cannot listen on 127.0.0.2 here";
    }
    std::thread thread([&second] { second.listen_after_bind(); });
    // Waits up to 5 s for the second server to run, as SetUp does for the first.
    for (int i = 0; i < 500 && !second.is_running(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    const std::string target = "http://127.0.0.2:" + std::to_string(port) + "/x";
    const CFetchResult result = Fetch("/to?where=" + httplib::detail::encode_query_param(target));
    second.stop();
    thread.join();
    EXPECT_EQ(result.body, "second loopback");
    EXPECT_EQ(result.finalUrl, target);
}

// The run gives up a host after repeated failures of this kind only: no answer at all.
TEST_F(FetchTest, OnlyAHostThatGivesNoAnswerIsReportedUnreachable) {
    // The silent server reads the request and then waits 10 s, far past the 500 ms total used
    // here, so its fetch ends by timeout.
    test::CTestServer silent([](test::CTestConnection& connection) {
        connection.ReadRequestHead();
        connection.Wait(10s);
    });
    CFetchOptions quick = ShortLimits();
    quick.limits.totalTimeout = 500ms;
    struct Row {
        const char* name;
        std::string address;
        bool unreachable;
    };
    // Only the refused connection and the timeout count as unreachable; a 404, a 500 and a served
    // page do not.
    const Row rows[] = {
        {"RefusedConnection", "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/", true},
        {"SilentServerTimesOut", silent.Url("/"), true},
        {"NotFound", Url("/status/404"), false},
        {"ServerError", Url("/status/500"), false},
        {"Page", Url("/hop/0"), false},
    };
    for (const Row& row : rows) {
        std::string address = row.address;
        EXPECT_EQ(FetchUrl(address, quick).hostUnreachable, row.unreachable) << row.name;
    }
}

TEST_F(FetchTest, RequestCarriesUserAgentAndAsksPastCaches) {
    const CFetchResult result = Fetch("/headers");
    // The product token robots.txt files name, the version, and where to read about it.
    EXPECT_EQ(result.body, "User-Agent=LumoraZadozidEzerivuve/" LZE_VERSION
                           " (+https://github.com/lumora/lze)\nCache-Control=no-cache\n"
                           "Pragma=no-cache\n");
}

TEST_F(FetchTest, CallerMayPassTheTranslatedUserAgent) {
    // A caller's userAgent replaces the default byte for byte; only the first echoed line is
    // compared.
    CFetchOptions options = ShortLimits();
    options.userAgent = "\xD0\x9B\xD1\x83\xD0\xBC\xD0\xBE\xD1\x80\xD0\xB0";  // UTF-8, as given
    const CFetchResult result = Fetch("/headers", options);
    EXPECT_EQ(result.body.substr(0, result.body.find('\n')), "User-Agent=" + options.userAgent);
}

// LoadUrl returns the body text alone; an address without a scheme is fetched over http, and the
// caller's string is rewritten to the full URL.
TEST_F(FetchTest, AddressWithoutSchemeIsFetchedOverHttpAndRewritten) {
    std::string address = "127.0.0.1:" + std::to_string(m_port) + "/hop/0";
    EXPECT_EQ(LoadUrl(address, ShortLimits()), "arrived");
    EXPECT_EQ(address, Url("/hop/0"));
}

// Speaking https to a plain HTTP port fails within the 5 s limit and leaves the caller's address
// as it was, unlike the schemeless address above.
TEST_F(FetchTest, HttpsToAPlainServerFailsCleanly) {
    std::string address = "https://127.0.0.1:" + std::to_string(m_port) + "/hop/0";
    const auto start = std::chrono::steady_clock::now();
    const CFetchResult result = FetchUrl(address, ShortLimits());
    EXPECT_EQ(result.body, "");
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(address, "https://127.0.0.1:" + std::to_string(m_port) + "/hop/0");
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// No server answers, so there is no status (0); this counts as unreachable, not as a bad address.
TEST_F(FetchTest, RefusedConnectionGivesTheEmptyText) {
    std::string address = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/";
    const CFetchResult result = FetchUrl(address, ShortLimits());
    EXPECT_EQ(result.body, "");
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.hostUnreachable);
    EXPECT_FALSE(result.badAddress);
}

// Words typed as an address: libcurl refuses the host name before any request.
TEST_F(FetchTest, AnAddressNoRequestCanGoToIsBadNotUnreachable) {
    // The fetch fails and is marked badAddress rather than hostUnreachable, which keeps it apart
    // from a host that gives no answer.
    std::string address = "http://garden tools.localhost/";
    const CFetchResult result = FetchUrl(address, ShortLimits());
    EXPECT_TRUE(result.Failed());
    EXPECT_TRUE(result.badAddress);
    EXPECT_FALSE(result.hostUnreachable);
}

// Four threads each fetch one of /status/200 to /status/203 five times in a row. Thread i appends
// only to bodies[i], and each must end with five copies of its own page, e.g. "body of 201;"
// repeated for thread 1.
TEST_F(FetchTest, ThreadsFetchAtTheSameTimeEachWithItsOwnPage) {
    std::vector<std::thread> threads;
    std::vector<std::string> bodies(4);
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        threads.emplace_back([&, i] {
            for (int round = 0; round < 5; ++round) {
                std::string address = Url("/status/" + std::to_string(200 + i));
                bodies[i] += LoadUrl(address, ShortLimits()) + ";";
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        std::string expected;
        for (int round = 0; round < 5; ++round) {
            expected += "body of " + std::to_string(200 + i) + ";";
        }
        EXPECT_EQ(bodies[i], expected);
    }
}

// Runs without the fixture, on a raw test server with default options, and captures the request
// target the server saw.
TEST(FetchAddressTest, NonAsciiAndSpacesArePercentEncodedOnTheWireOnly) {
    std::string target;
    test::CTestServer server([&](test::CTestConnection& connection) {
        target = test::CTestConnection::TargetOf(connection.ReadRequestHead());
        connection.Send(test::HttpResponse("200 OK", "Content-Type: text/html\r\n", "ok"));
    });
    // Each of the six high bytes in the typed path comes out as two escaped bytes on the wire and
    // each space as %20, while address and finalUrl keep the typed form.
    const std::string typed = server.Url("/\xEF\xF0\xE8 \xE2\xE5\xF2?q=a b");
    std::string address = typed;
    const CFetchResult result = FetchUrl(address);
    EXPECT_EQ(result.body, "ok");
    EXPECT_EQ(target, "/%D0%BF%D1%80%D0%B8%20%D0%B2%D0%B5%D1%82?q=a%20b");
    EXPECT_EQ(address, typed);
    EXPECT_EQ(result.finalUrl, typed);
}

// With no Content-Type header the body is still read, and contentType stays empty.
TEST(FetchAddressTest, ResponseWithoutContentTypeIsRead) {
    test::CTestServer server([](test::CTestConnection& connection) {
        connection.ReadRequestHead();
        connection.Send(test::HttpResponse("200 OK", "", "untyped"));
    });
    std::string address = server.Url("/");
    const CFetchResult result = FetchUrl(address);
    EXPECT_EQ(result.body, "untyped");
    EXPECT_EQ(result.contentType, "");
}

}  // namespace
}  // namespace lze
