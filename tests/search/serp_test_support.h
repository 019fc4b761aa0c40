// Shared by the result-page tests: fixture reading and a readable summary of a parse.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_engines.h"
#include "search/search_records.h"

namespace lze::test {

// Names parameterised rows after their `name` member.
struct CRowName {
    template <typename Info>
    std::string operator()(const Info& row) const {
        return row.param.name;
    }
};

using ResultParser = void (*)(std::string, std::int32_t, CResultSlots&);

// A file of tests/data/serp as its bytes.
std::string ReadSerpFile(std::string_view name);

// A fixture page written in UTF-8, as the page harvest hands it to the parsers: Windows-1251.
std::string AsParsed(std::string_view utf8Page);

// Slot 1 of the maps, addresses and texts back in UTF-8.
struct CParseSummary {
    std::int64_t total = -1;
    std::vector<std::string> topAds;   // visible addresses
    std::vector<std::string> sideAds;  // visible addresses
    std::vector<std::string> organic;  // m_strUrl
    bool operator==(const CParseSummary&) const = default;
};
std::ostream& operator<<(std::ostream& out, const CParseSummary& summary);

CParseSummary Summarise(const CResultSlots& slots);

// Parses AsParsed(utf8Page) into fresh slots and summarises them.
CParseSummary ParseAndSummarise(ResultParser parser, std::string_view utf8Page);

// "title|description|visible|absolute" of every ad in slot 1 of `map`, in UTF-8.
std::vector<std::string> AdRecords(const CSlotMap<CAdvertisements>& map);

}  // namespace lze::test
