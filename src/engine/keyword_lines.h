// A page's keywords as the text of their lines, each keyword followed by '\n': the form in
// which a command line prints them, made without a string per keyword. A page's whole
// vocabulary is hundreds of thousands of phrases, and allocating, filling and freeing a
// string for each cost more than writing their bytes end to end.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace lze {

class CKeywordLines {
  public:
    CKeywordLines() = default;
    // What is moved from is left empty.
    CKeywordLines(CKeywordLines&& other) noexcept { *this = std::move(other); }
    CKeywordLines& operator=(CKeywordLines&& other) noexcept {
        m_text = std::move(other.m_text);
        m_nSize = std::exchange(other.m_nSize, 0);
        m_nCapacity = std::exchange(other.m_nCapacity, 0);
        m_nCount = std::exchange(other.m_nCount, 0);
        return *this;
    }

    void Clear() {
        m_nSize = 0;
        m_nCount = 0;
    }
    void Add(std::string_view keyword);
    void AddEach(std::span<const std::string> keywords) {
        for (const std::string& keyword : keywords) {
            Add(keyword);
        }
    }
    // Room for this many bytes of lines in all, so that they are not moved on the way.
    void Reserve(std::size_t bytes) {
        if (bytes > m_nCapacity) {
            Grow(bytes - m_nSize);
        }
    }
    // Room for one more keyword of `size` bytes: the caller writes them at the pointer, and
    // its line end follows.
    char* AddUnwritten(std::size_t size) {
        const std::size_t at = m_nSize;
        if (m_nCapacity - at < size + 1) {
            Grow(size + 1);
        }
        m_nSize = at + size + 1;
        m_text[m_nSize - 1] = '\n';
        ++m_nCount;
        return m_text.get() + at;
    }

    // Every line, each with its line end.
    std::string_view Text() const { return {m_text.get(), m_nSize}; }
    // The keywords: a keyword may hold line feeds of its own, so the lines do not tell.
    std::size_t Count() const { return m_nCount; }

  private:
    void Grow(std::size_t more);

    // Not zero-filled: every byte up to m_nSize is written.
    std::unique_ptr<char[]> m_text;
    std::size_t m_nSize = 0;
    std::size_t m_nCapacity = 0;
    std::size_t m_nCount = 0;
};

}  // namespace lze
