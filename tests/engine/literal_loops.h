// The counting and cleaning loops written out literally, as slow as they are: the reference the
// fast engine routines must match byte for byte.
#pragma once

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/harvest_settings.h"
#include "engine/html_text.h"
#include "engine/splitting.h"
#include "engine/text.h"

namespace lze::literal {

inline void SortAlphabetically(StringList& list) {
    const std::size_t n = list.size();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (list[i] > list[j]) {
                std::swap(list[i], list[j]);
            }
        }
    }
}

inline void SortByFrequency(StringList& phrases, std::vector<std::int32_t>& counts) {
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

// counts may be null.
inline void MergeDuplicates(StringList& strings, std::vector<std::int32_t>* counts) {
    for (std::size_t i = 0; i < strings.size(); ++i) {
        for (std::size_t j = i + 1; j < strings.size();) {
            if (strings[j] == strings[i]) {
                strings.erase(strings.begin() + static_cast<std::ptrdiff_t>(j));
                if (counts != nullptr && j < counts->size()) {
                    counts->erase(counts->begin() + static_cast<std::ptrdiff_t>(j));
                    (*counts)[i] += 1;
                }
            } else {
                ++j;
            }
        }
    }
}

inline void RemoveDuplicates(StringList& list) {
    MergeDuplicates(list, nullptr);
}

// RemoveDuplicates of a keyword list with its body counts (BodyKeywordsFromWords): each
// phrase at its first place, with the count of the body phrase among its copies (body phrases
// are distinct among themselves, and a tag phrase's count is 0).
inline void RemoveDuplicatesKeepingCounts(StringList& keywords, std::vector<std::int32_t>& counts) {
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        for (std::size_t j = i + 1; j < keywords.size();) {
            if (keywords[j] == keywords[i]) {
                counts[i] = std::max(counts[i], counts[j]);
                keywords.erase(keywords.begin() + static_cast<std::ptrdiff_t>(j));
                counts.erase(counts.begin() + static_cast<std::ptrdiff_t>(j));
            } else {
                ++j;
            }
        }
    }
}

// One left-to-right pass per stop word, each replacing " s " by " ".
inline void RemoveStopWords(std::string& text, const StringList& stopWords) {
    for (const std::string& stopWord : stopWords) {
        const std::string marker = " " + stopWord + " ";
        std::string out;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text.compare(i, marker.size(), marker) == 0) {
                out += ' ';
                i += marker.size();
            } else {
                out += text[i];
                ++i;
            }
        }
        text = out;
    }
}

inline bool MatchesAnyFilter(std::string_view text, const StringList& filters) {
    for (const std::string& filter : filters) {
        for (std::size_t at = 0; at + filter.size() <= text.size(); ++at) {
            if (text.compare(at, filter.size(), filter) == 0) {
                return true;
            }
        }
    }
    return false;
}

// The outside/inside machine of the section removers, byte by byte.
inline std::string RemoveSections(const std::string& text, std::string_view opener,
                                  const std::vector<std::string_view>& closers) {
    std::string out;
    bool inside = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (!inside) {
            if (text.compare(i, opener.size(), opener) == 0) {
                inside = true;
            } else {
                out += text[i];
            }
            ++i;
            continue;
        }
        bool closed = false;
        for (std::string_view closer : closers) {
            if (text.compare(i, closer.size(), closer) == 0) {
                i += closer.size();
                inside = false;
                closed = true;
                break;
            }
        }
        if (!closed) {
            ++i;
        }
    }
    return out;
}

// Each of "&nbsp;", "&amp;", "&copy;", "&quote;" to a space, then tags out byte by byte: the
// closer or the 1001st byte after the opener ends a tag.
inline std::string RemoveTags(std::string text) {
    for (std::string_view entity : {"&nbsp;", "&amp;", "&copy;", "&quote;"}) {
        std::string out;
        std::size_t i = 0;
        while (i < text.size()) {
            if (text.compare(i, entity.size(), entity) == 0) {
                out += ' ';
                i += entity.size();
            } else {
                out += text[i++];
            }
        }
        text = out;
    }
    std::string out;
    bool inside = false;
    std::size_t insideBytes = 0;
    for (char c : text) {
        if (!inside) {
            if (c == '<') {
                inside = true;
                insideBytes = 0;
            } else {
                out += c;
            }
            continue;
        }
        ++insideBytes;
        if (c == '>' || insideBytes == 1001) {
            inside = false;
        }
    }
    return out;
}

