// Body text to words, words to counted 1-, 2- and 3-word keywords. Words are interned once
// and phrases are counted as tuples of word ids; a phrase becomes a string only when it makes
// the page's list. The result is exactly that of the literal exchange sorts, merges and
// per-stop-word passes, which the engine tests check against the loops written out.
#include <algorithm>
#include <array>
#include <span>

#include "engine/body_cleaning.h"
#include "engine/file_parser.h"
#include "engine/filter_matcher.h"
#include "engine/find_marker.h"
#include "engine/frequency_order.h"
#include "engine/word_table.h"

namespace lze {

namespace {

std::size_t Limit(int value) {
    return value < 0 ? 0 : static_cast<std::size_t>(value);
}

// The body text up to its stop word removal; the spaces are collapsed only when asked, since
// the word split below skips runs of spaces itself.
std::string BodyText(std::string_view lowered, const CHarvestSettings& settings, bool collapse) {
    std::size_t body = FindMarker(lowered, "<body");
    if (body != std::string_view::npos) {
        std::size_t close = lowered.find('>', body);
        lowered.remove_prefix(close != std::string_view::npos ? close + 1 : body);
    }
    std::string text(lowered);
    CFileParser::RemoveCommentBlocks(text);
    CFileParser::RemoveScriptBlocks(text);
    CFileParser::RemoveOptionBlocks(text);
    CFileParser::RemoveStyleBlocks(text);
    CFileParser::RemoveTags(text);
    RemoveEntitiesAndPunctuation(text);
    CFileParser::RemoveStopWords(text, settings.m_stopWords);
    if (collapse) {
        CFileParser::CollapseSpaces(text);
    }
    return text;
}

// The words SplitWords gives for the text once its spaces are collapsed: the runs of two or
// more bytes between spaces, or else the whole collapsed text as one word, kept in `whole`.
template <typename F>
void ForEachWord(std::string_view text, std::string& whole, F&& f) {
    bool any = false;
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        while (i < size && text[i] == ' ') {
            ++i;
        }
        std::size_t end = i;
        while (end < size && text[end] != ' ') {
            ++end;
        }
        if (end - i >= 2) {
            f(text.substr(i, end - i));
            any = true;
        }
        i = end;
    }
    if (!any) {
        whole.assign(text);
        CFileParser::CollapseSpaces(whole);
        if (!whole.empty()) {
            f(std::string_view(whole));
        }
    }
}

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
    explicit CKeyCounter(std::size_t expected) {
        std::size_t capacity = 16;
        while (capacity < 2 * expected) {
            capacity *= 2;
        }
        m_slots.assign(capacity, kEmpty);
        m_mask = capacity - 1;
    }

