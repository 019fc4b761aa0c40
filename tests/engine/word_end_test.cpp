// The searches for word ends and word starts, eight bytes at a time, against plain searches.
#include "engine/word_end.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

namespace lze {
namespace {

// Texts of every length across two or three eight-byte steps, with spaces at random places,
// among bytes that a byte-wise trick could take for one: 0xA0 (a no-break space in
// Windows-1251), 0x00, 0x1F, 0x21, 0x60 and 0xE0; the search starts at every position.
TEST(WordEnd, SearchesMatchAPlainSearchFromEveryStart) {
    const char kBytes[] = {' ', '\xA0', '\0', '\x1F', '!', '`', '\xE0', 'a'};
    std::mt19937 rng(2026);
    for (int round = 0; round < 2000; ++round) {
        const std::size_t length = static_cast<std::size_t>(rng() % 26);
        // Rounds of few spaces (long words) and of many (long runs of spaces).
        const unsigned spacesIn16 = rng() % 17;
        std::string text;
        for (std::size_t i = 0; i < length; ++i) {
            text.push_back(rng() % 16 < spacesIn16 ? ' ' : kBytes[rng() % sizeof kBytes]);
        }
        for (std::size_t from = 0; from <= length; ++from) {
            const std::size_t expected = std::min(text.find(' ', from), text.size());
            ASSERT_EQ(FindSpace(text, from), expected)
                << "round " << round << " length " << length << " from " << from;
            const std::size_t word = std::min(text.find_first_not_of(' ', from), text.size());
            ASSERT_EQ(SkipSpaces(text, from), word)
                << "round " << round << " length " << length << " from " << from;
        }
    }
}

}  // namespace
}  // namespace lze
