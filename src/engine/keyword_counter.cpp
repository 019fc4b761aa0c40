// Which tag phrases become keywords of a page, and the sorts and merges of keyword lists.
#include <algorithm>
#include <span>
#include <string_view>

#include "engine/compiled_lists.h"
#include "engine/filter_matcher.h"
#include "engine/frequency_order.h"
#include "engine/keyword_counter.h"
#include "engine/word_table.h"

namespace lze {

namespace {

bool WordsFit(std::string_view phrase, std::size_t maxWord) {
    std::size_t start = 0;
    for (;;) {
        std::size_t end = phrase.find(' ', start);
        std::size_t length = (end == std::string_view::npos ? phrase.size() : end) - start;
        if (length > maxWord) {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        start = end + 1;
    }
}

std::size_t Limit(int value) {
    return value < 0 ? 0 : static_cast<std::size_t>(value);
}

}  // namespace

void SortAlphabetically(StringList& list) {
    // Equal strings cannot be told apart, so any sort into ascending byte order gives
    // exactly what the exchange sort gives. std::string compares as unsigned bytes.
    std::sort(list.begin(), list.end());
}

void SortByFrequency(StringList& phrases, std::vector<std::int32_t>& counts) {
    const std::size_t n = std::min(phrases.size(), counts.size());
    const std::vector<std::size_t> order =
        ExchangeSortByFrequency(std::span<const std::int32_t>(counts.data(), n), n);
    StringList sortedPhrases(n);
    std::vector<std::int32_t> sortedCounts(n);
    for (std::size_t k = 0; k < n; ++k) {
        sortedPhrases[k] = std::move(phrases[order[k]]);
        sortedCounts[k] = counts[order[k]];
    }
    std::move(sortedPhrases.begin(), sortedPhrases.end(), phrases.begin());
    std::copy(sortedCounts.begin(), sortedCounts.end(), counts.begin());
}

void MergeDuplicates(StringList& strings, std::vector<std::int32_t>* counts) {
    // Folding each later duplicate into its first occurrence, adding one per duplicate.
    CWordTable first(strings.size());
    StringList kept;
    std::vector<std::int32_t> keptCounts;
    kept.reserve(strings.size());
    std::vector<std::size_t> origin;
    origin.reserve(strings.size());
    for (std::size_t i = 0; i < strings.size(); ++i) {
        // Ids come in order of first occurrence, so a new id is the next kept index.
        const std::uint32_t id = first.Intern(strings[i]);
        if (id == origin.size()) {
            origin.push_back(i);
            if (counts != nullptr) {
                keptCounts.push_back(i < counts->size() ? (*counts)[i] : 0);
            }
        } else if (counts != nullptr) {
            keptCounts[id] += 1;
        }
    }
    for (std::size_t index : origin) {
        kept.push_back(std::move(strings[index]));
    }
    strings.swap(kept);
    if (counts != nullptr) {
        counts->swap(keptCounts);
    }
}

void RemoveDuplicates(StringList& list) {
    MergeDuplicates(list, nullptr);
}

void AddTagPhrases(StringList& keywords, const StringList& tagPhrases, const CHarvestSettings& s) {
    const std::size_t maxWord = Limit(s.iMaxWordLength);
    const std::size_t maxPhrase = Limit(s.iMaxPhraseLength);
    const CFilterMatcher& filters = CompiledOnThisThread<CFilterMatcher>(s.m_filters);
    for (const std::string& p : tagPhrases) {
        const auto spaces = std::count(p.begin(), p.end(), ' ');
        bool accepted = false;
        if (spaces == 0) {
            accepted = s.bShouldExtract1WordKeywords && p.size() <= maxWord;
        } else if (spaces == 1) {
            accepted =
                s.bShouldExtract2WordKeywords && p.size() <= maxPhrase && WordsFit(p, maxWord);
        } else if (spaces == 2) {
            accepted =
                s.bShouldExtract3WordKeywords && p.size() <= maxPhrase && WordsFit(p, maxWord);
        }
        if (accepted && !filters.Matches(p)) {
            keywords.push_back(p);
        }
    }
}

}  // namespace lze
