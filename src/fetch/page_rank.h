// The PageRank query: a checksummed request to a rank service and the rank read from its answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fetch/fetch_options.h"

namespace lze {

inline constexpr std::string_view kDefaultPageRankHost = "toolbarqueries.google.com";
inline constexpr std::string_view kPageRankLabel = "   Page Rank : ";

// The lookup2 mixing step, in place; all arithmetic wraps at 32 bits.
void Mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c);

// The lookup2 hash of n words with the service's seed.
std::uint32_t CheckHash(const std::int32_t* words, std::size_t n);

// One word per character, the character taken as a signed byte (0x80 gives -128).
std::vector<std::int32_t> PageRankWords(std::string_view text);

// "info:" + the address with "http://" ensured.
std::string PageRankQueryText(std::string_view address);

// The checksum as the service expects it: the hash read as a signed 32-bit number.
std::string PageRankChecksumText(std::string_view queryText);

// The request address for the rank of `address` at the service `host` (which may carry a port).
std::string PageRankRequestUrl(std::string_view address, std::string_view host);

// The rank text of a service answer: the part after the last ':' of the line that starts at
// the first "Rank_" (CR kept; empty when no line feed ends it); "0" when there is no "Rank_".
std::string ParsePageRankResponse(std::string_view response);

// The rank text of the service's answer for the address (as ParsePageRankResponse reads it),
// or nothing when no answer came within the fetch's limits: for a caller that tells a failed
// query from a rank of 0.
std::optional<std::string> QueryPageRank(std::string_view address, std::string_view host,
                                         const CFetchOptions& options = {});

// The rank of the address, alone (bare) or after "   Page Rank : ". A failed or slow query
// gives "0" within the fetch's limits.
std::string GetPageRank(std::string_view address, bool bare, std::string_view host,
                        const CFetchOptions& options = {});

}  // namespace lze
