// Substring search for the markers of the page scans. Markers start with '<', which pages are
// full of, so stopping at every first byte is slow; this looks for the first and the last byte
// at once, sixteen positions at a time, and compares the rest only there.
#pragma once

#include <cstring>
#include <string_view>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lze {

inline std::size_t FindMarker(std::string_view text, std::string_view marker,
                              std::size_t from = 0) {
    if (marker.size() < 2 || from > text.size()) {
        return text.find(marker, from);
    }
    const char* const data = text.data();
    const std::size_t size = text.size();
    if (size < marker.size()) {
        return std::string_view::npos;
    }
    const std::size_t last = size - marker.size();  // the last position a match can start at
    std::size_t i = from;
#if defined(__SSE2__)
    // The first and the last byte: a marker's first two bytes ("<s") begin many tags, while
    // its first and last ("<" and "t" six bytes on, for "<script") seldom stand so apart.
    const std::size_t lastByte = marker.size() - 1;
    const __m128i first = _mm_set1_epi8(marker[0]);
    const __m128i final = _mm_set1_epi8(marker[lastByte]);
    while (i <= last && size - i >= 16 + lastByte) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + lastByte));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(ends, final))));
        while (mask != 0) {
            const std::size_t at = i + static_cast<unsigned>(__builtin_ctz(mask));
            if (std::memcmp(data + at + 1, marker.data() + 1, lastByte - 1) == 0) {
                return at;
            }
            mask &= mask - 1;
        }
        i += 16;
    }
#endif
    for (; i <= last; ++i) {
        if (data[i] == marker[0] && std::memcmp(data + i, marker.data(), marker.size()) == 0) {
            return i;
        }
    }
    return std::string_view::npos;
}

}  // namespace lze
