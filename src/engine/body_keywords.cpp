// Body text to words, words to counted 1-, 2- and 3-word keywords. Words are interned once
// and phrases are counted as tuples of word ids; a phrase becomes a string only when it makes
// the page's list. The result is exactly that of the literal exchange sorts, merges and
// per-stop-word passes, which the engine tests check against the loops written out.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/body_keywords.h"
#include "engine/compiled_lists.h"
#include "engine/filter_matcher.h"
#include "engine/find_marker.h"
#include "engine/frequency_order.h"
#include "engine/html_text.h"
#include "engine/keyword_counter.h"
#include "engine/keyword_lines.h"
#include "engine/padded_word_table.h"
#include "engine/splitting.h"
#include "engine/stop_word_passes.h"
#include "engine/stop_words.h"
#include "engine/word_scanner.h"
#include "engine/word_table.h"

namespace lze {

namespace {

std::size_t Limit(int value) {
    return value < 0 ? 0 : static_cast<std::size_t>(value);
}

// The body text up to its stop word removal, made in the buffer of the lower-cased page.
std::string CleanBodyText(std::string text) {
    const std::size_t body = FindMarker(text, "<body");
    std::size_t start = 0;
    if (body != std::string::npos) {
        const std::size_t close = text.find('>', body);
        start = close != std::string::npos ? close + 1 : body;
    }
    RemoveMarkupAfter(text, start);
    RemoveEntitiesAndPunctuation(text);
    return text;
}

// The body text as the word split reads it: stop words removed, and its spaces collapsed only
// when asked, since the word split below skips runs of spaces itself.
std::string BodyText(std::string text, const CHarvestSettings& settings, bool collapse) {
    text = CleanBodyText(std::move(text));
    RemoveStopWords(text, settings.m_stopWords);
    if (collapse) {
        CollapseSpaces(text);
    }
    return text;
}

// The words SplitWords gives for the text once its spaces are collapsed: the runs of two or
// more bytes between spaces, or else the whole collapsed text as one word, kept in `whole`.
template <typename F>
void ForEachWord(std::string_view text, std::string& whole, F&& f) {
    bool any = false;
    CWordScanner words(text);
    std::size_t start = 0;
    std::size_t end = 0;
    while (words.Next(start, end)) {
        if (end - start >= 2) {
            f(text.substr(start, end - start));
            any = true;
        }
    }
    if (!any) {
        whole.assign(text);
        CollapseSpaces(whole);
        if (!whole.empty()) {
            f(std::string_view(whole));
        }
    }
}

// The n bytes at from, for sizeof(Chunk) <= n <= 2 * sizeof(Chunk): a chunk from each end,
// the two overlapping in the middle.
template <typename Chunk>
void CopyEnds(char* to, const char* from, std::size_t n) {
    Chunk head;
    Chunk tail;
    std::memcpy(&head, from, sizeof(Chunk));
    std::memcpy(&tail, from + n - sizeof(Chunk), sizeof(Chunk));
    std::memcpy(to, &head, sizeof(Chunk));
    std::memcpy(to + n - sizeof(Chunk), &tail, sizeof(Chunk));
}

bool HasByteBelowSpace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t i = 0;
#if defined(__SSE2__)
    // A byte is below the space where its unsigned minimum with 0x1F is itself.
    const __m128i belowSpace = _mm_set1_epi8(0x1F);
    for (; i + 16 <= text.size(); i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(block, belowSpace), block)) != 0) {
            return true;
        }
    }
#endif
    for (; i < text.size(); ++i) {
        if (bytes[i] < 0x20) {
            return true;
        }
    }
    return false;
}

// memcpy for the few bytes of a word, without a call: a call per word cost more than the
// copy itself.
inline void CopyWord(char* to, std::string_view word) {
    const char* from = word.data();
    const std::size_t n = word.size();
    if (n >= 8 && n <= 16) {
        CopyEnds<std::uint64_t>(to, from, n);
    } else if (n >= 4 && n < 8) {
        CopyEnds<std::uint32_t>(to, from, n);
    } else if (n > 0 && n < 4) {
        to[0] = from[0];
        to[n / 2] = from[n / 2];
        to[n - 1] = from[n - 1];
    } else if (n > 16) {
        std::memcpy(to, from, n);
    }
}

// An allocator whose resize leaves the new elements unset, for a list sized for the most it
// can hold and then filled in place: zeroing it first cost what filling it in place saved.
template <typename T>
struct CUnsetAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = CUnsetAllocator<U>;
    };
    CUnsetAllocator() = default;
    template <typename U>
    explicit CUnsetAllocator(const CUnsetAllocator<U>&) noexcept {}
    template <typename U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

