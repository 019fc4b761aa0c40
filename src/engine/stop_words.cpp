// Stop word removal from a body text: runs of entries the occurrence passes can run go
// through them together over the text's words; any other entry is a plain replace pass.
#include "engine/stop_words.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/compiled_lists.h"
#include "engine/stop_word_passes.h"
#include "engine/word_scanner.h"

namespace lze {

using namespace stop_words_detail;

CStopList::CStopList(std::span<const std::string> stopWords) : m_words(stopWords.size()) {
    // Entries as word ids and the spaces before each word, flat: a few arrays, not a few per
    // entry.
    m_entryStart.reserve(stopWords.size() + 1);
    m_entryStart.push_back(0);
    for (const std::string& entry : stopWords) {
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

void CStopWordPasses::Run() {
    if (m_nodes.empty()) {
        return;
    }
    IndexByWord();
    for (std::size_t entry = 0; entry < m_list.Size(); ++entry) {
        // Most entries do not occur in a page at all: every match holds their first word.
        if (!Occurrences(m_list.Words(entry).front()).empty()) {
            RunPass(entry);
        }
    }
}

void CStopWordPasses::RunPass(std::size_t entry) {
    const std::uint32_t* const words = m_list.Words(entry).data();
    const std::uint32_t* const spaces = m_list.Gaps(entry).data();
    const std::size_t count = m_list.Words(entry).size();
    // Every match holds an occurrence of each of its words: walk the rarest one's.
    std::size_t anchor = 0;
    for (std::size_t j = 1; j < count; ++j) {
        if (Occurrences(words[j]).size() < Occurrences(words[anchor]).size()) {
            anchor = j;
        }
    }
    // The scan resumes just after the first space that follows a match; matches are removed
    // as they are found, so a candidate reaching back over one is not a match.
    std::uint32_t resumeAt = kNoNode;
    std::uint32_t resumeSpaces = 0;
    // The last word of the last match: occurrences are numbered in text order.
    std::uint32_t lastMatched = kNoNode;
    for (std::uint32_t k : Occurrences(words[anchor])) {
        if (m_nodes[k].Removed()) {
            continue;
        }
        std::uint32_t first = k;
        bool matched = true;
        for (std::size_t j = anchor; matched && j > 0; --j) {
            const std::uint32_t p = m_nodes[first].prev;
            matched =
                p != kNoNode && m_nodes[p].word == words[j - 1] && m_nodes[p].rightGap == spaces[j];
            first = matched ? p : first;
        }
        std::uint32_t last = k;
        for (std::size_t j = anchor; matched && j + 1 < count; ++j) {
            const std::uint32_t n = m_nodes[last].next;
            matched = n != kNoNode && m_nodes[n].word == words[j + 1] &&
                      m_nodes[last].rightGap == spaces[j + 1];
            last = matched ? n : last;
        }
        if (!matched || (lastMatched != kNoNode && first <= lastMatched)) {
            continue;
        }
        const std::uint32_t leftSpaces = first == resumeAt ? resumeSpaces : m_nodes[first].leftGap;
        if (leftSpaces == 0 || m_nodes[last].rightGap == 0) {
            continue;
        }
        Remove(first, last);
        resumeAt = m_nodes[last].next;
        resumeSpaces = m_nodes[last].rightGap - 1;
        lastMatched = last;
    }
}

void CStopWordPasses::Rebuild(std::string& text) const {
    char* const data = text.data();
    std::size_t write = 0;
    std::size_t from = 0;
    for (const COccurrence& node : m_nodes) {
        if (!node.Removed()) {
            continue;
        }
        if (node.position > from) {
            std::memmove(data + write, data + from, node.position - from);
            write += node.position - from;
        }
        from = std::max(from, node.DropEnd(m_nodes));
    }
    if (from < text.size()) {
        std::memmove(data + write, data + from, text.size() - from);
        write += text.size() - from;
    }
    text.resize(write);
}

// The occurrences of each entry word in text order, as one array bucketed by word.
void CStopWordPasses::IndexByWord() {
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

// " s " becomes " ": the words of the match go with the spaces between them, and the two
// gaps around it join, one space shorter.
void CStopWordPasses::Remove(std::uint32_t first, std::uint32_t last) {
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

namespace {

// A run of entries the occurrence passes can run, over the text as it stands.
void RunOccurrencePasses(std::string& text, std::span<const std::string> run) {
    const CStopList& list = CompiledOnThisThread<CStopList>(run);
    // Room for a stop word in every other word of four letters: a page of little else grows
    // the list no more.
    CStopWordPasses passes(list, text.size() / 8);
    CWordScanner words(text);
    std::size_t start = 0;
    std::size_t end = 0;
    std::size_t lastWordEnd = 0;
    while (words.Next(start, end)) {
        passes.AddWord(static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start),
                       list.Find(std::string_view(text).substr(start, end - start)),
                       static_cast<std::uint32_t>(start - lastWordEnd));
        lastWordEnd = end;
    }
    passes.EndText(static_cast<std::uint32_t>(text.size() - lastWordEnd));
    if (passes.Found()) {
        passes.Run();
        passes.Rebuild(text);
    }
}

}  // namespace

void RemoveStopWords(std::string& text, const StringList& stopWords) {
    std::size_t i = 0;
    while (i < stopWords.size()) {
        if (!IsMatchableStopWord(stopWords[i])) {
            ReplaceAll(text, " " + stopWords[i] + " ", " ");
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < stopWords.size() && IsMatchableStopWord(stopWords[end])) {
            ++end;
        }
        RunOccurrencePasses(text, std::span<const std::string>(stopWords.data() + i, end - i));
        i = end;
    }
}

}  // namespace lze
