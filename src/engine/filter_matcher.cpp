/*
 * Indexes filter entries once by their first byte pair (single-byte entries by their byte), then
 * tests a text in one pass over its positions. An empty entry makes every test true, and no
 * entries make every test false. At each position, Matches checks the byte alone, then only the
 * entries sharing that byte pair.
 */
#include "engine/filter_matcher.h"

#include <cstring>

namespace lze {

CFilterMatcher::CFilterMatcher(std::span<const std::string> filters) {
    for (const std::string& filter : filters) {
        m_none = false;
        if (filter.empty()) {
            m_matchAll = true;
        } else if (filter.size() == 1) {
            m_singleBytes[static_cast<unsigned char>(filter[0])] = true;
        } else {
            // The 65536-slot table is built only when an entry of two or more bytes appears.
            if (m_pairSlot.empty()) {
                m_pairSlot.assign(65536, 0);
            }
            const unsigned first = static_cast<unsigned char>(filter[0]);
            // For "ab", the key is 0x61 << 8 | 0x62 = 0x6162.
            const unsigned key = first << 8 | static_cast<unsigned char>(filter[1]);
            if (m_pairSlot[key] == 0) {
                m_byPair.emplace_back();
                // Storing index plus one lets 0 mean "no group".
                m_pairSlot[key] = static_cast<std::uint32_t>(m_byPair.size());
            }
            m_byPair[m_pairSlot[key] - 1].push_back(filter);
            m_pairFirsts[first] = true;
        }
    }
}

bool CFilterMatcher::Matches(std::string_view text) const {
    if (m_none) {
        return false;
    }
    if (m_matchAll) {
        return true;
    }
    const std::size_t size = text.size();
    for (std::size_t i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (m_singleBytes[c]) {
            return true;
        }
        // The last byte cannot start a pair, and m_pairFirsts is set only after the table exists.
        if (!m_pairFirsts[c] || i + 1 >= size) {
            continue;
        }
        const std::uint32_t slot = m_pairSlot[c << 8 | static_cast<unsigned char>(text[i + 1])];
        if (slot == 0) {
            continue;
        }
        for (std::string_view filter : m_byPair[slot - 1]) {
            // The length check keeps memcmp inside the text.
            if (size - i >= filter.size() &&
                std::memcmp(text.data() + i, filter.data(), filter.size()) == 0) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace lze