inline bool Equal(std::uint64_t a, std::uint64_t b) {
    return a == b;
}
inline bool Equal(const std::array<std::uint32_t, 3>& a, const std::array<std::uint32_t, 3>& b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Counts keys in order of first occurrence: keys()[k] was seen counts()[k] times.
template <typename Key, typename Hash>
class CKeyCounter {
  public:
    // At most `most` keys come: the key and count arrays are reserved for them once (pages
    // never touched take no memory), so they never move while they grow. The slots are made
    // for the first kSample keys, then for the share of distinct ones among them over all
    // `most`, with a quarter to spare: in page text most phrases are distinct, and growing
    // step by step would move a table larger than the cache and hold the old one meanwhile,
    // while a page of one sentence repeated needs a small table.
    explicit CKeyCounter(std::size_t most) : m_most(most) {
        m_slots.assign(SlotsFor(std::min(most, kSample)), kEmpty);
        m_mask = m_slots.size() - 1;
        m_keys.reserve(most);
        m_counts.reserve(most);
    }

    // Inlined by force: GCC left it a call per phrase, which cost more than the step taken
    // most often, adding a new key.
    [[gnu::always_inline]] void Add(const Key& key) {
        if (++m_added == kSample) {
            const std::size_t expected = m_keys.size() * m_most / kSample;
            const std::size_t slots = SlotsFor(std::min(m_most, expected + expected / 4));
            if (slots > m_slots.size()) {
                Rehash(slots);
            }
        }
        if (2 * (m_keys.size() + 1) > m_slots.size()) {
            Rehash(m_slots.size() * 2);
        }
        for (std::size_t i = Hash{}(key)&m_mask;; i = (i + 1) & m_mask) {
            const std::uint32_t slot = m_slots[i];
            if (slot == kEmpty) {
                m_slots[i] = static_cast<std::uint32_t>(m_keys.size());
                m_keys.push_back(key);
                m_counts.push_back(1);
                return;
            }
            if (Equal(m_keys[slot], key)) {
                ++m_counts[slot];
                return;
            }
        }
    }

    // Starts loading the slot where key's search begins. A large page's phrase table
    // outgrows the cache, so a search that waits for its slot waits for memory: callers name
    // the key a few phrases ahead. Inlined by force, since GCC finds a function that only
    // prefetches free of effects and drops every call to it.
    [[gnu::always_inline]] void Prefetch(const Key& key) const {
        __builtin_prefetch(&m_slots[Hash{}(key)&m_mask]);
    }

    const std::vector<Key>& Keys() const { return m_keys; }
    const std::vector<std::int32_t>& Counts() const { return m_counts; }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    static constexpr std::size_t kSample = 1 << 16;

    void Rehash(std::size_t capacity) {
        m_slots.assign(capacity, kEmpty);
        m_mask = capacity - 1;
        for (std::uint32_t k = 0; k < m_keys.size(); ++k) {
            std::size_t i = Hash{}(m_keys[k]) & m_mask;
            while (m_slots[i] != kEmpty) {
                i = (i + 1) & m_mask;
            }
            m_slots[i] = k;
        }
    }

    std::size_t m_most;
    std::size_t m_added = 0;  // keys given to Add
    std::vector<std::uint32_t> m_slots;
    std::size_t m_mask = 0;
    std::vector<Key> m_keys;
    std::vector<std::int32_t> m_counts;
};

using CPair = std::uint64_t;
struct CPairHash {
    std::size_t operator()(CPair key) const { return MixKey(key); }
};
using CTriple = std::array<std::uint32_t, 3>;
// Two multiplications, each folded so that the low bits, which choose the slot, take in the
// high ones: enough for ids, which are small and dense. Two full finalizers in a row put
// twice the multiplications on the counting's critical path.
struct CTripleHash {
    std::size_t operator()(const CTriple& key) const {
        std::uint64_t h = (std::uint64_t{key[0]} << 32 | key[1]) * 0x9E3779B97F4A7C15ULL;
        h = (h ^ (h >> 32) ^ key[2]) * 0xBF58476D1CE4E5B9ULL;
        return h ^ (h >> 32);
    }
};

// Tag phrases of one length as their word ids, with the place in the keyword list of each,
// sorted once all are in. A page can hold tens of thousands of tag phrases (headings, alt
// texts), and its body as many phrases that start with their words: a search through all of
// them for each made such a page quadratic.
template <typename Key>
class CTagKeys {
  public:
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    void Add(const Key& key, std::uint32_t place) { m_entries.push_back({key, place}); }
    void Sort() {
        std::sort(m_entries.begin(), m_entries.end(),
                  [](const CEntry& a, const CEntry& b) { return a.key < b.key; });
    }
    // The place of the tag phrase with this key (the phrases are distinct), or kNone.
    std::uint32_t Find(const Key& key) const {
        const auto at = std::lower_bound(
            m_entries.begin(), m_entries.end(), key,
            [](const CEntry& entry, const Key& wanted) { return entry.key < wanted; });
        return at != m_entries.end() && at->key == key ? at->place : kNone;
    }

  private:
    struct CEntry {
        Key key;
        std::uint32_t place;
    };
    std::vector<CEntry> m_entries;
};

// What the body step makes of a stop list, once per list on each thread (CompiledOnThisThread):
// a harvest gives every page the same list, and comparing it with the last one is then the
// only cost per page.
struct CCompiledStopWords {
    explicit CCompiledStopWords(std::span<const std::string> entries)
        : wholeEntries(entries.size()),
          allMatchable(std::all_of(entries.begin(), entries.end(), IsMatchableStopWord)) {
        for (const std::string& entry : entries) {
            wholeEntries.Intern(entry);
        }
        if (allMatchable) {
            words.emplace(entries);
        }
    }
    // The whole entries, for the tag phrases that equal one.
    CWordTable wholeEntries;
    // Whether the occurrence passes can run every entry, over the words they are given.
    bool allMatchable;
    std::optional<CStopList> words;  // when allMatchable
};

class CBodyPhrases {
  public:
    // The words of the cleaned body text, before its stop word removal. The distinct words
    // are copied out of the text, which goes as soon as it is no longer needed.
    // stopWords: the settings' stop list compiled, or none when it is empty.
    CBodyPhrases(std::string cleaned, const CHarvestSettings& s,
                 const CCompiledStopWords* stopWords)
        : m_table(std::min<std::size_t>(cleaned.size() / 24, kWordsAtFirst) + 16) {
        const CFilterMatcher& filters = CompiledOnThisThread<CFilterMatcher>(s.m_filters);
        const bool wordPasses = stopWords == nullptr || stopWords->allMatchable;
        if (wordPasses && ReadWordsDroppingStopWords(
                              cleaned, s, stopWords ? &*stopWords->words : nullptr, filters)) {
            return;
        }
        // An entry only a plain replace pass can run, or a text without a word of two bytes
        // (whose one word is all of it): the stop words are removed from the text itself.
        m_table = CPaddedWordTable(16);
        m_blocks.clear();
        m_words.clear();
        RemoveStopWords(cleaned, s.m_stopWords);
        ReadWords(cleaned, s, filters);
    }

    // From here on a phrase equal to one of these (distinct) tag phrases keeps its place in
    // the count but is not listed again. Body phrases are distinct among themselves, so this
    // is the whole of the duplicate removal after them, without hashing every phrase.
    void SkipTagPhrases(const StringList& tagPhrases) {
        m_tagFirst.assign(m_table.Size(), 0);
        for (std::uint32_t index = 0; index < tagPhrases.size(); ++index) {
            const std::string& phrase = tagPhrases[index];
            // The one word of a text without longer words may hold spaces: look it up whole.
            const std::uint32_t whole = m_table.Find(phrase);
            if (whole != CPaddedWordTable::kAbsent) {
                m_tagFirst[whole] |= kTagOne;
                m_tagOnes.Add(whole, index);
            }
            std::array<std::uint32_t, 3> ids{};
            std::size_t count = 0;
            std::size_t start = 0;
            for (;;) {
                const std::size_t end = std::min(phrase.find(' ', start), phrase.size());
                const std::uint32_t id =
                    count < 3 ? m_table.Find(std::string_view(phrase).substr(start, end - start))
                              : CPaddedWordTable::kAbsent;
                if (id == CPaddedWordTable::kAbsent) {
                    count = 0;
                    break;
                }
                ids[count++] = id;
                if (end == phrase.size()) {
                    break;
                }
                start = end + 1;
            }
            if (count == 2) {
                m_tagFirst[ids[0]] |= kTagPair;
                m_tagPairs.Add(std::uint64_t{ids[0]} << 32 | ids[1], index);
            } else if (count == 3) {
                m_tagFirst[ids[0]] |= kTagTriple;
                m_tagTriples.Add(ids, index);
            }
        }
        m_tagOnes.Sort();
        m_tagPairs.Sort();
        m_tagTriples.Sort();
    }

    // At most this many phrases are listed by the Appends: every 1-, 2- and 3-word run.
    std::size_t MostPhrases() const { return 3 * m_words.size(); }

    // From here on every Append also gives counts, parallel to the keyword list, the count
    // of each phrase it lists and, at the place of a tag phrase a listed phrase equals, that
    // phrase's count; counts must be as long as the list when this is called.
    void CountInto(std::vector<std::int32_t>& counts) { m_pCounts = &counts; }

    // Each Append lists the group's phrases in the exchange loop's order by falling count,
    // those counted at least minFrequency times, at most room of them, and returns the
    // places they take.
    template <typename Sink>
    std::size_t AppendThreeWord(Sink& keywords, std::size_t maxPhrase, int minFrequency,
                                std::size_t room) {
        if (m_words.size() < 3) {
            return 0;
        }
        CKeyCounter<CTriple, CTripleHash> counter(m_words.size() - 2);
        const bool prefetch = m_words.size() >= kPrefetchFrom;
        for (std::size_t i = 0; i + 2 < m_words.size(); ++i) {
            if (prefetch && i + kPrefetchAhead + 2 < m_words.size()) {
                const std::uint32_t* ahead = &m_words[i + kPrefetchAhead];
                counter.Prefetch(CTriple{ahead[0], ahead[1], ahead[2]});
            }
            const CTriple key{m_words[i], m_words[i + 1], m_words[i + 2]};
            if (Length(key[0]) + Length(key[1]) + Length(key[2]) + 2 <= maxPhrase) {
                counter.Add(key);
            }
        }
        return AppendByFrequency(keywords, counter.Keys(), counter.Counts(), minFrequency, room);
    }

    template <typename Sink>
    std::size_t AppendTwoWord(Sink& keywords, std::size_t maxPhrase, int minFrequency,
                              std::size_t room) {
        if (m_words.size() < 2) {
            return 0;
        }
        std::vector<CPair> keys;
        std::vector<std::int32_t> counts;
        if (HasControlBytes()) {
            CountPairsByBytes(maxPhrase, keys, counts);
        } else {
            CountPairsByWordRanks(maxPhrase, keys, counts);
        }
        return AppendByFrequency(keywords, keys, counts, minFrequency, room);
    }

    template <typename Sink>
    std::size_t AppendOneWord(Sink& keywords, int minFrequency, std::size_t room) {
        std::vector<std::int32_t> occurrences(m_table.Size(), 0);
        for (std::uint32_t id : m_words) {
            ++occurrences[id];
        }
        // The merge of the alphabetically sorted words: distinct words in byte order.
        std::vector<std::uint32_t> ids;
        std::vector<std::int32_t> counts;
        for (std::uint32_t id : ByRank()) {
            if (occurrences[id] > 0) {
                ids.push_back(id);
                counts.push_back(occurrences[id]);
            }
        }
        return AppendByFrequency(keywords, ids, counts, minFrequency, room);
    }

  private:
    static constexpr std::uint8_t kTagOne = 1;
    static constexpr std::uint8_t kTagPair = 2;
    static constexpr std::uint8_t kTagTriple = 4;
    // How many phrases ahead the counters' slots are loaded: enough for the counting of the
    // phrases in between to cover a load from memory.
    static constexpr std::size_t kPrefetchAhead = 16;
    // From this many words on the counters' tables outgrow the faster caches; below it a
    // prefetch only repeats the hashing.
    static constexpr std::size_t kPrefetchFrom = 1 << 14;
    // The word table is made for a distinct word in 24 bytes of text, up to this many: the
    // typical set's pages hold one in 27 bytes (median), and a table made for fewer was
    // grown once or twice on most pages. On a large page, whose words repeat more, it lives
    // beside the stop words' occurrences, and it grows by doubling where needed.
    static constexpr std::size_t kWordsAtFirst = 1 << 15;

    // What the word list keeps of a distinct word.
    enum class EWordUse : std::uint8_t {
        kShort,     // one byte: not a word of the split
        kFiltered,  // a word of the split, too long or holding a filter entry
        kListed,
    };

    static EWordUse UseOf(std::string_view word, std::size_t maxWord,
                          const CFilterMatcher& filters) {
        if (word.size() < 2) {
            return EWordUse::kShort;
        }
        return word.size() <= maxWord && !filters.Matches(word) ? EWordUse::kListed
                                                                : EWordUse::kFiltered;
    }

    // The words of a text without stop words, as the word split gives them; a text without a
    // longer word is one word, however short, so UseOf does not apply here.
    void ReadWords(std::string_view text, const CHarvestSettings& s,
                   const CFilterMatcher& filters) {
        const std::size_t maxWord = Limit(s.iMaxWordLength);
        std::vector<EWordUse> use;  // per distinct word
        std::string wholeText;
        ForEachWord(text, wholeText, [&](std::string_view word) {
            const std::uint32_t id =
                m_table.Intern(word, [this](std::string_view fresh) { return Keep(fresh); });
            if (id == use.size()) {
                use.push_back(word.size() <= maxWord && !filters.Matches(word)
                                  ? EWordUse::kListed
                                  : EWordUse::kFiltered);
            }
            if (use[id] == EWordUse::kListed) {
                m_words.push_back(id);
            }
        });
    }

    // One split of the cleaned text for both the stop word passes and the word list: every
    // word is interned once and looked up among the stop words once per distinct word. The
    // list takes the listed words no entry holds; the passes run over the others alone, and
    // those they leave go back into the list where they stood. So the text is neither
    // rebuilt nor split again. Returns false, with the list unfinished, when no word of two
    // bytes or more is left; the text is released as soon as that cannot happen.
    bool ReadWordsDroppingStopWords(std::string& text, const CHarvestSettings& s,
                                    const CStopList* list, const CFilterMatcher& filters) {
        const std::size_t maxWord = Limit(s.iMaxWordLength);
        // Room for a stop word in every other word of four letters, as in the text passes.
        std::optional<CStopWordPasses> passes;
        std::vector<std::uint32_t> pageIdOfEntryWord;
        if (list != nullptr) {
            passes.emplace(*list, text.size() / 8);
            pageIdOfEntryWord.resize(list->WordCount());
        }
        std::vector<EWordUse> use;  // per distinct word
        // Per distinct word, what its occurrences do: kListedWord, kOtherWord, or the id of
        // the entry word it is. One load per occurrence decides both the list and the passes.
        std::vector<std::uint32_t> role;
        // A word of two bytes or more that no entry holds stays for good.
        bool anyWord = false;
        // As many words as the text can hold, so the list never grows: growing moved it and
        // held the old block meanwhile. What is never filled is never touched. Every word is
        // written at the list's end, and the end moves on past a listed one: a branch on
        // whether a word is listed went another way at every stop word.
        m_words.resize(text.size() / 2 + 1);
        std::uint32_t* const listed = m_words.data();
        std::size_t listedCount = 0;
        // Padded while it is read, so that every word is read in whole 8-byte loads. The
        // cleaning passes only shrink the page, so the room is most often there.
        const std::size_t size = text.size();
        text.append(kWordSlack, ' ');
        CWordScanner words(std::string_view(text).substr(0, size));
        std::size_t start = 0;
        std::size_t end = 0;
        std::size_t lastWordEnd = 0;
        while (words.Next(start, end)) {
            const auto gap = static_cast<std::uint32_t>(start - lastWordEnd);
            const std::string_view word = std::string_view(text).substr(start, end - start);
            const std::uint32_t id =
                m_table.InternPadded(word, [this](std::string_view fresh) { return Keep(fresh); });
            if (id == use.size()) {
                use.push_back(UseOf(word, maxWord, filters));
                const std::uint32_t entryWord =
                    list != nullptr ? list->Find(word) : CWordTable::kAbsent;
                if (entryWord != CWordTable::kAbsent) {
                    pageIdOfEntryWord[entryWord] = id;
                    role.push_back(entryWord);
                } else {
                    anyWord = anyWord || use.back() != EWordUse::kShort;
                    role.push_back(use.back() == EWordUse::kListed ? kListedWord : kOtherWord);
                }
            }
            const std::uint32_t wordRole = role[id];
            if (passes) {
                passes->AddWord(static_cast<std::uint32_t>(listedCount),
                                static_cast<std::uint32_t>(word.size()),
                                wordRole == kListedWord ? kOtherWord : wordRole, gap);
            }
            listed[listedCount] = id;
            listedCount += wordRole == kListedWord ? 1 : 0;
            lastWordEnd = end;
        }
        m_words.resize(listedCount);
        text.resize(size);
        if (passes) {
            passes->EndText(static_cast<std::uint32_t>(text.size() - lastWordEnd));
        }
        if (anyWord) {
            std::string().swap(text);
        }
        if (!passes || !passes->Found()) {
            return anyWord;
        }
        passes->Run();
        // The left stop words go back in, the list filled from its end: each stands before
        // the listed word that followed it in the text.
        std::size_t inserted = 0;
        passes->ForEachLeftBackwards([&](std::uint32_t, std::uint32_t entryWord) {
            const EWordUse kept = use[pageIdOfEntryWord[entryWord]];
            anyWord = anyWord || kept != EWordUse::kShort;
            inserted += kept == EWordUse::kListed ? 1 : 0;
        });
        if (!anyWord) {
            return false;
        }
        std::size_t from = m_words.size();
        m_words.resize(m_words.size() + inserted);
        std::size_t to = m_words.size();
        passes->ForEachLeftBackwards([&](std::uint32_t position, std::uint32_t entryWord) {
            const std::uint32_t id = pageIdOfEntryWord[entryWord];
            if (use[id] != EWordUse::kListed) {
                return;
            }
            while (from > position) {
                m_words[--to] = m_words[--from];
            }
            m_words[--to] = id;
        });
        return true;
    }

    // A distinct word's role in the one split, beside the ids of the stop entries' words.
    static constexpr std::uint32_t kListedWord = 0xFFFFFFFEu;
    static constexpr std::uint32_t kOtherWord = CWordTable::kAbsent;

    std::size_t Length(std::uint32_t id) const { return m_table.Word(id).size(); }

    // A copy of word in blocks that never move.
    std::string_view Keep(std::string_view word) {
        if (m_blocks.empty() || m_blocks.back().capacity() - m_blocks.back().size() < word.size()) {
            m_blocks.emplace_back().reserve(std::max<std::size_t>(word.size(), 1 << 16));
        }
        std::string& block = m_blocks.back();
        const std::size_t at = block.size();
        block.append(word);
        return std::string_view(block).substr(at, word.size());
    }

    // Phrases are built once, straight into the list or the lines, at their final size.
    void Append(StringList& keywords, std::initializer_list<std::uint32_t> ids) const {
        const std::size_t size = PhraseSize(ids);
        WritePhrase(keywords.emplace_back(size, ' ').data(), size, ids);
    }
    // Inlined by force, so that each kind of phrase copies its words without a loop: for the
    // lines, where no allocation hides them, the call and the loop cost more than the copy.
    [[gnu::always_inline]] void Append(CKeywordLines& lines,
                                       std::initializer_list<std::uint32_t> ids) const {
        const std::size_t size = PhraseSize(ids);
        WritePhrase(lines.AddUnwritten(size), size, ids);
    }
    [[gnu::always_inline]] std::size_t PhraseSize(std::initializer_list<std::uint32_t> ids) const {
        std::size_t size = ids.size() - 1;
        for (std::uint32_t id : ids) {
            size += Length(id);
        }
        return size;
    }
    // The words at out, a space between each two: size bytes, as PhraseSize gives them.
    [[gnu::always_inline]] void WritePhrase(char* out, std::size_t size,
                                            std::initializer_list<std::uint32_t> ids) const {
        const char* const end = out + size;
        for (std::uint32_t id : ids) {
            const std::string_view word = m_table.Word(id);
            CopyWord(out, word);
            out += word.size();
            if (out != end) {
                *out++ = ' ';
            }
        }
    }
    template <typename Sink>
    void Append(Sink& keywords, const CTriple& key) const {
        Append(keywords, {key[0], key[1], key[2]});
    }
    template <typename Sink>
    void Append(Sink& keywords, CPair key) const {
        Append(keywords, {static_cast<std::uint32_t>(key >> 32), static_cast<std::uint32_t>(key)});
    }
    template <typename Sink>
    void Append(Sink& keywords, std::uint32_t id) const {
        Append(keywords, {id});
    }

    bool IsTagPhrase(const CTriple& key) const {
        return !m_tagFirst.empty() && (m_tagFirst[key[0]] & kTagTriple) != 0 &&
               m_tagTriples.Find(key) != CTagKeys<CTriple>::kNone;
    }
    bool IsTagPhrase(CPair key) const {
        return !m_tagFirst.empty() && (m_tagFirst[key >> 32] & kTagPair) != 0 &&
               m_tagPairs.Find(key) != CTagKeys<CPair>::kNone;
    }
    bool IsTagPhrase(std::uint32_t id) const {
        return !m_tagFirst.empty() && (m_tagFirst[id] & kTagOne) != 0;
    }

    // The place in the keyword list of the tag phrase a key equals (IsTagPhrase is true).
    std::uint32_t TagPhraseIndex(const CTriple& key) const { return m_tagTriples.Find(key); }
    std::uint32_t TagPhraseIndex(CPair key) const { return m_tagPairs.Find(key); }
    std::uint32_t TagPhraseIndex(std::uint32_t id) const { return m_tagOnes.Find(id); }

    template <typename Sink, typename Key>
    std::size_t AppendByFrequency(Sink& keywords, const std::vector<Key>& keys,
                                  const std::vector<std::int32_t>& counts, int minFrequency,
                                  std::size_t room) {
        // Falling counts put the frequent phrases first: the rest are never listed.
        const auto frequent = static_cast<std::size_t>(std::count_if(
            counts.begin(), counts.end(), [&](std::int32_t c) { return c >= minFrequency; }));
        const std::vector<std::size_t> sorted =
            ExchangeSortByFrequency(counts, std::min(room, frequent));
        if constexpr (std::is_same_v<Sink, StringList>) {
            keywords.reserve(keywords.size() + sorted.size());
        }
        if (m_pCounts == nullptr) {
            for (std::size_t k : sorted) {
                if (!IsTagPhrase(keys[k])) {
                    Append(keywords, keys[k]);
                }
            }
            return sorted.size();
        }
        for (std::size_t k : sorted) {
            if (!IsTagPhrase(keys[k])) {
                Append(keywords, keys[k]);
                m_pCounts->push_back(counts[k]);
            } else {
                (*m_pCounts)[TagPhraseIndex(keys[k])] = counts[k];
            }
        }
        return sorted.size();
    }

    // The distinct pairs no longer than maxPhrase, in the byte order of their phrases, with
    // their counts: the merge of the alphabetically sorted phrases. This is for words that
    // may hold bytes below the space, where the phrases are compared as strings.
    void CountPairsByBytes(std::size_t maxPhrase, std::vector<CPair>& sortedKeys,
                           std::vector<std::int32_t>& sortedCounts) const {
        CKeyCounter<CPair, CPairHash> counter(m_words.size() - 1);
        for (std::size_t i = 0; i + 1 < m_words.size(); ++i) {
            if (Length(m_words[i]) + Length(m_words[i + 1]) + 1 <= maxPhrase) {
                counter.Add(std::uint64_t{m_words[i]} << 32 | m_words[i + 1]);
            }
        }
        const std::vector<CPair>& keys = counter.Keys();
        std::vector<std::string> phrases;
        phrases.reserve(keys.size());
        for (CPair key : keys) {
            Append(phrases, key);
        }
        std::vector<std::uint32_t> order(keys.size());
        for (std::uint32_t k = 0; k < order.size(); ++k) {
            order[k] = k;
        }
        std::sort(order.begin(), order.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return phrases[a] < phrases[b]; });
        sortedKeys.resize(order.size());
        sortedCounts.resize(order.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            sortedKeys[k] = keys[order[k]];
            sortedCounts[k] = counter.Counts()[order[k]];
        }
    }

    // The same where no word byte is below the space: "a b" < "c d" exactly when (a, b) <
    // (c, d) in word order. So every occurrence becomes the ranks of its two words as one
    // number, two counting passes over the ranks (second word, then first) sort them, and
    // equal pairs stand together, to be counted in one walk. No table of the pairs is
    // searched: on a large page its searches waited for memory, while these passes read and
    // write in order, but for the counts per rank, which the cache holds.
    void CountPairsByWordRanks(std::size_t maxPhrase, std::vector<CPair>& sortedKeys,
                               std::vector<std::int32_t>& sortedCounts) {
        const std::vector<std::uint32_t>& rank = Ranks();
        const std::vector<std::uint32_t>& byRank = ByRank();
        std::vector<std::uint64_t> pairs;
        pairs.reserve(m_words.size() - 1);
        for (std::size_t i = 0; i + 1 < m_words.size(); ++i) {
            if (Length(m_words[i]) + Length(m_words[i + 1]) + 1 <= maxPhrase) {
                pairs.push_back(std::uint64_t{rank[m_words[i]]} << 32 | rank[m_words[i + 1]]);
            }
        }
        std::vector<std::uint64_t> bySecond(pairs.size());
        std::vector<std::uint32_t> start(rank.size() + 1);
        auto pass = [&start](const std::vector<std::uint64_t>& from, unsigned shift,
                             std::vector<std::uint64_t>& to) {
            std::fill(start.begin(), start.end(), 0);
            for (std::uint64_t pair : from) {
                ++start[static_cast<std::uint32_t>(pair >> shift) + 1];
            }
            for (std::size_t r = 1; r < start.size(); ++r) {
                start[r] += start[r - 1];
            }
            for (std::uint64_t pair : from) {
                to[start[static_cast<std::uint32_t>(pair >> shift)]++] = pair;
            }
        };
        pass(pairs, 0, bySecond);
        pass(bySecond, 32, pairs);
        for (std::size_t k = 0; k < pairs.size();) {
            std::size_t end = k + 1;
            while (end < pairs.size() && pairs[end] == pairs[k]) {
                ++end;
            }
            sortedKeys.push_back(std::uint64_t{byRank[pairs[k] >> 32]} << 32 |
                                 byRank[static_cast<std::uint32_t>(pairs[k])]);
            sortedCounts.push_back(static_cast<std::int32_t>(end - k));
            k = end;
        }
    }

    // The blocks hold exactly the distinct words' bytes, end to end: a few long runs to read
    // sixteen bytes at a time, not a short loop per word.
    bool HasControlBytes() const {
        return std::any_of(m_blocks.begin(), m_blocks.end(),
                           [](const std::string& block) { return HasByteBelowSpace(block); });
    }

    // The distinct words in byte order. They are sorted by their first eight bytes as one
    // number, and by all their bytes only where those are equal: a string comparison for
    // every step of the sort took most of the time of listing a page's every pair.
    const std::vector<std::uint32_t>& ByRank() {
        if (m_byRank.size() != m_table.Size()) {
            const auto& words = m_table.Words();
            struct CKeyed {
                std::uint64_t head;
                std::uint32_t id;
            };
            // Placed by their first byte, then sorted within each first byte: a page's words
            // fall into a few dozen such groups, which takes some five levels off the sort.
            std::array<std::uint32_t, 257> start{};
            for (std::string_view word : words) {
                ++start[FirstByte(word) + 1];
            }
            for (std::size_t b = 1; b < start.size(); ++b) {
                start[b] += start[b - 1];
            }
            std::vector<CKeyed> keyed(words.size());
            std::array<std::uint32_t, 256> next{};
            std::copy(start.begin(), start.end() - 1, next.begin());
            for (std::uint32_t id = 0; id < words.size(); ++id) {
                keyed[next[FirstByte(words[id])]++] = {LeadingBytes(words[id]), id};
            }
            for (std::size_t b = 0; b < 256; ++b) {
                std::sort(keyed.begin() + start[b], keyed.begin() + start[b + 1],
                          [&](const CKeyed& x, const CKeyed& y) {
                              return x.head != y.head ? x.head < y.head : words[x.id] < words[y.id];
                          });
            }
            m_byRank.resize(keyed.size());
            for (std::size_t r = 0; r < keyed.size(); ++r) {
                m_byRank[r] = keyed[r].id;
            }
        }
        return m_byRank;
    }

    // An empty word sorts first, with the words that start with a zero byte.
    static std::size_t FirstByte(std::string_view word) {
        return word.empty() ? 0 : static_cast<unsigned char>(word[0]);
    }

    // The first eight bytes of word (zeros past its end), the first the most significant: one
    // number orders two words as their first eight bytes do, and equal numbers leave it open.
    static std::uint64_t LeadingBytes(std::string_view word) {
        std::uint64_t head = 0;
        if (std::endian::native == std::endian::little && word.size() >= 8) {
            std::memcpy(&head, word.data(), 8);
            return __builtin_bswap64(head);
        }
        const std::size_t n = std::min<std::size_t>(word.size(), 8);
        for (std::size_t k = 0; k < n; ++k) {
            head |= std::uint64_t{static_cast<unsigned char>(word[k])} << (56 - 8 * k);
        }
        return head;
    }

    // Position of every distinct word in byte order.
    const std::vector<std::uint32_t>& Ranks() {
        if (m_rank.size() != m_table.Size()) {
            const std::vector<std::uint32_t>& byRank = ByRank();
            m_rank.resize(byRank.size());
            for (std::uint32_t r = 0; r < byRank.size(); ++r) {
                m_rank[byRank[r]] = r;
            }
        }
        return m_rank;
    }

    std::vector<std::string> m_blocks;  // the distinct words' bytes
    CPaddedWordTable m_table;
    // The kept words in page order, as ids.
    std::vector<std::uint32_t, CUnsetAllocator<std::uint32_t>> m_words;
    std::vector<std::uint32_t> m_byRank;
    std::vector<std::uint32_t> m_rank;
    // Tag phrases a body phrase may equal: per word id, the kinds it starts; then the keys
    // with where in the keyword list each stands (ones: by word id).
    std::vector<std::uint8_t> m_tagFirst;
    CTagKeys<std::uint32_t> m_tagOnes;
    CTagKeys<CPair> m_tagPairs;
    CTagKeys<CTriple> m_tagTriples;
    std::vector<std::int32_t>* m_pCounts = nullptr;
};

