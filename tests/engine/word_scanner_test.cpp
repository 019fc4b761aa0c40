// The word scanner's words, 64 bytes of flags at a time, against a plain split at spaces.
#include "engine/word_scanner.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace lze {
namespace {

using Spans = std::vector<std::pair<std::size_t, std::size_t>>;

Spans PlainSplit(const std::string& text) {
    Spans words;
    std::size_t i = 0;
    while ((i = text.find_first_not_of(' ', i)) != std::string::npos) {
        const std::size_t end = std::min(text.find(' ', i), text.size());
        words.emplace_back(i, end);
        i = end;
    }
    return words;
}

Spans Scanned(const std::string& text) {
    Spans words;
    CWordScanner scanner(text);
    std::size_t start = 0;
    std::size_t end = 0;
    while (scanner.Next(start, end)) {
        words.emplace_back(start, end);
    }
    return words;
}

struct CScannerCase {
    const char* name;
    std::string text;
};

class WordScannerCases : public testing::TestWithParam<CScannerCase> {};

TEST_P(WordScannerCases, GivesThePlainSplitsWords) {
    EXPECT_EQ(Scanned(GetParam().text), PlainSplit(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(
    Edges, WordScannerCases,
    testing::Values(
        CScannerCase{"Empty", ""}, CScannerCase{"OnlySpaces", std::string(130, ' ')},
        CScannerCase{"OneByte", "a"}, CScannerCase{"OneBlockOfOneWord", std::string(64, 'w')},
        CScannerCase{"WordEndsAtTheBlocksLastByte", std::string(63, ' ') + "w"},
        CScannerCase{"WordStartsAtTheSecondBlock", std::string(64, ' ') + "word"},
        CScannerCase{"WordAcrossTheBlockEdge", std::string(60, ' ') + "crossing the edge"},
        CScannerCase{"WordOverThreeBlocks", "a " + std::string(200, 'x') + " b"},
        CScannerCase{"TextEndsAtABlockEdgeInAWord", std::string(100, ' ') + std::string(28, 'z')},
        CScannerCase{"SpaceEndsTheTextAtABlockEdge", std::string(127, 'q') + " "},
        CScannerCase{"NoBreakSpaceAndControlBytesAreWordBytes", std::string("a\xA0"
                                                                            "b \t c\0d \x1F",
                                                                            11)}),
    [](const testing::TestParamInfo<CScannerCase>& row) { return row.param.name; });

// Texts over one to four blocks with spaces at random places, among bytes that a bytewise
// trick could take for one: 0xA0 (a no-break space in Windows-1251), 0x00, 0x1F, 0x21, 0x60
// and 0xE0. Rounds of few spaces make words longer than a block; rounds of many, long runs.
TEST(WordScanner, GivesThePlainSplitsWordsOnRandomTexts) {
    const char kBytes[] = {' ', '\xA0', '\0', '\x1F', '!', '`', '\xE0', 'a'};
    std::mt19937 rng(2026);
    for (int round = 0; round < 3000; ++round) {
        const std::size_t length = static_cast<std::size_t>(rng() % 260);
        const unsigned spacesIn64 = rng() % 65;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text.push_back(rng() % 64 < spacesIn64 ? ' ' : kBytes[rng() % sizeof kBytes]);
        }
        ASSERT_EQ(Scanned(text), PlainSplit(text)) << "round " << round << " length " << length;
    }
}

}  // namespace
}  // namespace lze
