// Filter entries tested against many words at once: "does any entry occur in this text".
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace lze {

// Indexes the entries by their first two bytes (one-byte entries by their byte), so a test
// looks at each position of the text once instead of running one search per entry. It views
// the entries, which must outlive it; its table of pairs is large, so a harvest makes it once
// per list (CompiledOnThisThread), not per page.
class CFilterMatcher {
  public:
    explicit CFilterMatcher(std::span<const std::string> filters);

    bool Empty() const { return m_none; }
    bool Matches(std::string_view text) const;

  private:
    bool m_none = true;       // no entries: nothing matches
    bool m_matchAll = false;  // an empty entry occurs in every text
    std::array<bool, 256> m_singleBytes{};
    std::array<bool, 256> m_pairFirsts{};
    // Entries of two or more bytes, grouped by their first two bytes.
    std::vector<std::vector<std::string_view>> m_byPair;
    std::vector<std::uint32_t> m_pairSlot;  // 65536 entries: index into m_byPair + 1, or 0
};

}  // namespace lze
