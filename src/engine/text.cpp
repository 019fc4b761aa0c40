/*
 * Byte-string helpers for Windows-1251 text. One 256-entry lower-casing table, built at compile
 * time, backs both LowerByte and LowerCaseInPlace. With SSE2, LowerCaseInPlace lowers sixteen
 * bytes at a time by adding 0x20, and uses the table for blocks that addition cannot handle.
 * ReplaceAll builds the result in a new string over one left-to-right pass and swaps it in, and
 * RemoveAll is ReplaceAll with an empty replacement.
 */
#include "engine/text.h"

#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lze {

namespace {

// Every byte first maps to itself, so only the capitals changed below differ from the identity.
constexpr std::array<unsigned char, 256> MakeLowerTable() {
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i) {
        table[i] = static_cast<unsigned char>(i);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        table[c] = static_cast<unsigned char>(c + 0x20);
    }
    for (int c = 0xC0; c <= 0xDF; ++c) {
        table[c] = static_cast<unsigned char>(c + 0x20);
    }
    // The capitals of Windows-1251 outside the two runs above.
    constexpr std::pair<int, int> kPairs[] = {
        {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D},
        {0x8E, 0x9E}, {0x8F, 0x9F}, {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4},
        {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3}, {0xBD, 0xBE},
    };
    for (auto [upper, lower] : kPairs) {
        table[upper] = static_cast<unsigned char>(lower);
    }
    return table;
}

constexpr std::array<unsigned char, 256> kLower = MakeLowerTable();

}  // namespace

unsigned char LowerByte(unsigned char c) {
    return kLower[c];
}

void LowerCaseInPlace(std::string& text) {
    char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time where the capitals are 'A' to 'Z' and 0xC0 to 0xDF, whose small
    // letters lie 0x20 above them; a block with a byte from 0x80 to 0xBF, where the other
    // capitals lie, goes through the table. Bytes from 0x80 up are negative as signed.
    const __m128i beforeA = _mm_set1_epi8('A' - 1);
    const __m128i afterZ = _mm_set1_epi8('Z' + 1);
    const __m128i cyrillicA = _mm_set1_epi8(static_cast<char>(0xC0));
    const __m128i beforeCyrillicA = _mm_set1_epi8(static_cast<char>(0xC0 - 1));
    const __m128i afterCyrillicYa = _mm_set1_epi8(static_cast<char>(0xDF + 1));
    const __m128i caseBit = _mm_set1_epi8(0x20);
    // Only whole 16-byte blocks are handled here; the remaining bytes fall through to the table
    // loop below.
    for (; i + 16 <= size; i += 16) {
        __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        // Such a block goes byte by byte through the table, ASCII bytes included, since the table
        // lowers those too.
        if (_mm_movemask_epi8(_mm_cmplt_epi8(block, cyrillicA)) != 0) {
            for (std::size_t k = i; k < i + 16; ++k) {
                data[k] = static_cast<char>(kLower[static_cast<unsigned char>(data[k])]);
            }
            continue;
        }
        // For example, 'Q' (0x51) lies in the first range and gets 0x20 added, becoming 'q', while
        // 'q' or 0xE5 lie in neither range and get 0 added.
        const __m128i upper = _mm_or_si128(
            _mm_and_si128(_mm_cmpgt_epi8(block, beforeA), _mm_cmplt_epi8(block, afterZ)),
            _mm_and_si128(_mm_cmpgt_epi8(block, beforeCyrillicA),
                          _mm_cmplt_epi8(block, afterCyrillicYa)));
        block = _mm_add_epi8(block, _mm_and_si128(upper, caseBit));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(data + i), block);
    }
#endif
    // This covers the tail of fewer than 16 bytes, or the whole text when SSE2 is not enabled at
    // compile time.
    for (; i < size; ++i) {
        data[i] = static_cast<char>(kLower[static_cast<unsigned char>(data[i])]);
    }
}

std::string LowerCase(std::string_view text) {
    std::string out(text);
    LowerCaseInPlace(out);
    return out;
}

// The whole view is searched, so a NUL anywhere cuts it there; a view with no NUL comes back
// unchanged.
std::string_view CutAtNul(std::string_view text) {
    const void* nul = std::memchr(text.data(), 0, text.size());
    if (nul == nullptr) {
        return text;
    }
    return text.substr(0, static_cast<const char*>(nul) - text.data());
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty pattern would be found at every position without the scan moving on, so it changes
    // nothing.
    if (from.empty()) {
        return;
    }
    // When nothing matches, the text is left as it is and no copy is built.
    std::size_t pos = text.find(from);
    if (pos == std::string::npos) {
        return;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (pos != std::string::npos) {
        out.append(text, start, pos - start);
        out.append(to);
        // The next search starts after the whole match, so overlapping occurrences are not both
        // replaced: "aaa" with "aa" replaced by "b" gives "ba".
        start = pos + from.size();
        pos = text.find(from, start);
    }
    out.append(text, start, std::string::npos);
    text.swap(out);
}

void RemoveAll(std::string& text, std::string_view what) {
    ReplaceAll(text, what, {});
}

bool Contains(std::string_view text, std::string_view what) {
    return text.find(what) != std::string_view::npos;
}

}  // namespace lze
