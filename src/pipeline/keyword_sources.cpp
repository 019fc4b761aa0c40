/*
 * Turns a mask of EKeywordSource bits into their names, bit 0 first, so kNames must follow the bit
 * order.
 */
#include "pipeline/keyword_sources.h"

#include <iterator>

namespace lze {

namespace {

constexpr std::string_view kNames[] = {
    "meta", "alt", "h1", "h2", "h3", "h4", "h5", "title", "title_attribute", "body"};

}  // namespace

std::vector<std::string_view> KeywordSourceNames(std::uint16_t sources) {
    std::vector<std::string_view> names;
    // Bits above 9 have no name and are ignored: mask 0b101 gives meta, h1.
    for (std::size_t bit = 0; bit < std::size(kNames); ++bit) {
        if (sources & (1u << bit)) {
            names.push_back(kNames[bit]);
        }
    }
    return names;
}

}  // namespace lze
