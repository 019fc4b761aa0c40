// Interning of short byte strings: each distinct string gets a dense id, in order of first
// insertion. Open addressing over string views, so the strings must outlive the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace lze {

// The n < 8 bytes at p as one integer, different for different bytes of the same length, in
// at most two loads. A copy of n bytes into a zeroed integer is stored byte by byte and then
// read back whole, which the processor cannot forward from its store buffer: every short word
// waited for it.
inline std::uint64_t LoadShort(const char* p, std::size_t n) {
    if (n >= 4) {
        std::uint32_t head;
        std::uint32_t tail;
        std::memcpy(&head, p, 4);
        std::memcpy(&tail, p + n - 4, 4);
        return head | std::uint64_t{tail} << 32;
    }
    if (n == 0) {
        return 0;
    }
    return std::uint64_t{static_cast<unsigned char>(p[0])} |
           std::uint64_t{static_cast<unsigned char>(p[n / 2])} << 8 |
           std::uint64_t{static_cast<unsigned char>(p[n - 1])} << 16;
}

inline std::uint64_t HashBytes(std::string_view text) {
    // FNV-1a over 8-byte words, then a final mix: fast on the short words of a page.
    std::uint64_t h = 0xcbf29ce484222325ULL ^ text.size();
    const char* p = text.data();
    std::size_t n = text.size();
    while (n >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = (h ^ word) * 0x100000001b3ULL;
        h ^= h >> 29;
        p += 8;
        n -= 8;
    }
    h = (h ^ LoadShort(p, n)) * 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 32);
}

inline std::uint64_t MixKey(std::uint64_t key) {
    key ^= key >> 33;
    key *= 0xff51afd7ed558ccdULL;
    key ^= key >> 33;
    key *= 0xc4ceb9fe1a85ec53ULL;
    return key ^ (key >> 33);
}

// Byte equality for short words, without a call for the common lengths.
inline bool SameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    if (a.size() < 8) {
        return LoadShort(a.data(), a.size()) == LoadShort(b.data(), b.size());
    }
    if (a.size() == 8) {
        std::uint64_t x;
        std::uint64_t y;
        std::memcpy(&x, a.data(), 8);
        std::memcpy(&y, b.data(), 8);
        return x == y;
    }
    return std::memcmp(a.data(), b.data(), a.size()) == 0;
}

// The slots of an open-addressing table that holds `expected` entries at most half full: a
// power of two, 16 or more.
inline std::size_t SlotsFor(std::size_t expected) {
    std::size_t capacity = 16;
    while (capacity < 2 * expected) {
        capacity *= 2;
    }
    return capacity;
}

// Ids by the low half of their key's hash (their tag), by open addressing: the index of a
// table whose keys the caller keeps, by id. The tag holds the bits that choose a slot in any
// table of up to 2^32 slots, so that growing never reads the keys again (a large table's keys
// lie far apart in memory), and the rest of it tells most other keys apart without reading one.
class CTagSlots {
  public:
    static constexpr std::uint32_t kAbsent = 0xFFFFFFFFu;

    // Room for `expected` ids at most half full.
    explicit CTagSlots(std::size_t expected) { Rehash(SlotsFor(expected)); }

    // Makes room for one more id beside the `count` held, so that slots stay at most half full.
    void MakeRoom(std::size_t count) {
        if (2 * (count + 1) > m_slots.size()) {
            Rehash(m_slots.size() * 2);
        }
    }

    // The id with this tag that same(id) accepts; if there is none, newId takes a slot with
    // this tag, add() is called and newId is returned.
    template <typename Same, typename Add>
    std::uint32_t FindOrAdd(std::uint32_t tag, std::uint32_t newId, Same&& same, Add&& add) {
        for (std::size_t i = tag & m_mask;; i = (i + 1) & m_mask) {
            CSlot& slot = m_slots[i];
            if (slot.id == kAbsent) {
                slot = {newId, tag};
                add();
                return newId;
            }
            if (slot.tag == tag && same(slot.id)) {
                return slot.id;
            }
        }
    }

    // The id with this tag that same(id) accepts, or kAbsent.
    template <typename Same>
    std::uint32_t Find(std::uint32_t tag, Same&& same) const {
        for (std::size_t i = tag & m_mask;; i = (i + 1) & m_mask) {
            const CSlot& slot = m_slots[i];
            if (slot.id == kAbsent) {
                return kAbsent;
            }
            if (slot.tag == tag && same(slot.id)) {
                return slot.id;
            }
        }
    }

    // Starts loading the slot where a search for tag begins. Inlined by force, as GCC may
    // otherwise drop a call that only prefetches.
    [[gnu::always_inline]] void Prefetch(std::uint32_t tag) const {
        __builtin_prefetch(&m_slots[tag & m_mask]);
    }

  private:
    struct CSlot {
        std::uint32_t id = kAbsent;
        std::uint32_t tag = 0;
    };

    void Rehash(std::size_t capacity) {
        std::vector<CSlot> old(capacity);
        old.swap(m_slots);
        m_mask = capacity - 1;
        for (const CSlot& slot : old) {
            if (slot.id == kAbsent) {
                continue;
            }
            std::size_t i = slot.tag & m_mask;
            while (m_slots[i].id != kAbsent) {
                i = (i + 1) & m_mask;
            }
            m_slots[i] = slot;
        }
    }

    std::vector<CSlot> m_slots;
    std::size_t m_mask = 0;
};

class CWordTable {
  public:
    static constexpr std::uint32_t kAbsent = CTagSlots::kAbsent;

    explicit CWordTable(std::size_t expected = 64) : m_slots(expected) {}

    // The id of word, adding it when new.
    std::uint32_t Intern(std::string_view word) {
        return Intern(word, [](std::string_view same) { return same; });
    }

    // The same for a word that may not outlive the table: only when it is new is it added,
    // as keep(word) returns it (a copy of the same bytes that does), so a word already
    // present costs one search and no copy.
    template <typename Keep>
    std::uint32_t Intern(std::string_view word, Keep&& keep) {
        m_slots.MakeRoom(m_words.size());
        return m_slots.FindOrAdd(
            TagOf(word), static_cast<std::uint32_t>(m_words.size()),
            [&](std::uint32_t known) { return SameBytes(m_words[known], word); },
            [&] { m_words.push_back(keep(word)); });
    }

    std::uint32_t Find(std::string_view word) const {
        return m_slots.Find(TagOf(word),
                            [&](std::uint32_t known) { return SameBytes(m_words[known], word); });
    }

    // Starts loading the slot where word's search begins, for a caller that looks up many
    // words of a table too large for the cache: a lookup a few words later then need not wait.
    [[gnu::always_inline]] void Prefetch(std::string_view word) const {
        m_slots.Prefetch(TagOf(word));
    }

    std::size_t Size() const { return m_words.size(); }
    std::string_view Word(std::uint32_t id) const { return m_words[id]; }
    const std::vector<std::string_view>& Words() const { return m_words; }

  private:
    static std::uint32_t TagOf(std::string_view word) {
        return static_cast<std::uint32_t>(HashBytes(word));
    }

    CTagSlots m_slots;
    std::vector<std::string_view> m_words;
};

}  // namespace lze
