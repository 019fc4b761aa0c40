#include "engine/keyword_lines.h"

#include <algorithm>
#include <cstring>

namespace lze {

void CKeywordLines::Add(std::string_view keyword) {
    char* to = AddUnwritten(keyword.size());
    if (!keyword.empty()) {
        std::memcpy(to, keyword.data(), keyword.size());
    }
}

void CKeywordLines::Grow(std::size_t more) {
    // Doubling: each byte is moved once on average however long the list grows.
    const std::size_t capacity = std::max({m_nCapacity * 2, m_nSize + more, std::size_t{4096}});
    auto text = std::make_unique_for_overwrite<char[]>(capacity);
    if (m_nSize > 0) {
        std::memcpy(text.get(), m_text.get(), m_nSize);
    }
    m_text = std::move(text);
    m_nCapacity = capacity;
}

}  // namespace lze
