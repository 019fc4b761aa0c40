// The stop word passes over the words of a text: for each entry in list order, one
// left-to-right pass that replaces " s " by " ". A pass only deletes whole words (and the
// spaces inside the entry) and never creates or splits one, so an entry of one or more words
// can match only at runs of text words equal to its words that are still there. The passes
// run over those occurrences alone, on a linked list of them; the caller splits the text and
// gives every word, so a caller that reads the words anyway (the phrase builder) does not
// split the text twice, and no text need be rebuilt.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text.h"
#include "engine/word_table.h"

namespace lze {

namespace stop_words_detail {

inline constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

// An occurrence's length shares its field with two flags: words of entries the passes run
// are shorter than this.
inline constexpr std::uint32_t kLengthBits = 30;
inline constexpr std::uint32_t kLengthMask = (1u << kLengthBits) - 1;
inline constexpr std::uint32_t kRemoved = 1u << kLengthBits;
inline constexpr std::uint32_t kLastOfMatch = 1u << (kLengthBits + 1);

// One occurrence in the text of a word that some entry holds, 28 bytes: a page of stop words
// has millions. Its position is the caller's (a byte offset, or a place in a word list). Gaps
// count the spaces to the neighbouring word (or the end of the text) as the passes have left
// them; prev and next link adjacent occurrences with no kept-for-good word between them. A
// removed occurrence is linked from none, and keeps as next the next word of its match.
struct COccurrence {
    std::uint32_t position;
    std::uint32_t lengthAndFlags;  // the length, and kRemoved and kLastOfMatch
    std::uint32_t word;            // id in the table of entry words
    std::uint32_t leftGap;
    std::uint32_t rightGap;
    std::uint32_t prev;
    std::uint32_t next;

    std::uint32_t Length() const { return lengthAndFlags & kLengthMask; }
    bool Removed() const { return (lengthAndFlags & kRemoved) != 0; }
    // For byte offsets: the end of the bytes a removed occurrence drops from the first text,
    // its word and what follows it up to the next word of its match, or one space after the
    // last.
    std::size_t DropEnd(const std::vector<COccurrence>& nodes) const {
        return (lengthAndFlags & kLastOfMatch) != 0 ? std::size_t{position} + Length() + 1
                                                    : nodes[next].position;
    }
};
static_assert(sizeof(COccurrence) == 28);

}  // namespace stop_words_detail

// An entry the occurrence passes can run: words separated by runs of spaces, with no space at
// either end, shorter than an occurrence's length field holds. Any other entry (empty, with an
// outer space, or of a gigabyte) is a plain replace pass.
inline bool IsMatchableStopWord(std::string_view stopWord) {
    return !stopWord.empty() && stopWord.front() != ' ' && stopWord.back() != ' ' &&
           stopWord.size() <= stop_words_detail::kLengthMask;
}

// The entries of a run of matchable stop words as word ids (CompiledOnThisThread makes it
// once per list). It views the entries, which must outlive it.
class CStopList {
  public:
    explicit CStopList(std::span<const std::string> stopWords);
    CStopList(const CStopList&) = delete;
    CStopList& operator=(const CStopList&) = delete;

    std::size_t Size() const { return m_entryStart.size() - 1; }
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
    std::array<std::uint64_t, 256> m_lengths{};  // per first byte, the lengths of entry words
    bool m_hasLong = false;
    CWordTable m_words;
    std::vector<std::uint32_t> m_entryStart;  // entry i: words [start[i], start[i + 1])
    std::vector<std::uint32_t> m_entryWords;
    std::vector<std::uint32_t> m_entryGaps;  // spaces before each word (0 before the first)
};

class CStopWordPasses {
  public:
    // expectedOccurrences reserves the occurrence list once: growing it would hold the old
    // and the new block at once. What stays unfilled is never touched.
    CStopWordPasses(const CStopList& list, std::size_t expectedOccurrences) : m_list(list) {
        m_nodes.reserve(expectedOccurrences);
    }

    // Every word of the text in order (runs of bytes other than spaces): its position, its
    // length, its entry word id (list.Find, or kAbsent) and the spaces since the end of the
    // word before it (or the start of the text). Only the words an entry holds are kept, so
    // only their positions count.
    void AddWord(std::uint32_t position, std::uint32_t length, std::uint32_t entryWord,
                 std::uint32_t gap) {
        using namespace stop_words_detail;
        const bool afterNode = m_previousWasNode;
        if (afterNode) {
            m_nodes.back().rightGap = gap;
        }
        m_previousWasNode = entryWord != CWordTable::kAbsent;
        if (!m_previousWasNode) {
            return;
        }
        const auto index = static_cast<std::uint32_t>(m_nodes.size());
        if (afterNode) {
            m_nodes.back().next = index;
        }
        m_nodes.push_back(COccurrence{position, length, entryWord, gap, 0,
                                      afterNode ? index - 1 : kNoNode, kNoNode});
    }
    // The spaces after the last word, up to the end of the text.
    void EndText(std::uint32_t gap) {
        if (m_previousWasNode) {
            m_nodes.back().rightGap = gap;
        }
    }

    bool Found() const { return !m_nodes.empty(); }
    // Runs every entry's pass, in list order.
    void Run();

    // The words an entry holds that the passes left, last first: f(position, entry word).
    template <typename F>
    void ForEachLeftBackwards(F&& f) const {
        for (auto node = m_nodes.rbegin(); node != m_nodes.rend(); ++node) {
            if (!node->Removed()) {
                f(node->position, node->word);
            }
        }
    }

    // For positions that are byte offsets: the text without the removed words, in place
    // (removal only ever drops bytes). A match's span may cover words an earlier pass
    // removed, so the dropped ranges nest; their union goes.
    void Rebuild(std::string& text) const;

  private:
    void IndexByWord();
    std::span<const std::uint32_t> Occurrences(std::uint32_t word) const {
        return {m_byWord.data() + m_byWordStart[word],
                m_byWordStart[word + 1] - m_byWordStart[word]};
    }
    void RunPass(std::size_t entry);
    void Remove(std::uint32_t first, std::uint32_t last);

    const CStopList& m_list;
    bool m_previousWasNode = false;
    std::vector<std::uint32_t> m_byWordStart;
    std::vector<std::uint32_t> m_byWord;
    std::vector<stop_words_detail::COccurrence> m_nodes;
};

}  // namespace lze