// The body phrases after the tag phrases, into keywords or lines, at most room of them.
// tagPhrases: the distinct tag phrases where a body phrase equal to one is to be left out
// (null: none is), read before the first body phrase is added, so that keywords itself may
// hold them; counts (with a list only): as ExtractBodyKeywordsUnique's bodyCounts.
template <typename Sink>
void AppendBodyPhrases(std::string lowered, Sink& keywords, const StringList* tagPhrases,
                       const CHarvestSettings& s, const CCompiledStopWords* stopWords,
                       std::size_t room, std::vector<std::int32_t>* counts) {
    if (room == 0 || !(s.bShouldExtract1WordKeywords || s.bShouldExtract2WordKeywords ||
                       s.bShouldExtract3WordKeywords)) {
        return;
    }
    // The body text lives only while its words are read.
    std::string cleaned = CleanBodyText(std::move(lowered));
    const std::size_t textBytes = cleaned.size();
    CBodyPhrases phrases(std::move(cleaned), s, stopWords);
    const std::size_t maxPhrase = Limit(s.iMaxPhraseLength);
    if (tagPhrases != nullptr && !tagPhrases->empty()) {
        phrases.SkipTagPhrases(*tagPhrases);
    }
    if constexpr (std::is_same_v<Sink, StringList>) {
        if (counts != nullptr) {
            phrases.CountInto(*counts);
        }
        // Reserved once for all groups: growing the list group by group moved every phrase
        // already listed into a new block each time. The part never filled is never touched,
        // so it takes address space only.
        keywords.reserve(keywords.size() + std::min(room, phrases.MostPhrases()));
    } else {
        // The phrases of a whole vocabulary take about twice the text; a shorter list takes
        // no more than room phrases of the longest length. What is never written is never
        // touched, and a longer list grows.
        keywords.Reserve(std::min(room * (maxPhrase + 1), 2 * textBytes + 64));
    }
    if (s.bShouldExtract3WordKeywords) {
        room -= phrases.AppendThreeWord(keywords, maxPhrase, s.iMinKeywordFrequency, room);
    }
    if (s.bShouldExtract2WordKeywords && room > 0) {
        room -= phrases.AppendTwoWord(keywords, maxPhrase, s.iMinKeywordFrequency, room);
    }
    if (s.bShouldExtract1WordKeywords && room > 0) {
        phrases.AppendOneWord(keywords, s.iMinKeywordFrequency, room);
    }
}

