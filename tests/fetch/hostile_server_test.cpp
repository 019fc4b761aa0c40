// Servers that stall, trickle, flood or break: every fetch ends within its limits with the
// empty text or the capped body, and takes no more of a flood than the cap.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "../zlib_compress.h"
#include "fetch/body_collector.h"
#include "fetch/load_url.h"
#include "test_server.h"

namespace lze {
namespace {

using namespace std::chrono_literals;
using test::CTestConnection;
using test::CTestServer;

// Connects within 1 s, drops a transfer that stays under 1000 bytes per second for 1 s, and ends
// any fetch after 3 s.
CFetchOptions TestLimits() {
    CFetchOptions options;
    options.limits.connectTimeout = 1s;
    options.limits.lowSpeedBytesPerSecond = 1000;
    options.limits.lowSpeedTime = 1s;
    options.limits.totalTimeout = 3s;
    return options;
}

// Bound of one fetch under TestLimits, with room for a loaded machine.
constexpr auto kFetchBound = 6s;

struct CTimedFetch {
    CFetchResult result;
    std::chrono::steady_clock::duration took;
};

// Fetches /page from the test server and measures the wall time the fetch took.
CTimedFetch TimedFetch(const CTestServer& server, const CFetchOptions& options) {
    std::string address = server.Url("/page");
    const auto start = std::chrono::steady_clock::now();
    CFetchResult result = FetchUrl(address, options);
    return {std::move(result), std::chrono::steady_clock::now() - start};
}

struct CHostileRow {
    const char* name;
    std::function<void(CTestConnection&)> serve;
    const char* body;
};

class HostileServerTest : public ::testing::TestWithParam<CHostileRow> {};

// Each row's expected body decides all three checks: the text itself, failure exactly when that
// text is empty, and an end before kFetchBound.
TEST_P(HostileServerTest, EndsWithinTheLimits) {
    CTestServer server(GetParam().serve);
    const CTimedFetch fetch = TimedFetch(server, TestLimits());
    EXPECT_EQ(fetch.result.body, GetParam().body);
    EXPECT_EQ(fetch.result.Failed(), std::string(GetParam().body).empty()) << fetch.result.error;
    EXPECT_LT(fetch.took, kFetchBound);
}

// Status line and Content-Type without the blank line that ends a head, so each handler can add
// headers before sending that line.
const std::string kHead = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";

void StaySilent(CTestConnection& connection) {
    connection.Wait(30s);
}

void ReadThenStaySilent(CTestConnection& connection) {
    connection.ReadRequestHead();
    connection.Wait(30s);
}

// Announces 100 bytes and sends one a second, far under the 1000 bytes/s floor, so the low-speed
// limit or the 3 s total ends the fetch long before the 100 s the body would take.
void TrickleBody(CTestConnection& connection) {
    connection.ReadRequestHead();
    if (!connection.Send(kHead + "Content-Length: 100\r\n\r\n")) {
        return;
    }
    while (connection.Send("x") && connection.Wait(1s)) {
    }
}

// Sends the 42-byte head one byte a second and never the blank line, so the head alone would take
// 42 s.
void TrickleHead(CTestConnection& connection) {
    connection.ReadRequestHead();
    for (const char byte : kHead) {
        if (!connection.Send(std::string(1, byte)) || !connection.Wait(1s)) {
            return;
        }
    }
}

// A thousand filler header lines are sent round after round with no blank line, so the head never
// ends.
void EndlessHeaderLines(CTestConnection& connection) {
    connection.ReadRequestHead();
    std::string lines = "HTTP/1.1 200 OK\r\n";
    for (int i = 0; i < 1000; ++i) {
        lines += "X-Filler-" + std::to_string(i) + ": aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n";
    }
    // Bounded by the server's own 200 MB so that a fetch that never stops fails the test.
    for (int round = 0; round < 4000 && connection.Send(lines); ++round) {
    }
}

// A single header line that never ends, made of up to 3000 pieces of 64 KiB, 196,608,000 bytes in
// all.
void EndlessHeaderLine(CTestConnection& connection) {
    connection.ReadRequestHead();
    connection.Send("HTTP/1.1 200 OK\r\nX-Long: ");
    const std::string filler(64 * 1024, 'a');
    for (int round = 0; round < 3000 && connection.Send(filler); ++round) {
    }
}

// Promises 100000 bytes but sends 50000, then after 100 ms either resets the connection or returns
// without sending more.
void HalfBodyThen(CTestConnection& connection, bool reset) {
    connection.ReadRequestHead();
    connection.Send(kHead + "Content-Length: 100000\r\n\r\n" + std::string(50'000, 'h'));
    connection.Wait(100ms);
    if (reset) {
        connection.Reset();
    }
}

// Answers with a line that is no HTTP status line, even though an HTML-like body follows it.
void NotHttp(CTestConnection& connection) {
    connection.ReadRequestHead();
    connection.Send("SSH-2.0-hello\r\n\r\n<html>text</html>");
}

// An HTTP/1.0 reply with neither Content-Length nor chunking ends its body at the close. That
// counts as complete here, unlike the short close of ClosedMidBody.
void BodyUntilClose(CTestConnection& connection) {
    connection.ReadRequestHead();
    connection.Send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\nread to the close");
}

// 17 bytes with zeros after "<p>one"; the text is kept only up to the first zero.
void NulBytes(CTestConnection& connection) {
    connection.ReadRequestHead();
    connection.Send(test::HttpResponse("200 OK", "Content-Type: text/html\r\n",
                                       std::string("<p>one\0two\0\0three", 17)));
}

// A gzip body announced longer than it is, then the close. keep: how much of it is sent.
void GzipLengthOverstated(CTestConnection& connection, double keep) {
    connection.ReadRequestHead();
    const std::string body = test::Compress("<title>whole page</title>");
    // A keep of 1.0 sends every byte, and 0.5 sends half of them rounded down (a 41-byte body
    // would send 20); either way the Content-Length claims 100 bytes more than the whole body.
    const std::string sent = body.substr(0, static_cast<std::size_t>(body.size() * keep));
    connection.Send(kHead + "Content-Encoding: gzip\r\nContent-Length: " +
                    std::to_string(body.size() + 100) + "\r\n\r\n" + sent);
    connection.Close();
}

// A connection reset or an early close loses the whole page: a truncated page would be
// harvested as if it were complete. A gzip body carries its own end, though: when that
// arrived, the page is whole whatever the Content-Length said (browsers show it too).
INSTANTIATE_TEST_SUITE_P(
    Servers, HostileServerTest,
    ::testing::Values(
        CHostileRow{"SilentAfterAccept", StaySilent, ""},
        CHostileRow{"SilentAfterRequest", ReadThenStaySilent, ""},
        CHostileRow{"TrickleOfBodyBytes", TrickleBody, ""},
        CHostileRow{"TrickleOfHeaderBytes", TrickleHead, ""},
        CHostileRow{"EndlessHeaderLines", EndlessHeaderLines, ""},
        CHostileRow{"EndlessHeaderLine", EndlessHeaderLine, ""},
        CHostileRow{"ResetMidBody", [](CTestConnection& c) { HalfBodyThen(c, true); }, ""},
        CHostileRow{"ClosedMidBody", [](CTestConnection& c) { HalfBodyThen(c, false); }, ""},
        CHostileRow{"NotHttp", NotHttp, ""},
        CHostileRow{"BodyUntilClose", BodyUntilClose, "read to the close"},
        CHostileRow{"NulBytes", NulBytes, "<p>one"},
        CHostileRow{"GzipWholeButLengthOverstated",
                    [](CTestConnection& c) { GzipLengthOverstated(c, 1.0); },
                    "<title>whole page</title>"},
        CHostileRow{"GzipCutAndLengthOverstated",
                    [](CTestConnection& c) { GzipLengthOverstated(c, 0.5); }, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Letters cycle every 26 bytes ('a', 'h', 'o', ...), so a dropped or shifted byte changes the
// comparison where a one-letter fill would not.
std::string Pattern(std::size_t size) {
    std::string text(size, ' ');
    for (std::size_t i = 0; i < size; ++i) {
        text[i] = static_cast<char>('a' + (i * 7) % 26);
    }
    return text;
}

struct CCapRow {
    const char* name;
    std::size_t bodyBytes;
    std::size_t expectedBytes;
};

class CappedBodyTest : public ::testing::TestWithParam<CCapRow> {};

// Uses the default options. Bodies up to kMaxPageBytes come back whole, longer ones are cut to
// exactly kMaxPageBytes, and a cut body still does not count as failed.
TEST_P(CappedBodyTest, LongBodyIsCutAfterTheReadThatPassesTheCap) {
    const std::string body = Pattern(GetParam().bodyBytes);
    CTestServer server([&](CTestConnection& connection) {
        connection.ReadRequestHead();
        connection.Send(test::HttpResponse("200 OK", "Content-Type: text/html\r\n", body));
    });
    const CTimedFetch fetch = TimedFetch(server, {});
    ASSERT_EQ(fetch.result.body.size(), GetParam().expectedBytes) << fetch.result.error;
    // EXPECT_TRUE reports no values on failure, where EXPECT_EQ would print both multi-megabyte
    // strings.
    EXPECT_TRUE(fetch.result.body == std::string_view(body).substr(0, GetParam().expectedBytes));
    EXPECT_FALSE(fetch.result.Failed());
}

INSTANTIATE_TEST_SUITE_P(Sizes, CappedBodyTest,
                         ::testing::Values(CCapRow{"UnderTheLastRead", 9'998'500, 9'998'500},
                                           CCapRow{"LargestPage", kMaxPageBytes, kMaxPageBytes},
                                           CCapRow{"OneByteOver", kMaxPageBytes + 1, kMaxPageBytes},
                                           CCapRow{"TenMegabytes", 10'000'000, kMaxPageBytes}),
                         [](const auto& row) { return std::string(row.param.name); });

// Sends chunks of 0x10000 bytes, 3200 of them for the 200 MiB flood, then records how many bytes
// went out; that total must stay under 50 MiB.
TEST(FloodTest, ChunkedBodyOf200MegabytesStopsAtTheCap) {
    constexpr std::size_t kFlood = 200u << 20;
    std::atomic<std::size_t> sent{0};
    CTimedFetch fetch;
    {
        CTestServer server([&](CTestConnection& connection) {
            connection.ReadRequestHead();
            connection.Send(kHead + "Transfer-Encoding: chunked\r\n\r\n");
            // The chunk-size line is hexadecimal, so "10000" announces 0x10000 = 65536 bytes.
            const std::string chunk = "10000\r\n" + std::string(0x10000, 'c') + "\r\n";
            for (std::size_t body = 0; body < kFlood && connection.Send(chunk); body += 0x10000) {
            }
            connection.Send("0\r\n\r\n");
            sent = connection.BytesSent();
        });
        fetch = TimedFetch(server, {});
    }
    EXPECT_EQ(fetch.result.body, std::string(kMaxPageBytes, 'c'));
    // The transfer was dropped at the cap, not read to its end.
    EXPECT_LT(sent.load(), kFlood / 4);
    EXPECT_LT(fetch.took, 20s);
}

// Compresses 1 GiB of one letter into a gzip stream in 1 MiB blocks and sends the output as it is
// produced. Fewer than 256 MiB of input may be consumed before the sends fail, so the fetch must
// stop inflating at the cap.
TEST(FloodTest, GzipBodyInflatingToAGigabyteStopsAtTheCap) {
    constexpr std::size_t kInflated = 1u << 30;
    constexpr std::size_t kBlock = 1u << 20;
    std::atomic<std::size_t> deflated{0};
    CTimedFetch fetch;
    {
        CTestServer server([&](CTestConnection& connection) {
            connection.ReadRequestHead();
            connection.Send(kHead + "Content-Encoding: gzip\r\nConnection: close\r\n\r\n");
            z_stream stream{};
            // Window bits 15 + 16 select the gzip wrapper that the Content-Encoding header
            // announces.
            deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
            std::string input(kBlock, 'g');
            std::string output(64 * 1024, '\0');
            bool open = true;
            std::size_t done = 0;
            for (; done < kInflated && open; done += kBlock) {
                stream.next_in = reinterpret_cast<Bytef*>(input.data());
                stream.avail_in = static_cast<uInt>(input.size());
                // Every block but the last is sync-flushed so its output can be sent at once; the
                // 1024th block, at done = 1023 MiB, finishes the stream.
                const int flush = done + kBlock == kInflated ? Z_FINISH : Z_SYNC_FLUSH;
                // A full output buffer means deflate may have more to give, so the loop drains it
                // until space is left or a send fails.
                do {
                    stream.next_out = reinterpret_cast<Bytef*>(output.data());
                    stream.avail_out = static_cast<uInt>(output.size());
                    deflate(&stream, flush);
                    open = connection.Send(
                        std::string_view(output).substr(0, output.size() - stream.avail_out));
                } while (open && stream.avail_out == 0);
            }
            deflateEnd(&stream);
            deflated = done;
        });
        fetch = TimedFetch(server, {});
    }
    EXPECT_EQ(fetch.result.body, std::string(kMaxPageBytes, 'g')) << fetch.result.error;
    EXPECT_LT(deflated.load(), kInflated / 4);
    EXPECT_LT(fetch.took, 20s);
}

// The flag goes up after 200 ms while the server holds the request unanswered; the fetch must end
// with the error "Cancelled" well before 3 s.
TEST(CancelTest, RaisedFlagEndsAStalledFetchSoon) {
    CTestServer server(ReadThenStaySilent);
    std::atomic<bool> cancel{false};
    CFetchOptions options;
    options.cancel = &cancel;
    std::thread stopper([&] {
        std::this_thread::sleep_for(200ms);
        cancel = true;
    });
    const CTimedFetch fetch = TimedFetch(server, options);
    stopper.join();
    EXPECT_EQ(fetch.result.body, "");
    EXPECT_EQ(fetch.result.error, "Cancelled");
    EXPECT_LT(fetch.took, 3s);
}

// A flag already raised ends the fetch as Cancelled before it connects; the 50 ms pause gives a
// late connection time to be counted.
TEST(CancelTest, FlagRaisedBeforehandSendsNothing) {
    std::atomic<int> connections{0};
    CTestServer server([&](CTestConnection&) { ++connections; });
    std::atomic<bool> cancel{true};
    CFetchOptions options;
    options.cancel = &cancel;
    const CTimedFetch fetch = TimedFetch(server, options);
    EXPECT_EQ(fetch.result.error, "Cancelled");
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(connections.load(), 0);
}

}  // namespace
}  // namespace lze
