/*
 * Builds one source mask per keyword by running each page part the settings enable through its
 * extraction again, over a lower-cased copy of the page. Each phrase that is one of the keywords
 * gets that part's bit set. KeywordSourceNames turns a mask back into names by bit position.
 */
#include "web/keyword_sources.h"

#include <unordered_map>

#include "engine/body_keywords.h"
#include "engine/keyword_counter.h"
#include "engine/page_parser.h"

namespace lze {

namespace {

// Entry i names bit 1 << i of EKeywordSource, so this order must follow the enum's.
constexpr std::string_view kNames[] = {
    "meta", "alt", "h1", "h2", "h3", "h4", "h5", "title", "title_attribute", "body"};

}  // namespace

std::vector<std::string_view> KeywordSourceNames(std::uint16_t sources) {
    std::vector<std::string_view> names;
    // Bits past the tenth are ignored. For example, mask 0x204 (bits 2 and 9) gives {"h1",
    // "body"}.
    for (std::size_t bit = 0; bit < std::size(kNames); ++bit) {
        if (sources & (1u << bit)) {
            names.push_back(kNames[bit]);
        }
    }
    return names;
}

std::vector<std::uint16_t> KeywordSources(std::string_view page, const StringList& keywords,
                                          const CHarvestSettings& s) {
    std::vector<std::uint16_t> sources(keywords.size(), 0);
    if (keywords.empty()) {
        return sources;
    }
    // When a keyword appears twice, emplace keeps the first position, so only that entry's mask is
    // ever set.
    std::unordered_map<std::string_view, std::size_t> index;
    index.reserve(keywords.size());
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        index.emplace(keywords[i], i);
    }
    // Phrases that are not among the keywords are dropped. A phrase found twice sets the same bit
    // again, which changes nothing.
    auto mark = [&](const StringList& phrases, std::uint16_t source) {
        for (const std::string& phrase : phrases) {
            auto it = index.find(phrase);
            if (it != index.end()) {
                sources[it->second] |= source;
            }
        }
    };
    const std::string lowered = LowerCase(page);
    const CLowerCasedPage lowerPage{lowered};
    // Each part through the harvest's own phrase rules, as the harvest reads it.
    auto tagPart = [&](auto extract, std::uint16_t source) {
        StringList phrases;
        extract(phrases);
        StringList accepted;
        AddTagPhrases(accepted, phrases, s);
        mark(accepted, source);
    };
    if (s.bShouldExtractKeywordsFromMetaTags) {
        tagPart([&](StringList& out) { ExtractMetaKeywords(lowerPage, out); }, kSourceMeta);
    }
    if (s.bGrabAlt) {
        tagPart([&](StringList& out) { ExtractImageAlts(lowerPage, out); }, kSourceAlt);
    }
    const bool headings[] = {s.bGrabH1, s.bGrabH2, s.bGrabH3, s.bGrabH4, s.bGrabH5};
    static constexpr std::string_view kHeadingTags[] = {"h1", "h2", "h3", "h4", "h5"};
    for (std::size_t i = 0; i < 5; ++i) {
        if (headings[i]) {
            // h1 to h5 take consecutive bits, so shifting kSourceH1 by i gives kSourceH3 when i is
            // 2.
            tagPart([&](StringList& out) { ExtractTagText(lowerPage, out, kHeadingTags[i]); },
                    static_cast<std::uint16_t>(kSourceH1 << i));
        }
    }
    if (s.bGrabTitle) {
        tagPart([&](StringList& out) { ExtractTagText(lowerPage, out, "title"); }, kSourceTitle);
    }
    if (s.bGrabTagTitle) {
        tagPart([&](StringList& out) { ExtractTitleAttributes(lowerPage, out); },
                kSourceTitleAttribute);
    }
    // Body phrases are not passed through AddTagPhrases; ExtractBodyKeywords is given the settings
    // itself.
    if (s.bShouldExtractKeywordsFromHTML) {
        StringList body;
        ExtractBodyKeywords(lowerPage, body, s);
        mark(body, kSourceBody);
    }
    return sources;
}

}  // namespace lze