const CCompiledStopWords* StopWordsOf(const CHarvestSettings& s) {
    return s.m_stopWords.empty() ? nullptr
                                 : &CompiledOnThisThread<CCompiledStopWords>(s.m_stopWords);
}

// The tag phrases that stay, and the room left after them: stop words go, and with
// removeDuplicates the list is cut at the cap and its duplicates go. The cap cuts from the
// end: a group that would start beyond it cannot change the list. Duplicates count until
// the cap is applied, so room is measured before they go.
std::size_t KeepTagPhrases(StringList& keywords, const CHarvestSettings& s,
                           const CCompiledStopWords* stopWords, bool removeDuplicates) {
    if (stopWords != nullptr && !keywords.empty()) {
        const CWordTable& stop = stopWords->wholeEntries;
        std::erase_if(keywords,
                      [&](const std::string& k) { return stop.Find(k) != CWordTable::kAbsent; });
    }
    const std::size_t cap = Limit(s.iMaxNumberOfHarvestedKeywordsPerPage);
    const std::size_t room = cap > keywords.size() ? cap - keywords.size() : 0;
    if (removeDuplicates) {
        if (keywords.size() > cap) {
            keywords.resize(cap);
        }
        RemoveDuplicates(keywords);
    }
    return room;
}

// counts (with removeDuplicates only): as ExtractBodyKeywordsUnique's bodyCounts.
void ExtractBodyKeywordsFromLowered(std::string lowered, StringList& keywords,
                                    const CHarvestSettings& s, bool removeDuplicates,
                                    std::vector<std::int32_t>* counts = nullptr) {
    const CCompiledStopWords* const stopWords = StopWordsOf(s);
    const std::size_t room = KeepTagPhrases(keywords, s, stopWords, removeDuplicates);
    if (removeDuplicates && counts != nullptr) {
        counts->assign(keywords.size(), 0);
    }
    // The tag phrases are read before the first body phrase joins them.
    AppendBodyPhrases(std::move(lowered), keywords, removeDuplicates ? &keywords : nullptr, s,
                      stopWords, room, removeDuplicates ? counts : nullptr);
    const std::size_t cap = Limit(s.iMaxNumberOfHarvestedKeywordsPerPage);
    if (keywords.size() > cap) {
        keywords.resize(cap);
    }
    if (removeDuplicates && counts != nullptr) {
        counts->resize(keywords.size());
    }
}

}  // namespace

