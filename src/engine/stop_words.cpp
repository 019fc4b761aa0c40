// Stop word removal: for each stop word s in list order, one left-to-right pass that replaces
// " s " by " ". A pass only deletes whole words (and the spaces inside the entry) and never
// creates or splits one, so an entry of one or more words can match only at runs of text words
// equal to its words that are still there. The passes run over those occurrences alone, on a
// linked list of them, and the text is rebuilt once at the end.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <span>

#include "engine/stop_words.h"
#include "engine/word_end.h"
#include "engine/word_table.h"

namespace lze {

namespace {

constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

// An occurrence's length shares its field with two flags: words of entries the passes run
// are shorter than this.
constexpr std::uint32_t kLengthBits = 30;
constexpr std::uint32_t kLengthMask = (1u << kLengthBits) - 1;
constexpr std::uint32_t kRemoved = 1u << kLengthBits;
constexpr std::uint32_t kLastOfMatch = 1u << (kLengthBits + 1);

// An entry the occurrence passes can run: words separated by runs of spaces, with no space at
// either end, shorter than an occurrence's length field holds. Any other entry (empty, with an
// outer space, or of a gigabyte) is a plain replace pass.
bool IsMatchable(std::string_view stopWord) {
    return !stopWord.empty() && stopWord.front() != ' ' && stopWord.back() != ' ' &&
           stopWord.size() <= kLengthMask;
}

// One occurrence in the text of a word that some entry holds, 28 bytes: a page of stop words
// has millions. Gaps count the spaces to the neighbouring word (or the end of the text) as the
// passes have left them; prev and next link adjacent occurrences with no kept-for-good word
// between them. A removed occurrence is linked from none, and keeps as next the next word of
// its match.
struct COccurrence {
    std::uint32_t offset;
    std::uint32_t lengthAndFlags;  // the length, and kRemoved and kLastOfMatch
    std::uint32_t word;            // id in the table of entry words
    std::uint32_t leftGap;
    std::uint32_t rightGap;
    std::uint32_t prev;
    std::uint32_t next;

    std::uint32_t Length() const { return lengthAndFlags & kLengthMask; }
    bool Removed() const { return (lengthAndFlags & kRemoved) != 0; }
    // The end of the bytes a removed occurrence drops from the first text: its word and what
    // follows it up to the next word of its match, or one space after the last.
    std::size_t DropEnd(const std::vector<COccurrence>& nodes) const {
        return (lengthAndFlags & kLastOfMatch) != 0 ? std::size_t{offset} + Length() + 1
                                                    : nodes[next].offset;
    }
};
static_assert(sizeof(COccurrence) == 28);

// The entries of a run of matchable stop words as word ids, compiled once: a harvest asks
// for the same list on every page.
class CStopList {
  public:
    explicit CStopList(std::span<const std::string> stopWords)
        : m_entries(stopWords.begin(), stopWords.end()), m_words(stopWords.size()) {
        // Entries as word ids and the spaces before each word, flat: a few arrays, not a few
        // per entry. The table views the list's own copy of the entries.
        m_entryStart.reserve(m_entries.size() + 1);
        m_entryStart.push_back(0);
        for (const std::string& entry : m_entries) {
            std::size_t start = 0;
            std::uint32_t spaces = 0;
            for (;;) {
                const std::size_t end = std::min(entry.find(' ', start), entry.size());
                const std::string_view word = std::string_view(entry).substr(start, end - start);
                if (word.size() < 64) {
                    m_lengths[static_cast<unsigned char>(word[0])] |= 1ULL << word.size();
                } else {
                    m_hasLong = true;
                }
                m_entryWords.push_back(m_words.Intern(word));
                m_entryGaps.push_back(spaces);
                if (end == entry.size()) {
                    break;
                }
                start = entry.find_first_not_of(' ', end);
                spaces = static_cast<std::uint32_t>(start - end);
            }
            m_entryStart.push_back(static_cast<std::uint32_t>(m_entryWords.size()));
        }
    }
    CStopList(const CStopList&) = delete;
    CStopList& operator=(const CStopList&) = delete;

    bool Holds(std::span<const std::string> stopWords) const {
        return std::equal(m_entries.begin(), m_entries.end(), stopWords.begin(), stopWords.end());
    }

    // The compiled list of the last run asked for on this thread, compiled anew when it
    // differs.
    static const CStopList& Of(std::span<const std::string> stopWords) {
        thread_local std::unique_ptr<CStopList> last;
        if (!last || !last->Holds(stopWords)) {
            last = std::make_unique<CStopList>(stopWords);
        }
        return *last;
    }

