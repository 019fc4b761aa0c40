// Response bodies decoded as they arrive, in pieces of any size.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

#include "../zlib_compress.h"
#include "fetch/body_decoder.h"

namespace lze {
namespace {

using test::Compress;

const std::string kPage = "<title>decoded</title>" + std::string(200000, 'x');

struct DecodeRow {
    const char* name;
    const char* encoding;
    std::string body;
    std::size_t piece;  // bytes per Feed
    std::string decoded;
    bool ended;
    bool ok;
};

class BodyDecoderTest : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(BodyDecoderTest, DecodesWhatArrives) {
    const DecodeRow& row = GetParam();
    CBodyDecoder decoder;
    ASSERT_TRUE(decoder.Start(row.encoding));
    std::string out;
    bool ok = true;
    // Feeds the body in pieces of row.piece bytes, the last piece shorter because substr clamps it
    // ("plain" by 2 gives "pl", "ai", "n"), and stops at the first Feed that returns false.
    for (std::size_t at = 0; at < row.body.size() && ok; at += row.piece) {
        ok = decoder.Feed(std::string_view(row.body).substr(at, row.piece),
                          [&out](std::string_view text) {
                              out.append(text);
                              return true;
                          });
    }
    EXPECT_EQ(ok, row.ok);
    EXPECT_EQ(decoder.Ended(), row.ended);
    if (row.ok) {
        EXPECT_EQ(out, row.decoded);
    }
}

// Window bits 15 + 16 ask zlib for a gzip wrapper, 15 for a zlib wrapper and -15 for raw deflate,
// as the rows below use.
const std::string kGzip = Compress(kPage, 15 + 16);

INSTANTIATE_TEST_SUITE_P(
    Rows, BodyDecoderTest,
    ::testing::Values(
        DecodeRow{"Identity", "", "plain", 2, "plain", false, true},
        DecodeRow{"GzipWhole", "gzip", kGzip, 100000, kPage, true, true},
        DecodeRow{"GzipByteByByte", "x-gzip", kGzip, 1, kPage, true, true},
        DecodeRow{"GzipCut", "gzip", kGzip.substr(0, kGzip.size() - 8), 4096, kPage, false, true},
        DecodeRow{"DeflateAsZlib", "deflate", Compress(kPage, 15), 4096, kPage, true, true},
        DecodeRow{"DeflateRaw", "Deflate", Compress(kPage, -15), 4096, kPage, true, true},
        DecodeRow{"GzipCorrupt", "gzip", "this is not gzip at all", 64, "", false, false}),
    [](const auto& row) { return std::string(row.param.name); });

// Start fails for "br", so a caller learns before any Feed that such a body cannot be decoded.
TEST(BodyDecoder, ACodingNeverAskedForIsRefused) {
    CBodyDecoder decoder;
    EXPECT_FALSE(decoder.Start("br"));
}

}  // namespace
}  // namespace lze
