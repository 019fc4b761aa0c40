/*
 * Checks that the body collector keeps what a read loop of fixed-size reads would keep, however
 * the network splits the body. Append takes each piece and returns false once no more will be
 * taken; Finish is then called, and Body and CapReached are read. The table rows are crossed with
 * piece sizes of 7, 1000, 16384 and 20000000 bytes, and the expected sizes do not depend on the
 * piece size.
 */
#include "fetch/body_collector.h"

#include <gtest/gtest.h>

#include <string>

namespace lze {
namespace {

struct CCapRow {
    const char* name;
    std::size_t bodyBytes;
    std::size_t expectedBytes;
    bool expectCapReached;
};

// Delivers a body of `size` bytes in pieces of `piece` bytes, as the network might.
CBodyCollector Collect(std::size_t size, std::size_t piece) {
    std::string body(size, 'x');
    for (std::size_t i = 0; i < size; ++i) {
        body[i] = static_cast<char>('a' + i % 26);
    }
    CBodyCollector collector;
    for (std::size_t at = 0; at < size; at += piece) {
        if (!collector.Append(std::string_view(body).substr(at, piece))) {
            break;
        }
    }
    collector.Finish();
    return collector;
}

// Each test gets one row of sizes and one piece size.
class BodyCollectorCapTest : public ::testing::TestWithParam<std::tuple<CCapRow, std::size_t>> {};

TEST_P(BodyCollectorCapTest, KeepsWhatTheThousandByteReadLoopKeeps) {
    const auto& [row, piece] = GetParam();
    const CBodyCollector collector = Collect(row.bodyBytes, piece);
    ASSERT_EQ(collector.Body().size(), row.expectedBytes);
    EXPECT_EQ(collector.CapReached(), row.expectCapReached);
    // Checking every 99991st byte keeps the test quick. That step is not a multiple of 26, so the
    // sampled bytes fall at different points in the cycle.
    for (std::size_t i = 0; i < collector.Body().size(); i += 99'991) {
        ASSERT_EQ(collector.Body()[i], static_cast<char>('a' + i % 26)) << "byte " << i;
    }
}

// For example, with 9999001 bytes the reads up to 9999000 are kept, and the one-byte read after
// them ends the loop with CapReached set. With 9998001 bytes the read that goes past 9998000 is
// still kept, and the cap is never reported.
const CCapRow kCapRows[] = {
    {"Empty", 0, 0, false},
    {"ShortRead", 999, 999, false},
    {"OneRead", 1000, 1000, false},
    {"AtTheCap", 9'998'000, 9'998'000, false},
    // The read that carries the total past the cap is still kept...
    {"OneByteOverTheCap", 9'998'001, 9'998'001, false},
    {"ShortLastReadOverTheCap", 9'998'999, 9'998'999, false},
    {"LargestPage", 9'999'000, 9'999'000, false},
    // ...the next one ends the loop, whatever its length.
    {"OneByteMore", 9'999'001, 9'999'000, true},
    {"FarOver", 12'345'678, 9'999'000, true},
};

INSTANTIATE_TEST_SUITE_P(Sizes, BodyCollectorCapTest,
                         ::testing::Combine(::testing::ValuesIn(kCapRows),
                                            ::testing::Values(std::size_t{1000}, std::size_t{16384},
                                                              std::size_t{7},
                                                              std::size_t{20'000'000})),
                         [](const auto& row) {
                             return std::string(std::get<0>(row.param).name) + "_Pieces" +
                                    std::to_string(std::get<1>(row.param));
                         });

// Offers whole chunks until Append refuses one, then checks that the count of accepted chunks and
// the body length fit kMaxPageBytes exactly. The guard of 20000 turns a collector that never
// refuses into a failure instead of an endless loop.
TEST(BodyCollectorTest, RefusesMoreOnceTheCapIsReached) {
    CBodyCollector collector;
    const std::string chunk(kReadChunkBytes, 'z');
    std::size_t accepted = 0;
    while (collector.Append(chunk)) {
        ++accepted;
        ASSERT_LT(accepted, 20'000u) << "the collector never stops";
    }
    EXPECT_EQ(accepted, kMaxPageBytes / kReadChunkBytes);
    EXPECT_FALSE(collector.Append("more"));
    collector.Finish();
    EXPECT_EQ(collector.Body().size(), kMaxPageBytes);
}

}  // namespace
}  // namespace lze