// Counts every 3-word phrase of the words (none longer than maxPhrase), in order of first
// occurrence.
inline std::pair<StringList, std::vector<std::int32_t>> CountThreeWordPhrases(
    const StringList& words, std::size_t maxPhrase) {
    StringList phrases;
    std::vector<std::int32_t> counts;
    for (std::size_t i = 0; i + 2 < words.size(); ++i) {
        const std::string phrase = words[i] + " " + words[i + 1] + " " + words[i + 2];
        if (phrase.size() > maxPhrase) {
            continue;
        }
        std::size_t k = 0;
        while (k < phrases.size() && phrases[k] != phrase) {
            ++k;
        }
        if (k == phrases.size()) {
            phrases.push_back(phrase);
            counts.push_back(1);
        } else {
            counts[k] += 1;
        }
    }
    return {phrases, counts};
}

inline std::string RemoveEntities(const std::string& text) {
    std::string out;
    bool inside = false;
    for (char c : text) {
        if (!inside && c == '&') {
            inside = true;
        } else if (inside && c == ';') {
            inside = false;
        } else if (!inside) {
            out += c;
        }
    }
    return out;
}

inline std::string CollapseSpaces(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c != ' ' || out.empty() || out.back() != ' ') {
            out += c;
        }
    }
    if (!out.empty() && out.front() == ' ') {
        out.erase(0, 1);
    }
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    return out;
}

// The body keyword stage after the word list, loop for loop: stop-word tag phrases out, word
// filter, 3-, 2- and 1-word groups, cap. keywordCounts, when given, is made parallel to the
// result: 0 for a tag phrase, the count of a body phrase.
inline void BodyKeywordsFromWords(StringList words, StringList& keywords, const CHarvestSettings& s,
                                  std::vector<std::int32_t>* keywordCounts = nullptr) {
    for (std::size_t k = keywords.size(); k-- > 0;) {
        for (const std::string& stop : s.m_stopWords) {
            if (keywords[k] == stop) {
                keywords.erase(keywords.begin() + static_cast<std::ptrdiff_t>(k));
                break;
            }
        }
    }
    std::vector<std::int32_t> bodyCounts(keywords.size(), 0);
    const auto maxWord = static_cast<std::size_t>(std::max(0, s.iMaxWordLength));
    const auto maxPhrase = static_cast<std::size_t>(std::max(0, s.iMaxPhraseLength));
    for (std::size_t k = words.size(); k-- > 0;) {
        if (words[k].size() > maxWord || MatchesAnyFilter(words[k], s.m_filters)) {
            words.erase(words.begin() + static_cast<std::ptrdiff_t>(k));
        }
    }
    auto appendFrequent = [&](StringList phrases, std::vector<std::int32_t> counts) {
        SortByFrequency(phrases, counts);
        for (std::size_t k = 0; k < phrases.size(); ++k) {
            if (counts[k] >= s.iMinKeywordFrequency) {
                keywords.push_back(phrases[k]);
                bodyCounts.push_back(counts[k]);
            }
        }
    };
    auto appendCounted = [&](StringList phrases) {
        SortAlphabetically(phrases);
        std::vector<std::int32_t> counts(phrases.size(), 1);
        MergeDuplicates(phrases, &counts);
        appendFrequent(phrases, counts);
    };
    if (s.bShouldExtract3WordKeywords && words.size() >= 3) {
        auto [phrases, counts] = CountThreeWordPhrases(words, maxPhrase);
        appendFrequent(phrases, counts);
    }
    if (s.bShouldExtract2WordKeywords && words.size() >= 2) {
        StringList phrases;
        for (std::size_t i = 0; i + 1 < words.size(); ++i) {
            std::string phrase = words[i] + " " + words[i + 1];
            if (phrase.size() <= maxPhrase) {
                phrases.push_back(phrase);
            }
        }
        appendCounted(phrases);
    }
    if (s.bShouldExtract1WordKeywords) {
        appendCounted(words);
    }
    const auto cap = static_cast<std::size_t>(std::max(0, s.iMaxNumberOfHarvestedKeywordsPerPage));
    while (keywords.size() > cap) {
        keywords.pop_back();
        bodyCounts.pop_back();
    }
    if (keywordCounts != nullptr) {
        *keywordCounts = bodyCounts;
    }
}