    void Add(const Key& key) {
        if (2 * (m_keys.size() + 1) > m_slots.size()) {
            Grow();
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

    const std::vector<Key>& Keys() const { return m_keys; }
    const std::vector<std::int32_t>& Counts() const { return m_counts; }

  private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;

    void Grow() {
        m_slots.assign(m_slots.size() * 2, kEmpty);
        m_mask = m_slots.size() - 1;
        for (std::uint32_t k = 0; k < m_keys.size(); ++k) {
            std::size_t i = Hash{}(m_keys[k]) & m_mask;
            while (m_slots[i] != kEmpty) {
                i = (i + 1) & m_mask;
            }
            m_slots[i] = k;
        }
    }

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
struct CTripleHash {
    std::size_t operator()(const CTriple& key) const {
        return MixKey((std::uint64_t{key[0]} << 32 | key[1]) ^ MixKey(key[2]));
    }
};

class CBodyPhrases {
  public:
    CBodyPhrases(std::string_view text, const CHarvestSettings& s)
        : m_table(text.size() / 64 + 16) {
        const std::size_t maxWord = Limit(s.iMaxWordLength);
        const CFilterMatcher filters(s.m_filters);
        std::vector<std::int8_t> keep;  // per distinct word: 1 kept, 0 filtered, -1 not yet known
        ForEachWord(text, m_wholeText, [&](std::string_view word) {
            const std::uint32_t id = m_table.Intern(word);
            if (id == keep.size()) {
                keep.push_back(word.size() <= maxWord && !filters.Matches(word) ? 1 : 0);
            }
            if (keep[id] != 0) {
                m_words.push_back(id);
            }
        });
    }

    // Appends to keywords the most frequent phrases of n words (at most room of them, each
    // counted at least minFrequency times) and returns how many it appended.
    std::size_t AppendThreeWord(StringList& keywords, std::size_t maxPhrase, int minFrequency,
                                std::size_t room) {
        if (m_words.size() < 3) {
            return 0;
        }
        CKeyCounter<CTriple, CTripleHash> counter(m_words.size() / 2);
        for (std::size_t i = 0; i + 2 < m_words.size(); ++i) {
            const CTriple key{m_words[i], m_words[i + 1], m_words[i + 2]};
            if (Length(key[0]) + Length(key[1]) + Length(key[2]) + 2 <= maxPhrase) {
                counter.Add(key);
            }
        }
        return AppendOrdered(keywords, counter.Keys(), counter.Counts(), minFrequency, room);
    }

    std::size_t AppendTwoWord(StringList& keywords, std::size_t maxPhrase, int minFrequency,
                              std::size_t room) {
        if (m_words.size() < 2) {
            return 0;
        }
        CKeyCounter<CPair, CPairHash> counter(m_words.size() / 2);
        for (std::size_t i = 0; i + 1 < m_words.size(); ++i) {
            if (Length(m_words[i]) + Length(m_words[i + 1]) + 1 <= maxPhrase) {
                counter.Add(std::uint64_t{m_words[i]} << 32 | m_words[i + 1]);
            }
        }
        // The merge of the alphabetically sorted phrases: distinct phrases in byte order.
        const std::vector<CPair>& keys = counter.Keys();
        std::vector<std::uint32_t> order(keys.size());
        for (std::uint32_t k = 0; k < order.size(); ++k) {
            order[k] = k;
        }
        if (!HasControlBytes()) {
            // With no word byte below the space, "a b" < "c d" exactly when (a, b) < (c, d)
            // in word order, so ranks of the words decide.
            const std::vector<std::uint32_t>& rank = Ranks();
            std::vector<std::uint64_t> rankKey(keys.size());
            for (std::size_t k = 0; k < keys.size(); ++k) {
                rankKey[k] = std::uint64_t{rank[keys[k] >> 32]} << 32 | rank[keys[k] & 0xFFFFFFFF];
            }
            std::sort(order.begin(), order.end(),
                      [&](std::uint32_t a, std::uint32_t b) { return rankKey[a] < rankKey[b]; });
        } else {
            StringList phrases(keys.size());
            for (std::size_t k = 0; k < keys.size(); ++k) {
                phrases[k] = Join(keys[k]);
            }
            std::sort(order.begin(), order.end(),
                      [&](std::uint32_t a, std::uint32_t b) { return phrases[a] < phrases[b]; });
        }
        return AppendInOrder(keywords, keys, counter.Counts(), order, minFrequency, room);
    }

    std::size_t AppendOneWord(StringList& keywords, int minFrequency, std::size_t room) {
        std::vector<std::int32_t> occurrences(m_table.Size(), 0);
        for (std::uint32_t id : m_words) {
            ++occurrences[id];
        }
        std::vector<std::uint32_t> ids;
        for (std::uint32_t id = 0; id < occurrences.size(); ++id) {
            if (occurrences[id] > 0) {
                ids.push_back(id);
            }
        }
        const std::vector<std::uint32_t>& rank = Ranks();
        std::sort(ids.begin(), ids.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return rank[a] < rank[b]; });
        std::vector<std::int32_t> counts(ids.size());
        for (std::size_t k = 0; k < ids.size(); ++k) {
            counts[k] = occurrences[ids[k]];
        }
        const std::vector<std::size_t> sorted = ExchangeSortByFrequency(counts, room);
        std::size_t appended = 0;
        for (std::size_t k : sorted) {
            if (counts[k] < minFrequency) {
                break;
            }
            keywords.emplace_back(m_table.Word(ids[k]));
            ++appended;
        }
        return appended;
    }

  private:
    std::size_t Length(std::uint32_t id) const { return m_table.Word(id).size(); }

    std::string Join(const CTriple& key) const {
        std::string phrase(m_table.Word(key[0]));
        phrase.append(" ").append(m_table.Word(key[1])).append(" ").append(m_table.Word(key[2]));
        return phrase;
    }
    std::string Join(CPair key) const {
        std::string phrase(m_table.Word(static_cast<std::uint32_t>(key >> 32)));
        phrase.append(" ").append(m_table.Word(static_cast<std::uint32_t>(key)));
        return phrase;
    }

    template <typename Key>
    std::size_t AppendOrdered(StringList& keywords, const std::vector<Key>& keys,
                              const std::vector<std::int32_t>& counts, int minFrequency,
                              std::size_t room) {
        const std::vector<std::size_t> sorted = ExchangeSortByFrequency(counts, room);
        std::size_t appended = 0;
        for (std::size_t k : sorted) {
            if (counts[k] < minFrequency) {
                break;
            }
            keywords.push_back(Join(keys[k]));
            ++appended;
        }
        return appended;
    }

    template <typename Key>
    std::size_t AppendInOrder(StringList& keywords, const std::vector<Key>& keys,
                              const std::vector<std::int32_t>& counts,
                              const std::vector<std::uint32_t>& order, int minFrequency,
                              std::size_t room) {
        std::vector<std::int32_t> ordered(order.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            ordered[k] = counts[order[k]];
        }
        const std::vector<std::size_t> sorted = ExchangeSortByFrequency(ordered, room);
        std::size_t appended = 0;
        for (std::size_t k : sorted) {
            if (ordered[k] < minFrequency) {
                break;
            }
            keywords.push_back(Join(keys[order[k]]));
            ++appended;
        }
        return appended;
    }

    bool HasControlBytes() const {
        for (std::string_view word : m_table.Words()) {
            for (char c : word) {
                if (static_cast<unsigned char>(c) < 0x20) {
                    return true;
                }
            }
        }
        return false;
    }

    // Position of every distinct word in byte order.
    const std::vector<std::uint32_t>& Ranks() {
        if (m_rank.empty() && m_table.Size() > 0) {
            std::vector<std::uint32_t> ids(m_table.Size());
            for (std::uint32_t id = 0; id < ids.size(); ++id) {
                ids[id] = id;
            }
            const auto& words = m_table.Words();
            std::sort(ids.begin(), ids.end(),
                      [&](std::uint32_t a, std::uint32_t b) { return words[a] < words[b]; });
            m_rank.resize(ids.size());
            for (std::uint32_t r = 0; r < ids.size(); ++r) {
                m_rank[ids[r]] = r;
            }
        }
        return m_rank;
    }

    std::string m_wholeText;  // the one word of a text without longer words
    CWordTable m_table;
    std::vector<std::uint32_t> m_words;  // kept words in page order, as ids
    std::vector<std::uint32_t> m_rank;
};

void ExtractBodyKeywordsFromLowered(std::string_view lowered, StringList& keywords,
                                    const CHarvestSettings& s) {
    const std::string text = BodyText(lowered, s, false);

    // Stop words against the tag phrases collected so far.
    if (!s.m_stopWords.empty() && !keywords.empty()) {
        CWordTable stop(s.m_stopWords.size());
        for (const std::string& word : s.m_stopWords) {
            stop.Intern(word);
        }
        std::erase_if(keywords,
                      [&](const std::string& k) { return stop.Find(k) != CWordTable::kAbsent; });
    }

    // The cap cuts from the end: a group that would start beyond it cannot change the list.
    const std::size_t cap = Limit(s.iMaxNumberOfHarvestedKeywordsPerPage);
    std::size_t room = cap > keywords.size() ? cap - keywords.size() : 0;
    if (room > 0 && (s.bShouldExtract1WordKeywords || s.bShouldExtract2WordKeywords ||
                     s.bShouldExtract3WordKeywords)) {
        CBodyPhrases phrases(text, s);
        const std::size_t maxPhrase = Limit(s.iMaxPhraseLength);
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
    if (keywords.size() > cap) {
        keywords.resize(cap);
    }
}

}  // namespace

void CFileParser::ExtractBodyKeywords(std::string_view page, StringList& keywords,
                                      const CHarvestSettings& settings) {
    ExtractBodyKeywordsFromLowered(LowerCase(page), keywords, settings);
}

void CFileParser::ExtractBodyKeywords(CLowerCasedPage page, StringList& keywords,
                                      const CHarvestSettings& settings) {
    ExtractBodyKeywordsFromLowered(page.text, keywords, settings);
}

StringList CFileParser::BodyWords(std::string_view page, const CHarvestSettings& settings) {
    const std::string text = BodyText(LowerCase(page), settings, true);
    StringList words;
    SplitWords(text, words);
    return words;
}

}  // namespace lze