    std::size_t Size() const { return m_entries.size(); }
    std::size_t WordCount() const { return m_words.Size(); }
    // The id of an entry word, or kAbsent; the length and first byte rule most words out
    // without a lookup.
    std::uint32_t Find(std::string_view word) const {
        const auto first = static_cast<unsigned char>(word[0]);
        const bool maybe =
            word.size() < 64 ? (m_lengths[first] >> word.size() & 1) != 0 : m_hasLong;
        return maybe ? m_words.Find(word) : CWordTable::kAbsent;
    }
    std::span<const std::uint32_t> Words(std::size_t entry) const {
        return {m_entryWords.data() + m_entryStart[entry],
                m_entryStart[entry + 1] - m_entryStart[entry]};
    }
    std::span<const std::uint32_t> Gaps(std::size_t entry) const {
        return {m_entryGaps.data() + m_entryStart[entry],
                m_entryStart[entry + 1] - m_entryStart[entry]};
    }

  private:
    std::vector<std::string> m_entries;
    std::array<std::uint64_t, 256> m_lengths{};  // per first byte, the lengths of entry words
    bool m_hasLong = false;
    CWordTable m_words;
    std::vector<std::uint32_t> m_entryStart;  // entry i: words [start[i], start[i + 1])
    std::vector<std::uint32_t> m_entryWords;
    std::vector<std::uint32_t> m_entryGaps;  // spaces before each word (0 before the first)
};

class CStopWordPasses {
  public:
    CStopWordPasses(const std::string& text, const CStopList& list) : m_list(list) {
        // Room for a stop word in every other word of four letters: a page of little else
        // grows the list no more, which would hold the old and the new block at once. What
        // stays unfilled is never touched.
        m_nodes.reserve(text.size() / 8);
        Scan(text);
        IndexByWord();
    }

    bool Found() const { return !m_nodes.empty(); }

    void RunPass(std::size_t index) {
        const std::uint32_t* const words = m_list.Words(index).data();
        const std::uint32_t* const spaces = m_list.Gaps(index).data();
        const std::size_t count = m_list.Words(index).size();
        // Every match holds an occurrence of each of its words: walk the rarest one's.
        std::size_t anchor = 0;
        for (std::size_t j = 1; j < count; ++j) {
            if (Occurrences(words[j]).size() < Occurrences(words[anchor]).size()) {
                anchor = j;
            }
        }
        // The scan resumes just after the first space that follows a match; matches are
        // removed as they are found, so a candidate reaching back over one is not a match.
        std::uint32_t resumeAt = kNoNode;
        std::uint32_t resumeSpaces = 0;
        std::uint64_t lastEnd = 0;
        for (std::uint32_t k : Occurrences(words[anchor])) {
            if (m_nodes[k].Removed()) {
                continue;
            }
            std::uint32_t first = k;
            bool matched = true;
            for (std::size_t j = anchor; matched && j > 0; --j) {
                const std::uint32_t p = m_nodes[first].prev;
                matched = p != kNoNode && m_nodes[p].word == words[j - 1] &&
                          m_nodes[p].rightGap == spaces[j];
                first = matched ? p : first;
            }
            std::uint32_t last = k;
            for (std::size_t j = anchor; matched && j + 1 < count; ++j) {
                const std::uint32_t n = m_nodes[last].next;
                matched = n != kNoNode && m_nodes[n].word == words[j + 1] &&
                          m_nodes[last].rightGap == spaces[j + 1];
                last = matched ? n : last;
            }
            if (!matched || m_nodes[first].offset < lastEnd) {
                continue;
            }
            const std::uint32_t leftSpaces =
                first == resumeAt ? resumeSpaces : m_nodes[first].leftGap;
            if (leftSpaces == 0 || m_nodes[last].rightGap == 0) {
                continue;
            }
            Remove(first, last);
            resumeAt = m_nodes[last].next;
            resumeSpaces = m_nodes[last].rightGap - 1;
            lastEnd = std::uint64_t{m_nodes[last].offset} + m_nodes[last].Length();
        }
    }

    // In place: removal only ever drops bytes. A match's span may cover words an earlier pass
    // removed, so the dropped ranges nest; their union goes.
    void Rebuild(std::string& text) const {
        char* const data = text.data();
        std::size_t write = 0;
        std::size_t from = 0;
        for (const COccurrence& node : m_nodes) {
            if (!node.Removed()) {
                continue;
            }
            if (node.offset > from) {
                std::memmove(data + write, data + from, node.offset - from);
                write += node.offset - from;
            }
            from = std::max(from, node.DropEnd(m_nodes));
        }
        if (from < text.size()) {
            std::memmove(data + write, data + from, text.size() - from);
            write += text.size() - from;
        }
        text.resize(write);
    }

