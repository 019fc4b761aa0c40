/*
 * Checks the page rank code against values worked out here. CheckHash and Mix are compared with an
 * independent lookup2 written in this file, and PageRankRequestUrl and PageRankQueryText are
 * compared with exact request texts. ParsePageRankResponse is run against a table of answers. The
 * service tests run GetPageRank and QueryPageRank against a CTestServer on the loopback, which
 * records the request target and answers with a text the test may change between calls; they also
 * run against a closed port and against a server that never answers. Each expected checksum comes
 * from ReferenceHash of the "info:" query, so the request tests rely on the reference matching
 * CheckHash.
 */
#include "fetch/page_rank.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "test_server.h"

namespace lze {
namespace {

using namespace std::chrono_literals;

// An independent lookup2 for reference values: the three registers in an array, the mix as a
// table of steps, the key taken byte by byte with its sign extended.
using CRegisters = std::array<std::uint32_t, 3>;

// Runs nine steps in order. Step s changes register s % 3 using the other two, so steps 0, 3 and 6
// change r[0], steps 1, 4 and 7 change r[1], and steps 2, 5 and 8 change r[2]. Each step subtracts
// both other registers with 32-bit wraparound, then XORs in r[z] shifted by the table's amount,
// left or right as the table says.
void ReferenceMix(CRegisters& r) {
    struct CStep {
        int shift;
        bool left;
    };
    static constexpr CStep kSteps[9] = {{13, false}, {8, true},  {13, false},
                                        {12, false}, {16, true}, {5, false},
                                        {3, false},  {10, true}, {15, false}};
    for (int s = 0; s < 9; ++s) {
        // x is the register being changed, and y and z are the next two in rotation; for example s
        // = 4 gives x = 1, y = 2 and z = 0.
        const int x = s % 3;
        const int y = (x + 1) % 3;
        const int z = (x + 2) % 3;
        r[x] = r[x] - r[y] - r[z];
        r[x] ^= kSteps[s].left ? r[z] << kSteps[s].shift : r[z] >> kSteps[s].shift;
    }
}

// Adds whole 12-byte blocks into the three registers and mixes after each block. It then adds the
// text length to r[2], adds the 0 to 11 tail bytes, and runs one final mix; the result is r[2].
std::uint32_t ReferenceHash(std::string_view text) {
    const auto word = [&](std::size_t i) {
        const int byte = static_cast<unsigned char>(text[i]);
        // Bytes 128 to 255 become -128 to -1, as a signed char would; 0xFF becomes -1, which as
        // uint32_t is 0xFFFFFFFF, so the high bits of its lane and the lanes above it are set.
        return static_cast<std::uint32_t>(byte >= 128 ? byte - 256 : byte);
    };
    CRegisters r = {0x9E3779B9u, 0x9E3779B9u, 0x3B8D5C27u};
    // Length rounded down to a multiple of 12: 23 characters give 12 and an 11-byte tail, and 12
    // characters give 12 and no tail.
    const std::size_t whole = text.size() / 12 * 12;
    for (std::size_t block = 0; block < whole; block += 12) {
        for (std::size_t j = 0; j < 12; ++j) {
            // Byte j of a block goes to register j / 4 at bit offset 8 * (j % 4), lowest byte
            // first: bytes 0 to 3 fill r[0], 4 to 7 fill r[1] and 8 to 11 fill r[2].
            r[j / 4] += word(block + j) << (8 * (j % 4));
        }
        ReferenceMix(r);
    }
    r[2] += static_cast<std::uint32_t>(text.size());
    // Tail bytes 8 to 10 go one byte higher in r[2] than block bytes would: j = 8 is shifted by 8
    // and j = 10 by 24.
    for (std::size_t j = 0; whole + j < text.size(); ++j) {
        // The low byte of the third register holds the length.
        r[j / 4] += word(whole + j) << (j < 8 ? 8 * (j % 4) : 8 * (j - 7));
    }
    // The final mix runs even with no tail, so a 12-byte text is mixed twice and the empty text
    // once.
    ReferenceMix(r);
    return r[2];
}

// Hashes text with the code under test: PageRankWords turns the text into words, and CheckHash
// hashes all of them.
std::uint32_t Hash(std::string_view text) {
    const std::vector<std::int32_t> words = PageRankWords(text);
    return CheckHash(words.data(), words.size());
}

struct CHashRow {
    const char* name;
    std::string text;
};

class CheckHashTest : public ::testing::TestWithParam<CHashRow> {};

TEST_P(CheckHashTest, MatchesLookup2) {
    EXPECT_EQ(Hash(GetParam().text), ReferenceHash(GetParam().text));
}

// The lengths 0, 1, 12, 13, 23 and 24 give no block, one block with tails of 0, 1 and 11, and two
// blocks. The other rows put bytes above 0x7F into block lanes and tail lanes.
INSTANTIATE_TEST_SUITE_P(
    Texts, CheckHashTest,
    ::testing::Values(CHashRow{"Empty", ""}, CHashRow{"OneCharacter", "i"},
                      CHashRow{"OneBlockNoTail", "info:http://"},                 // 12
                      CHashRow{"OneBlockTailOne", "info:http://a"},               // 13
                      CHashRow{"OneBlockTailEleven", "info:http://abcdefghijk"},  // 23
                      CHashRow{"TwoBlocks", "info:http://abcdefghijkl"},          // 24
                      CHashRow{"ByteOverSevenF", "info:http://\x80"},
                      CHashRow{"HighBytesInEveryLane",
                               "\xFF\xFE\xFD\xFC\xFB\xFA\xF9\xF8\xF7\xF6\xF5\xF4\xF3"},
                      CHashRow{"CyrillicAddress", "info:http://\xF1\xE0\xE9\xF2.\xF0\xF4/"}),
    [](const auto& row) { return std::string(row.param.name); });

// Compares every prefix from empty to the full text, so every tail length from 0 to 11 meets
// several block counts. The failure message names the length.
TEST(CheckHashTest, EveryTailLengthMatchesLookup2) {
    const std::string text = "info:http://www.\xEF\xF0\xE8\xEC\xE5\xF0.ru/path/page.html?x=1";
    for (std::size_t n = 0; n <= text.size(); ++n) {
        EXPECT_EQ(Hash(text.substr(0, n)), ReferenceHash(text.substr(0, n))) << "length " << n;
    }
}

TEST(CheckHashTest, QueryLengthsOfTheBlockLoopHaveTheirTails) {
    // 12, 13 and 23 characters: the tails 0, 1 and 11 all count, so changing the last
    // character changes the hash.
    for (const std::size_t n : {12u, 13u, 23u}) {
        // The two texts differ only in their last character, which at 12 is the last block byte
        // and at 13 and 23 is the last tail byte.
        const std::string text(n, 'q');
        std::string changed = text;
        changed.back() = 'r';
        EXPECT_NE(Hash(text), Hash(changed)) << n;
    }
}

TEST(CheckHashTest, BytesOverSevenFAreSignExtended) {
    EXPECT_EQ(PageRankWords("\x80\x7F\xFF"), (std::vector<std::int32_t>{-128, 127, -1}));
    // The same bytes taken as unsigned values hash differently.
    const std::string text = "info:http://\xE0\xE1";
    // The same bytes widened without sign, 0 to 255, to show that sign extension is what makes the
    // hash differ.
    std::vector<std::int32_t> unsignedWords;
    for (const char c : text) {
        unsignedWords.push_back(static_cast<unsigned char>(c));
    }
    EXPECT_NE(Hash(text), CheckHash(unsignedWords.data(), unsignedWords.size()));
}

TEST(CheckHashTest, MixMatchesTheReferenceMix) {
    // Starts from all zeros, from the hash's initial registers and from values at the edges of the
    // 32-bit range. Mix must leave the three registers exactly as ReferenceMix does.
    for (const CRegisters start :
         {CRegisters{0, 0, 0}, CRegisters{0x9E3779B9u, 0x9E3779B9u, 0x3B8D5C27u},
          CRegisters{0xFFFFFFFFu, 1, 0x80000000u}}) {
        CRegisters expected = start;
        ReferenceMix(expected);
        CRegisters actual = start;
        Mix(actual[0], actual[1], actual[2]);
        EXPECT_EQ(actual, expected);
    }
}

TEST(PageRankRequestTest, ChecksumIsWrittenAsASignedNumber) {
    bool sawNegative = false;
    bool sawPositive = false;
    // Tries up to 200 host names and stops once hashes with and without the top bit have both been
    // seen, so both signs of the checksum are checked.
    for (int i = 0; i < 200 && !(sawNegative && sawPositive); ++i) {
        const std::string address = "site" + std::to_string(i) + ".ru";
        const std::uint32_t hash = ReferenceHash("info:http://" + address);
        const std::string request = PageRankRequestUrl(address, "rank.localhost");
        const bool negative = (hash & 0x80000000u) != 0;
        // The expected checksum is the hash read as a signed 32-bit number, written after "&ch=6".
        // A hash of 0xFFFFFFFF becomes 4294967295 - 4294967296 = -1, giving "&ch=6-1&".
        const std::string expected = "&ch=6" +
                                     std::to_string(static_cast<std::int64_t>(hash) -
                                                    (negative ? (std::int64_t{1} << 32) : 0)) +
                                     "&";
        EXPECT_NE(request.find(expected), std::string::npos) << request;
        // A minus sign right after the 6 appears exactly when the hash's top bit is set.
        EXPECT_EQ(request.find("&ch=6-") != std::string::npos, negative) << request;
        (negative ? sawNegative : sawPositive) = true;
    }
    // Fails if 200 names never gave both signs, which would leave one branch unchecked.
    EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(PageRankRequestTest, RequestHasTheServicesFormat) {
    const std::string checksum =
        std::to_string(static_cast<std::int32_t>(ReferenceHash("info:http://site.ru/a b")));
    EXPECT_EQ(PageRankRequestUrl("site.ru/a b", "127.0.0.1:8080"),
              "http://127.0.0.1:8080/search?client=navclient-auto&ch=6" + checksum +
                  "&features=Rank&q=info:http://site.ru/a b");
}

struct CQueryRow {
    const char* name;
    const char* address;
    const char* query;
};

class PageRankQueryTest : public ::testing::TestWithParam<CQueryRow> {};

TEST_P(PageRankQueryTest, QueryTextNamesTheAddressWithItsScheme) {
    EXPECT_EQ(PageRankQueryText(GetParam().address), GetParam().query);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PageRankQueryTest,
    ::testing::Values(CQueryRow{"BareHost", "site.ru", "info:http://site.ru"},
                      CQueryRow{"Http", "http://site.ru/", "info:http://site.ru/"},
                      CQueryRow{"HttpOnlyInTheQuery", "site.ru/?u=http://x",
                                "info:site.ru/?u=http://x"},
                      CQueryRow{"Https", "https://site.ru/", "info:https://site.ru/"}),
    [](const auto& row) { return std::string(row.param.name); });

struct CResponseRow {
    const char* name;
    const char* response;
    const char* rank;
};

class PageRankResponseTest : public ::testing::TestWithParam<CResponseRow> {};

TEST_P(PageRankResponseTest, RankIsReadFromTheRankLine) {
    EXPECT_EQ(ParsePageRankResponse(GetParam().response), GetParam().rank);
}

// The first "Rank_" anywhere, even in the middle of a line, starts the match. Its line, up to the
// next line feed, is cut after the last colon, or kept whole if it has no colon. A match with no
// line feed after it gives an empty rank, no match gives "0", and a carriage return before the
// line feed stays in the rank.
INSTANTIATE_TEST_SUITE_P(
    Rows, PageRankResponseTest,
    ::testing::Values(CResponseRow{"Typical", "Rank_1:1:5\n", "5"},
                      CResponseRow{"TwoDigits", "Rank_1:2:10\n", "10"},
                      CResponseRow{"Empty", "", "0"},
                      CResponseRow{"NoMarker", "<html>Forbidden</html>\n", "0"},
                      CResponseRow{"MarkerIsCaseSensitive", "rank_1:1:5\n", "0"},
                      CResponseRow{"LastLineWithoutLineFeed", "Rank_1:1:5", ""},
                      CResponseRow{"CarriageReturnKept", "Rank_1:1:5\r\n", "5\r"},
                      CResponseRow{"NoColon", "Rank_5\n", "Rank_5"},
                      CResponseRow{"TrailingColon", "Rank_1:1:5:\n", ""},
                      CResponseRow{"TextBefore", "header\nxRank_1:1:7\nRank_1:1:9\n", "7"},
                      CResponseRow{"LineFeedOfALaterLine", "Rank_1:1:3 Rank\nnext:4\n", "3 Rank"}),
    [](const auto& row) { return std::string(row.param.name); });

// A stand-in for the rank service that records what it was asked.
class PageRankServiceTest : public ::testing::Test {
  protected:
    // Body of every answer; a test may change it between calls, and each request reads it when it
    // is answered.
    std::string m_answer = "Rank_1:1:4\n";
    // Target of the latest request. It is written on the connection's thread and read after the
    // call has returned.
    std::string m_target;
    // Each connection reads one request head, records its target and answers 200 with m_answer.
    // The server closes the connection after the handler returns.
    test::CTestServer m_server{[this](test::CTestConnection& connection) {
        m_target = test::CTestConnection::TargetOf(connection.ReadRequestHead());
        connection.Send(test::HttpResponse("200 OK", "Content-Type: text/plain\r\n", m_answer));
    }};
};

TEST_F(PageRankServiceTest, AsksTheServiceAndReadsTheRank) {
    EXPECT_EQ(GetPageRank("site.ru/page", true, m_server.HostAndPort()), "4");
    // Each request overwrites m_target, so the check below sees the request made by QueryPageRank.
    EXPECT_EQ(QueryPageRank("site.ru/page", m_server.HostAndPort()), "4");
    const std::string checksum =
        std::to_string(static_cast<std::int32_t>(ReferenceHash("info:http://site.ru/page")));
    EXPECT_EQ(m_target, "/search?client=navclient-auto&ch=6" + checksum +
                            "&features=Rank&q=info:http://site.ru/page");
}

TEST_F(PageRankServiceTest, LabelPrecedesTheRankUnlessBare) {
    // With the bare flag false, a fixed label comes before the rank. An answer without a line feed
    // gives an empty rank, so only the label is left.
    EXPECT_EQ(GetPageRank("http://site.ru/", false, m_server.HostAndPort()), "   Page Rank : 4");
    m_answer = "Rank_1:1:4";
    EXPECT_EQ(GetPageRank("http://site.ru/", false, m_server.HostAndPort()), "   Page Rank : ");
}

TEST_F(PageRankServiceTest, AnswerWithoutRankGivesZero) {
    m_answer = "<html>unusual traffic</html>";
    // An answer without "Rank_" reads as rank 0 in both calls; only a failed query makes
    // QueryPageRank return no value.
    EXPECT_EQ(GetPageRank("site.ru", true, m_server.HostAndPort()), "0");
    EXPECT_EQ(QueryPageRank("site.ru", m_server.HostAndPort()), "0");
}

// The window shows 0 for a failed query as for a rank of 0; the query alone tells them apart.
TEST(PageRankServiceDownTest, FailedQueryGivesZero) {
    // ClosedPort gives a port with no listener, so the connection is refused.
    const std::string host = "127.0.0.1:" + std::to_string(test::ClosedPort());
    EXPECT_EQ(GetPageRank("site.ru", true, host), "0");
    EXPECT_EQ(GetPageRank("site.ru", false, host), "   Page Rank : 0");
    EXPECT_EQ(QueryPageRank("site.ru", host), std::nullopt);
}

TEST(PageRankServiceDownTest, SilentServiceGivesZeroWithinTheLimits) {
    // Reads the request and then stays silent. Wait wakes when the server stops, so tearing down
    // the server does not take the full 30 s.
    test::CTestServer silent([](test::CTestConnection& connection) {
        connection.ReadRequestHead();
        connection.Wait(30s);
    });
    CFetchOptions options;
    options.limits.lowSpeedTime = 1s;
    options.limits.totalTimeout = 2s;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(GetPageRank("site.ru", true, silent.HostAndPort(), options), "0");
    // 5 s leaves room above the 2 s total limit and stays far below the 30 s the server would
    // wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

}  // namespace
}  // namespace lze
