// Where on a page its keywords came from: each part the page harvest reads (meta keywords,
// image alts, h1-h5, title, title attributes, body text) asked again on its own, through the
// same extraction and the same phrase rules, so that a keyword is marked for every part that
// gives it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/harvest_settings.h"
#include "engine/text.h"

namespace lze {

enum EKeywordSource : std::uint16_t {
    kSourceMeta = 1u << 0,
    kSourceAlt = 1u << 1,
    kSourceH1 = 1u << 2,
    kSourceH2 = 1u << 3,
    kSourceH3 = 1u << 4,
    kSourceH4 = 1u << 5,
    kSourceH5 = 1u << 6,
    kSourceTitle = 1u << 7,
    kSourceTitleAttribute = 1u << 8,
    kSourceBody = 1u << 9,
};

// The names of the sources set in a mask, in the order above ("meta", "alt", "h1".."h5",
// "title", "title_attribute", "body").
std::vector<std::string_view> KeywordSourceNames(std::uint16_t sources);

// For each keyword (as the page harvest gave them for this page and these settings), the
// mask of the parts of the page that give it; page is the page in Windows-1251. Only the
// parts the settings harvest are read.
std::vector<std::uint16_t> KeywordSources(std::string_view page, const StringList& keywords,
                                          const CHarvestSettings& settings);

}  // namespace lze
