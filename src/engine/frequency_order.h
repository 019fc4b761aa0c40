// The order that the exchange sort by falling count leaves a list in, found without the
// quadratic loop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lze {

// Runs "for i, for j > i: if count i < count j, swap i and j" and returns, for the first
// `limit` positions of the sorted list, the index in `counts` of the entry that lands there.
// Only those passes run: pass i fixes position i and later passes never touch it.
std::vector<std::size_t> ExchangeSortByFrequency(std::span<const std::int32_t> counts,
                                                 std::size_t limit);

// The same order found by running the passes on a max tree, in O((k + 1) log n) per pass for a
// pass that moves k entries. ExchangeSortByFrequency takes it for counts whose value classes
// would cost more than that (many distinct values with few entries each).
std::vector<std::size_t> ExchangeSortByFrequencyOnTree(std::span<const std::int32_t> counts,
                                                       std::size_t limit);

}  // namespace lze
