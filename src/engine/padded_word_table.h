// Interning of the words of a text that may be read past its end: the words of a page's body.
// Each distinct word gets a dense id, in order of first insertion, as CWordTable gives them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "engine/word_table.h"

namespace lze {

// The bytes a padded text holds after its last byte, so that kWordSlack bytes from the start
// of any of its words may be read.
inline constexpr std::size_t kWordSlack = 16;

// A word of up to 15 bytes is its key: two 8-byte loads masked to its length, with the length
// in the key's top byte. Reading them needs no branch on the length: reading each word in
// pieces as long as it allowed took branches that went another way from word to word, and
// were mispredicted on most words of a page. Longer words are hashed and compared byte by
// byte.
class CPaddedWordTable {
  public:
    static constexpr std::uint32_t kAbsent = CTagSlots::kAbsent;

    explicit CPaddedWordTable(std::size_t expected = 64) : m_slots(expected) {}

    // The id of word, adding it as keep(word) returns it when new (see CWordTable::Intern).
    // kWordSlack bytes from the word's start must be readable.
    template <typename Keep>
    std::uint32_t InternPadded(std::string_view word, Keep&& keep) {
        if (word.size() >= kLongWord) [[unlikely]] {
            return InternLong(word, keep);
        }
        return InternShort(KeyOf(word.data(), word.size()), word, keep);
    }

    // The same for any word.
    template <typename Keep>
    std::uint32_t Intern(std::string_view word, Keep&& keep) {
        if (word.size() >= kLongWord) {
            return InternLong(word, keep);
        }
        return InternShort(KeyOfUnpadded(word), word, keep);
    }

    std::uint32_t Find(std::string_view word) const {
        if (word.size() >= kLongWord) {
            return m_slots.Find(LongTag(word), [&](std::uint32_t id) { return IsLong(id, word); });
        }
        const CKey key = KeyOfUnpadded(word);
        return m_slots.Find(TagOf(key), [&](std::uint32_t id) { return IsShort(id, key); });
    }

    std::size_t Size() const { return m_words.size(); }
    std::string_view Word(std::uint32_t id) const { return m_words[id]; }
    const std::vector<std::string_view>& Words() const { return m_words; }

  private:
    static constexpr std::size_t kLongWord = 16;

    struct CKey {
        std::uint64_t low;
        std::uint64_t high;
        bool operator==(const CKey&) const = default;
    };
    // The key of every long word: no short word's top byte holds 0xFF.
    static constexpr std::uint64_t kLongHigh = std::uint64_t{0xFF} << 56;

    // Per length up to 15, the bits of each half that hold the word.
    static constexpr std::array<std::uint64_t, kLongWord> kLowMask = [] {
        std::array<std::uint64_t, kLongWord> masks{};
        for (std::size_t n = 0; n < kLongWord; ++n) {
            masks[n] = n >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * n)) - 1;
        }
        return masks;
    }();
    static constexpr std::array<std::uint64_t, kLongWord> kHighMask = [] {
        std::array<std::uint64_t, kLongWord> masks{};
        for (std::size_t n = 9; n < kLongWord; ++n) {
            masks[n] = (std::uint64_t{1} << (8 * (n - 8))) - 1;
        }
        return masks;
    }();

    // n < kLongWord, and kWordSlack bytes readable from p.
    static CKey KeyOf(const char* p, std::size_t n) {
        std::uint64_t low;
        std::uint64_t high;
        std::memcpy(&low, p, 8);
        std::memcpy(&high, p + 8, 8);
        return {low & kLowMask[n], (high & kHighMask[n]) | std::uint64_t{n} << 56};
    }
    static CKey KeyOfUnpadded(std::string_view word) {
        char padded[kWordSlack] = {};
        if (!word.empty()) {
            std::memcpy(padded, word.data(), word.size());
        }
        return KeyOf(padded, word.size());
    }

    static std::uint32_t TagOf(const CKey& key) {
        std::uint64_t h = key.low * 0x9E3779B97F4A7C15ULL + key.high;
        h = (h ^ (h >> 29)) * 0xBF58476D1CE4E5B9ULL;
        return static_cast<std::uint32_t>(h ^ (h >> 32));
    }
    static std::uint32_t LongTag(std::string_view word) {
        return static_cast<std::uint32_t>(HashBytes(word));
    }

    bool IsShort(std::uint32_t id, const CKey& key) const { return m_keys[id] == key; }
    bool IsLong(std::uint32_t id, std::string_view word) const {
        return m_keys[id].high == kLongHigh && m_words[id] == word;
    }

    template <typename Keep>
    std::uint32_t InternShort(const CKey& key, std::string_view word, Keep& keep) {
        return Add(TagOf(key), key, word, keep, [&](std::uint32_t id) { return IsShort(id, key); });
    }
    template <typename Keep>
    std::uint32_t InternLong(std::string_view word, Keep& keep) {
        return Add(LongTag(word), CKey{0, kLongHigh}, word, keep,
                   [&](std::uint32_t id) { return IsLong(id, word); });
    }

    template <typename Keep, typename Same>
    std::uint32_t Add(std::uint32_t tag, const CKey& key, std::string_view word, Keep& keep,
                      Same&& same) {
        m_slots.MakeRoom(m_words.size());
        return m_slots.FindOrAdd(tag, static_cast<std::uint32_t>(m_words.size()), same, [&] {
            m_keys.push_back(key);
            m_words.push_back(keep(word));
        });
    }

    CTagSlots m_slots;
    std::vector<CKey> m_keys;  // per id
    std::vector<std::string_view> m_words;
};

}  // namespace lze