  private:
    void Scan(const std::string& text) {
        const std::size_t size = text.size();
        std::size_t pos = 0;
        std::size_t lastWordEnd = 0;  // end of the previous word of any kind
        bool previousWasNode = false;
        for (;;) {
            const std::size_t start = SkipSpaces(text, pos);
            const auto gap = static_cast<std::uint32_t>(start - lastWordEnd);
            if (previousWasNode) {
                m_nodes.back().rightGap = gap;
            }
            if (start == size) {
                break;
            }
            const std::size_t end = FindSpace(text, start + 1);
            const std::size_t length = end - start;
            const std::uint32_t id = m_list.Find(std::string_view(text).substr(start, length));
            if (id != CWordTable::kAbsent) {
                const auto index = static_cast<std::uint32_t>(m_nodes.size());
                if (previousWasNode) {
                    m_nodes.back().next = index;
                }
                m_nodes.push_back(COccurrence{static_cast<std::uint32_t>(start),
                                              static_cast<std::uint32_t>(length), id, gap, 0,
                                              previousWasNode ? index - 1 : kNoNode, kNoNode});
            }
            previousWasNode = id != CWordTable::kAbsent;
            lastWordEnd = end;
            pos = end;
        }
    }

    // The occurrences of each entry word in text order, as one array bucketed by word.
    void IndexByWord() {
        m_byWordStart.assign(m_list.WordCount() + 1, 0);
        for (const COccurrence& node : m_nodes) {
            ++m_byWordStart[node.word + 1];
        }
        for (std::size_t w = 1; w < m_byWordStart.size(); ++w) {
            m_byWordStart[w] += m_byWordStart[w - 1];
        }
        m_byWord.resize(m_nodes.size());
        std::vector<std::uint32_t> next(m_byWordStart.begin(), m_byWordStart.end() - 1);
        for (std::uint32_t k = 0; k < m_nodes.size(); ++k) {
            m_byWord[next[m_nodes[k].word]++] = k;
        }
    }

    std::span<const std::uint32_t> Occurrences(std::uint32_t word) const {
        return {m_byWord.data() + m_byWordStart[word],
                m_byWordStart[word + 1] - m_byWordStart[word]};
    }

    // " s " becomes " ": the words of the match go with the spaces between them, and the two
    // gaps around it join, one space shorter.
    void Remove(std::uint32_t first, std::uint32_t last) {
        for (std::uint32_t k = first;; k = m_nodes[k].next) {
            COccurrence& node = m_nodes[k];
            node.lengthAndFlags |= kRemoved | (k == last ? kLastOfMatch : 0);
            if (k == last) {
                break;
            }
        }
        const std::uint32_t joined = m_nodes[first].leftGap + m_nodes[last].rightGap - 1;
        const std::uint32_t prev = m_nodes[first].prev;
        const std::uint32_t next = m_nodes[last].next;
        if (prev != kNoNode) {
            m_nodes[prev].rightGap = joined;
            m_nodes[prev].next = next;
        }
        if (next != kNoNode) {
            m_nodes[next].leftGap = joined;
            m_nodes[next].prev = prev;
        }
    }

    const CStopList& m_list;
    std::vector<std::uint32_t> m_byWordStart;
    std::vector<std::uint32_t> m_byWord;
    std::vector<COccurrence> m_nodes;
};

}  // namespace

void RemoveStopWords(std::string& text, const StringList& stopWords) {
    // Runs of entries the occurrence passes can run go through them together; any other entry
    // is a plain replace pass over the rebuilt text.
    std::size_t i = 0;
    while (i < stopWords.size()) {
        if (!IsMatchable(stopWords[i])) {
            ReplaceAll(text, " " + stopWords[i] + " ", " ");
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < stopWords.size() && IsMatchable(stopWords[end])) {
            ++end;
        }
        const std::span<const std::string> run(stopWords.data() + i, end - i);
        CStopWordPasses passes(text, CStopList::Of(run));
        if (passes.Found()) {
            for (std::size_t k = 0; k < run.size(); ++k) {
                passes.RunPass(k);
            }
            passes.Rebuild(text);
        }
        i = end;
    }
}

}  // namespace lze
