// The words of a text whose words are separated by spaces.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lze {

// The words of a text in order, for a pass that reads them all: the spaces of 64 bytes at a
// time become one bit mask, and each word's start and end are its next set bits. A pass that
// searched for each word's start and end stopped at both with a branch that mispredicts on
// every length of word and of space run; this is one step per word, and one per 64 bytes.
class CWordScanner {
  public:
    explicit CWordScanner(std::string_view text) : m_text(text) { Load(0); }

    // The next word's [start, end); false after the last.
    bool Next(std::size_t& start, std::size_t& end) {
        while (m_starts == 0) {
            if (m_base + kBlock >= m_text.size()) {
                return false;
            }
            Load(m_base + kBlock);
        }
        start = m_base + static_cast<std::size_t>(__builtin_ctzll(m_starts));
        m_starts &= m_starts - 1;
        // A word's end is the first end flag after its start; it may lie blocks ahead.
        while (m_ends == 0) {
            if (m_base + kBlock >= m_text.size()) {
                end = m_text.size();
                return true;
            }
            Load(m_base + kBlock);
        }
        end = m_base + static_cast<std::size_t>(__builtin_ctzll(m_ends));
        m_ends &= m_ends - 1;
        return true;
    }

  private:
    static constexpr std::size_t kBlock = 64;

    // Flags the 64 bytes from base: a word starts where a byte other than a space follows a
    // space (or the text's start), and ends where a space follows one. Past the end of the
    // text every byte counts as a space.
    void Load(std::size_t base) {
        const std::uint64_t words = WordBytes(base);
        const std::uint64_t before = words << 1 | m_lastWasWord;
        m_starts = words & ~before;
        m_ends = ~words & before;
        m_lastWasWord = words >> 63;
        m_base = base;
    }

    std::uint64_t WordBytes(std::size_t base) const {
        const char* data = m_text.data() + base;
        char padded[kBlock];
        if (m_text.size() - base < kBlock) {
            std::memset(padded, ' ', kBlock);
            if (m_text.size() > base) {
                std::memcpy(padded, data, m_text.size() - base);
            }
            data = padded;
        }
#if defined(__SSE2__)
        const __m128i space = _mm_set1_epi8(' ');
        std::uint64_t spaces = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * k));
            spaces |= std::uint64_t{static_cast<std::uint16_t>(
                          _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, space)))}
                      << (16 * k);
        }
#else
        std::uint64_t spaces = 0;
        for (std::size_t k = 0; k < kBlock; ++k) {
            spaces |= std::uint64_t{data[k] == ' '} << k;
        }
#endif
        return ~spaces;
    }

    std::string_view m_text;
    std::size_t m_base = 0;
    std::uint64_t m_starts = 0;
    std::uint64_t m_ends = 0;
    std::uint64_t m_lastWasWord = 0;
};

}  // namespace lze