// The whole body stage from the page on: the cleaning loops, stop words, the word split and
// the stage after it. (Punctuation and the word split are the engine's own: they are single
// passes with nothing to rebuild.)
inline StringList BodyKeywords(const std::string& page, StringList keywords,
                               const CHarvestSettings& s,
                               std::vector<std::int32_t>* keywordCounts = nullptr) {
    std::string text = lze::LowerCase(page);
    std::size_t body = text.find("<body");
    if (body != std::string::npos) {
        std::size_t close = text.find('>', body);
        text.erase(0, close != std::string::npos ? close + 1 : body);
    }
    text = RemoveSections(text, "<!--", {"-->"});
    text = RemoveSections(text, "<script", {"/script>", "/noscript>"});
    text = RemoveSections(text, "<option", {"</option>"});
    text = RemoveSections(text, "<style", {"</style>"});
    text = RemoveTags(text);
    text = RemoveEntities(text);
    lze::PunctuationToSpaces(text);
    RemoveStopWords(text, s.m_stopWords);
    text = CollapseSpaces(text);
    StringList words;
    lze::SplitWords(text, words);
    BodyKeywordsFromWords(words, keywords, s, keywordCounts);
    return keywords;
}

// The body stage as the page harvest runs it: the list after duplicate removal, and in counts
// each keyword's body count.
inline StringList UniqueBodyKeywords(const std::string& page, const StringList& tagPhrases,
                                     const CHarvestSettings& s, std::vector<std::int32_t>& counts) {
    StringList keywords = BodyKeywords(page, tagPhrases, s, &counts);
    RemoveDuplicatesKeepingCounts(keywords, counts);
    return keywords;
}

// UTF-8 to Windows-1251 as one iconv call over the whole text (transliterating under the
// C.UTF-8 locale), one '?' for each byte, or whole character, that iconv refuses.
inline std::string Utf8ToWindows1251ByIconv(std::string_view utf8) {
    locale_t cLocale = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    if (cLocale == static_cast<locale_t>(nullptr)) {
        cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    }
    const locale_t previous = uselocale(cLocale);
    iconv_t cd = iconv_open("CP1251//TRANSLIT", "UTF-8");
    auto skip = [](std::string_view rest) -> std::size_t {
        const auto lead = static_cast<unsigned char>(rest[0]);
        std::size_t n = lead < 0x80                    ? 1
                        : lead >= 0xC2 && lead <= 0xDF ? 2
                        : lead >= 0xE0 && lead <= 0xEF ? 3
                        : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 1;
        if (n == 1 || n > rest.size()) {
            return 1;
        }
        for (std::size_t i = 1; i < n; ++i) {
            if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) {
                return 1;
            }
        }
        return n;
    };
    std::string out(utf8.size() * 4 + 16, '\0');
    char* inPtr = const_cast<char*>(utf8.data());
    std::size_t inLeft = utf8.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != static_cast<std::size_t>(-1)) {
            break;
        }
        const std::size_t drop = std::min(inLeft, skip(std::string_view(inPtr, inLeft)));
        inPtr += drop;
        inLeft -= drop;
        *outPtr++ = '?';
        --outLeft;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(out.size() - outLeft);
    iconv_close(cd);
    uselocale(previous);
    freelocale(cLocale);
    return out;
}

// The charset a page declares, searched in an ASCII-lower-cased copy of the page.
inline std::string DetectPageCharset(std::string_view page) {
    std::string lower(page);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 0x20);
        }
    }
    if (lower.rfind("\xEF\xBB\xBF", 0) == 0 || lower.find("charset=utf-8") != std::string::npos ||
        lower.find("charset=\"utf-8\"") != std::string::npos ||
        lower.find("charset='utf-8'") != std::string::npos) {
        return "utf-8";
    }
    std::size_t pos = lower.find("charset=");
    if (pos == std::string::npos) {
        return {};
    }
    pos += 8;
    if (pos < lower.size() && (lower[pos] == '"' || lower[pos] == '\'')) {
        ++pos;
    }
    std::string name;
    while (pos < lower.size() && name.size() < 40) {
        const char c = lower[pos++];
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
              c == '.' || c == ':')) {
            break;
        }
        name.push_back(c);
    }
    return name;
}

inline std::string LowerCase(std::string_view text) {
    std::string out;
    for (char c : text) {
        out.push_back(static_cast<char>(LowerByte(static_cast<unsigned char>(c))));
    }
    return out;
}

}  // namespace lze::literal