void ExtractBodyKeywords(std::string_view page, StringList& keywords,
                         const CHarvestSettings& settings) {
    ExtractBodyKeywordsFromLowered(LowerCase(page), keywords, settings, false);
}

void ExtractBodyKeywords(CLowerCasedPage page, StringList& keywords,
                         const CHarvestSettings& settings) {
    ExtractBodyKeywordsFromLowered(std::string(page.text), keywords, settings, false);
}

void ExtractBodyKeywordsUnique(std::string&& loweredPage, StringList& keywords,
                               const CHarvestSettings& settings,
                               std::vector<std::int32_t>* bodyCounts) {
    ExtractBodyKeywordsFromLowered(std::move(loweredPage), keywords, settings, true, bodyCounts);
}

void ExtractBodyKeywordLines(std::string&& loweredPage, StringList& tagKeywords,
                             const CHarvestSettings& settings, CKeywordLines& lines) {
    const CCompiledStopWords* const stopWords = StopWordsOf(settings);
    const std::size_t room = KeepTagPhrases(tagKeywords, settings, stopWords, true);
    lines.Clear();
    lines.AddEach(tagKeywords);
    AppendBodyPhrases(std::move(loweredPage), lines, &tagKeywords, settings, stopWords, room,
                      nullptr);
}

StringList BodyWords(std::string_view page, const CHarvestSettings& settings) {
    const std::string text = BodyText(LowerCase(page), settings, true);
    StringList words;
    SplitWords(text, words);
    return words;
}

}  // namespace lze
