// The padded word table reads a word's key in two masked loads and long words byte by byte:
// it must give exactly the ids the plain word table gives, read padded or not.
#include "engine/padded_word_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/word_table.h"

namespace lze {
namespace {

std::string_view Same(std::string_view word) {
    return word;
}

// The words as a padded text holds them, each followed by other bytes, not zeros.
struct CPaddedText {
    explicit CPaddedText(const std::vector<std::string>& words) {
        for (const std::string& word : words) {
            starts.push_back(text.size());
            text += word;
            text += '\xFF';
        }
        text.append(kWordSlack, '\xEE');
    }
    std::string_view Word(const std::vector<std::string>& words, std::size_t k) const {
        return std::string_view(text).substr(starts[k], words[k].size());
    }
    std::string text;
    std::vector<std::size_t> starts;
};

// Words around every load width, with one byte changed at every place, a zero byte where a
// mask leaves zeros, and long words that share their first 15 or 16 bytes.
std::vector<std::string> AwkwardWords() {
    std::vector<std::string> words;
    for (std::size_t length = 0; length <= 33; ++length) {
        std::string word;
        for (std::size_t i = 0; i < length; ++i) {
            word.push_back(static_cast<char>('a' + i % 26));
        }
        words.push_back(word);
        for (std::size_t at = 0; at < length; ++at) {
            std::string other = word;
            other[at] = static_cast<char>(0xE0);  // a Cyrillic letter in Windows-1251
            words.push_back(other);
        }
        words.push_back(word + '\0');
        words.push_back(std::string(1, '\0') + word);
    }
    const std::string stem(16, '\xE5');
    for (const char* ending : {"", "\xE0", "\xE0\xE0", "b", "bb"}) {
        words.push_back(stem.substr(0, 15) + ending);
        words.push_back(stem + ending);
    }
    return words;
}

TEST(PaddedWordTable, GivesThePlainTablesIdsReadPaddedOrNot) {
    std::vector<std::string> words = AwkwardWords();
    // Each word again, in another order, so that known words are found as well as added.
    std::mt19937 rng(7);
    std::vector<std::string> again = words;
    std::shuffle(again.begin(), again.end(), rng);
    words.insert(words.end(), again.begin(), again.end());
    const CPaddedText padded(words);

    CWordTable plain;
    CPaddedWordTable fromPadded;
    CPaddedWordTable fromAny(4);  // grows many times
    for (std::size_t k = 0; k < words.size(); ++k) {
        const std::uint32_t expected = plain.Intern(words[k]);
        ASSERT_EQ(fromPadded.InternPadded(padded.Word(words, k), Same), expected) << k;
        ASSERT_EQ(fromAny.Intern(words[k], Same), expected) << k;
    }
    ASSERT_EQ(fromPadded.Size(), plain.Size());
    for (std::uint32_t id = 0; id < plain.Size(); ++id) {
        EXPECT_EQ(fromPadded.Word(id), plain.Word(id));
        EXPECT_EQ(fromPadded.Find(std::string(plain.Word(id))), id);
        EXPECT_EQ(fromAny.Find(std::string(plain.Word(id))), id);
    }
    for (const std::string& absent :
         {std::string("zz"), std::string(15, 'z'), std::string(40, 'z')}) {
        EXPECT_EQ(fromPadded.Find(absent), CPaddedWordTable::kAbsent) << absent;
    }
}

}  // namespace
}  // namespace lze
