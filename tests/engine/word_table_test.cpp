// The word table's byte comparison and hash, which read short words in a few wide loads.
#include "engine/word_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lze {
namespace {

// Every length around the load widths, every byte position, with the words at different
// places in memory: equal bytes are the same word, one differing byte makes another.
TEST(WordTable, WordsDifferingInAnyOneByteAreTwoWords) {
    for (std::size_t length = 0; length <= 17; ++length) {
        std::string word;
        for (std::size_t i = 0; i < length; ++i) {
            word.push_back(static_cast<char>('a' + i));
        }
        const std::string buffer = "#" + word + "#";  // the same bytes elsewhere, within others
        const std::string_view copy = std::string_view(buffer).substr(1, length);
        EXPECT_TRUE(SameBytes(word, copy)) << length;
        EXPECT_EQ(HashBytes(word), HashBytes(copy)) << length;

        CWordTable table;
        const std::uint32_t id = table.Intern(word);
        EXPECT_EQ(table.Find(copy), id) << length;
        std::vector<std::string> others;
        others.reserve(length);
        for (std::size_t at = 0; at < length; ++at) {
            std::string other = word;
            other[at] = static_cast<char>(0xE0);  // a Cyrillic letter in Windows-1251
            EXPECT_FALSE(SameBytes(word, other)) << length << " at " << at;
            others.push_back(other);
        }
        for (const std::string& other : others) {
            EXPECT_NE(table.Intern(other), id) << length;
        }
        EXPECT_EQ(table.Size(), length + 1) << length;
        EXPECT_FALSE(SameBytes(word, word + "x")) << length;
    }
}

}  // namespace
}  // namespace lze
