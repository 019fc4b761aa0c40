// Which strings become keywords of a page: tag phrases accepted one by one, body words joined
// into 1-, 2- and 3-word phrases, counted, ordered by frequency and cut.
#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/file_parser.h"

namespace lze {

namespace {

bool MatchesAnyFilter(std::string_view text, const StringList& filters) {
    for (const std::string& filter : filters) {
        if (text.find(filter) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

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

void AppendFrequent(StringList& keywords, StringList& phrases, std::vector<std::int32_t>& counts,
                    int minFrequency) {
    CFileParser::SortByFrequency(phrases, counts);
    for (std::size_t i = 0; i < phrases.size(); ++i) {
        if (counts[i] >= minFrequency) {
            keywords.push_back(std::move(phrases[i]));
        }
    }
}

// Counts one kind of phrase: sort, merge with counts of 1, order by frequency, cut.
void AppendCountedPhrases(StringList& keywords, StringList phrases, int minFrequency) {
    CFileParser::SortAlphabetically(phrases);
    std::vector<std::int32_t> counts(phrases.size(), 1);
    CFileParser::MergeDuplicates(phrases, &counts);
    AppendFrequent(keywords, phrases, counts, minFrequency);
}

}  // namespace

void CFileParser::RemoveStopWords(std::string& text, const StringList& stopWords) {
    std::string marker;
    for (const std::string& stopWord : stopWords) {
        marker.assign(" ").append(stopWord).append(" ");
        ReplaceAll(text, marker, " ");
    }
}

void CFileParser::SortAlphabetically(StringList& list) {
    // Equal strings cannot be told apart, so any sort into ascending byte order gives
    // exactly what the exchange sort gives. std::string compares as unsigned bytes.
    std::sort(list.begin(), list.end());
}

void CFileParser::SortByFrequency(StringList& phrases, std::vector<std::int32_t>& counts) {
    const std::size_t n = std::min(phrases.size(), counts.size());
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (counts[i] < counts[j]) {
                std::swap(counts[i], counts[j]);
                std::swap(phrases[i], phrases[j]);
            }
        }
    }
}

void CFileParser::MergeDuplicates(StringList& strings, std::vector<std::int32_t>* counts) {
    // Folding each later duplicate into its first occurrence, adding one per duplicate.
    std::unordered_map<std::string_view, std::size_t> first;
    first.reserve(strings.size());
    StringList kept;
    std::vector<std::int32_t> keptCounts;
    kept.reserve(strings.size());
    std::vector<std::size_t> origin;
    origin.reserve(strings.size());
    for (std::size_t i = 0; i < strings.size(); ++i) {
        auto [it, inserted] = first.emplace(strings[i], origin.size());
        if (inserted) {
            origin.push_back(i);
            if (counts != nullptr) {
                keptCounts.push_back(i < counts->size() ? (*counts)[i] : 0);
            }
        } else if (counts != nullptr) {
            keptCounts[it->second] += 1;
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

void CFileParser::RemoveDuplicates(StringList& list) {
    MergeDuplicates(list, nullptr);
}

void CFileParser::AddTagPhrases(StringList& keywords, const StringList& tagPhrases,
                                const CHarvestSettings& s) {
    const std::size_t maxWord = Limit(s.iMaxWordLength);
    const std::size_t maxPhrase = Limit(s.iMaxPhraseLength);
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
        if (accepted && !MatchesAnyFilter(p, s.m_filters)) {
            keywords.push_back(p);
        }
    }
}

void CFileParser::ExtractBodyKeywords(std::string_view page, StringList& keywords,
                                      const CHarvestSettings& s) {
    StringList words = BodyWords(page, s);

    // Stop words against the tag phrases collected so far.
    if (!s.m_stopWords.empty()) {
        std::unordered_set<std::string_view> stop(s.m_stopWords.begin(), s.m_stopWords.end());
        std::erase_if(keywords, [&](const std::string& k) { return stop.contains(k); });
    }

    // Word filter: the survivors keep their order, so phrases join across removed words.
    const std::size_t maxWord = Limit(s.iMaxWordLength);
    const std::size_t maxPhrase = Limit(s.iMaxPhraseLength);
    std::erase_if(words, [&](const std::string& w) {
        return w.size() > maxWord || MatchesAnyFilter(w, s.m_filters);
    });

    if (s.bShouldExtract3WordKeywords && words.size() >= 3) {
        // Counted in order of first occurrence.
        std::unordered_map<std::string, std::size_t> index;
        StringList phrases;
        std::vector<std::int32_t> counts;
        std::string phrase;
        for (std::size_t i = 0; i + 2 < words.size(); ++i) {
            phrase.assign(words[i])
                .append(" ")
                .append(words[i + 1])
                .append(" ")
                .append(words[i + 2]);
            if (phrase.size() > maxPhrase) {
                continue;
            }
            auto [it, inserted] = index.emplace(phrase, phrases.size());
            if (inserted) {
                phrases.push_back(phrase);
                counts.push_back(1);
            } else {
                counts[it->second] += 1;
            }
        }
        AppendFrequent(keywords, phrases, counts, s.iMinKeywordFrequency);
    }

    if (s.bShouldExtract2WordKeywords && words.size() >= 2) {
        StringList phrases;
        phrases.reserve(words.size());
        std::string phrase;
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            phrase.assign(words[i]).append(" ").append(words[i + 1]);
            if (phrase.size() <= maxPhrase) {
                phrases.push_back(phrase);
            }
        }
        AppendCountedPhrases(keywords, std::move(phrases), s.iMinKeywordFrequency);
    }

    if (s.bShouldExtract1WordKeywords) {
        AppendCountedPhrases(keywords, std::move(words), s.iMinKeywordFrequency);
    }

    // The cap cuts from the end, so the least frequent 1-word keywords go first.
    const std::size_t cap = Limit(s.iMaxNumberOfHarvestedKeywordsPerPage);
    if (keywords.size() > cap) {
        keywords.resize(cap);
    }
}

}  // namespace lze
