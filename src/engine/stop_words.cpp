// Stop word removal: for each stop word s in list order, one left-to-right pass that replaces
// " s " by " ". A pass only deletes whole words and never creates one, so a stop word without
// spaces can match only at words equal to it that are still there; the passes run over those
// occurrences alone, on a linked list of them, and the text is rebuilt once at the end.
#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "engine/file_parser.h"
#include "engine/word_table.h"

namespace lze {

namespace {

constexpr std::uint32_t kNoNode = 0xFFFFFFFFu;

bool IsSimple(std::string_view stopWord) {
    return !stopWord.empty() && stopWord.find(' ') == std::string_view::npos;
}

// One occurrence in the text of a word that some stop word equals. Gaps count the spaces to
// the neighbouring word (or the end of the text) as the passes have left them; prev and next
// link adjacent occurrences with no kept-for-good word between them.
struct COccurrence {
    std::uint32_t offset;
    std::uint32_t length;
    std::uint32_t leftGap;
    std::uint32_t rightGap;
    std::uint32_t prev;
    std::uint32_t next;
    bool removed;
};

class CStopWordPasses {
  public:
    CStopWordPasses(const std::string& text, std::span<const std::string> stopWords) {
        for (const std::string& word : stopWords) {
            if (word.size() < 64) {
                m_lengths[static_cast<unsigned char>(word[0])] |= 1ULL << word.size();
            } else {
                m_hasLong = true;
            }
            m_words.Intern(word);
        }
        m_byWord.resize(m_words.Size());
        m_nodes.reserve(text.size() / 16);
        Scan(text);
    }

    bool Found() const { return !m_nodes.empty(); }

    void RunPass(std::string_view stopWord) {
        const std::uint32_t id = m_words.Find(stopWord);
        if (id == CWordTable::kAbsent) {
            return;
        }
        // The scan resumes just after the first space that follows a match.
        std::uint32_t resumeAt = kNoNode;
        std::uint32_t resumeSpaces = 0;
        for (std::uint32_t k : m_byWord[id]) {
            COccurrence& node = m_nodes[k];
            if (node.removed) {
                continue;
            }
            const std::uint32_t leftSpaces = k == resumeAt ? resumeSpaces : node.leftGap;
            if (leftSpaces == 0 || node.rightGap == 0) {
                continue;
            }
            Remove(k);
            resumeAt = node.next;
            resumeSpaces = node.rightGap - 1;
        }
    }

    // In place: removal only ever drops bytes.
    void Rebuild(std::string& text) const {
        char* const data = text.data();
        std::size_t write = 0;
        std::size_t from = 0;
        for (const COccurrence& node : m_nodes) {
            if (node.removed) {
                // Every removed word is followed by a space: drop the word and that space.
                std::memmove(data + write, data + from, node.offset - from);
                write += node.offset - from;
                from = node.offset + node.length + 1;
            }
        }
        std::memmove(data + write, data + from, text.size() - from);
        write += text.size() - from;
        text.resize(write);
    }

  private:
    void Scan(const std::string& text) {
        const std::size_t size = text.size();
        std::size_t pos = 0;
        std::size_t lastWordEnd = 0;  // end of the previous word of any kind
        bool previousWasNode = false;
        for (;;) {
            std::size_t start = pos;
            while (start < size && text[start] == ' ') {
                ++start;
            }
            const auto gap = static_cast<std::uint32_t>(start - lastWordEnd);
            if (previousWasNode) {
                m_nodes.back().rightGap = gap;
            }
            if (start == size) {
                break;
            }
            std::size_t end = start + 1;  // words are short: a loop beats a memchr call
            while (end < size && text[end] != ' ') {
                ++end;
            }
            const std::size_t length = end - start;
            const unsigned char first = static_cast<unsigned char>(text[start]);
            const bool maybe = length < 64 ? (m_lengths[first] >> length & 1) != 0 : m_hasLong;
            const std::uint32_t id =
                maybe ? m_words.Find(std::string_view(text).substr(start, length))
                      : CWordTable::kAbsent;
            if (id != CWordTable::kAbsent) {
                const auto index = static_cast<std::uint32_t>(m_nodes.size());
                if (previousWasNode) {
                    m_nodes.back().next = index;
                }
                m_nodes.push_back(COccurrence{
                    static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(length), gap, 0,
                    previousWasNode ? index - 1 : kNoNode, kNoNode, false});
                m_byWord[id].push_back(index);
            }
            previousWasNode = id != CWordTable::kAbsent;
            lastWordEnd = end;
            pos = end;
        }
    }

    // " s " becomes " ": the two gaps around the word join, one space shorter.
    void Remove(std::uint32_t k) {
        COccurrence& node = m_nodes[k];
        node.removed = true;
        const std::uint32_t joined = node.leftGap + node.rightGap - 1;
        if (node.prev != kNoNode) {
            m_nodes[node.prev].rightGap = joined;
            m_nodes[node.prev].next = node.next;
        }
        if (node.next != kNoNode) {
            m_nodes[node.next].leftGap = joined;
            m_nodes[node.next].prev = node.prev;
        }
    }

    std::array<std::uint64_t, 256> m_lengths{};  // per first byte, the lengths of stop words
    bool m_hasLong = false;
    CWordTable m_words;
    std::vector<std::vector<std::uint32_t>> m_byWord;
    std::vector<COccurrence> m_nodes;
};

}  // namespace

void CFileParser::RemoveStopWords(std::string& text, const StringList& stopWords) {
    // Runs of stop words without spaces go through the occurrence passes; any other stop
    // word (empty, or of several words) is a plain replace pass over the rebuilt text.
    std::size_t i = 0;
    while (i < stopWords.size()) {
        if (!IsSimple(stopWords[i])) {
            ReplaceAll(text, " " + stopWords[i] + " ", " ");
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < stopWords.size() && IsSimple(stopWords[end])) {
            ++end;
        }
        const std::span<const std::string> run(stopWords.data() + i, end - i);
        CStopWordPasses passes(text, run);
        if (passes.Found()) {
            for (const std::string& stopWord : run) {
                passes.RunPass(stopWord);
            }
            passes.Rebuild(text);
        }
        i = end;
    }
}

}  // namespace lze
