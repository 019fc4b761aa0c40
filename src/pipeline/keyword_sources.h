// Where on a page its keywords came from: the parts the page harvest reads (meta keywords,
// image alts, h1-h5, title, title attributes, body text), as bits of a mask per keyword.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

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

}  // namespace lze
