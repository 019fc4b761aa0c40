// The ends of words and of the runs of spaces between them, in a text whose words are
// separated by spaces.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace lze {

// The position of the first space at or after from, or text.size(). Eight bytes at a time:
// a loop that stops at every byte mispredicts its exit at nearly every word, and page words
// are mostly shorter than eight bytes.
inline std::size_t FindSpace(std::string_view text, std::size_t from) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const char* const data = text.data();
    const std::size_t size = text.size();
    while (from + 8 <= size) {
        std::uint64_t bytes;
        std::memcpy(&bytes, data + from, 8);
        const std::uint64_t spaces = bytes ^ kSpaces;  // a zero byte where a space was
        // The lowest set high bit marks the first zero byte; bits above it may be wrong.
        const std::uint64_t zero = (spaces - kOnes) & ~spaces & kHighs;
        if (zero != 0) {
            return from + static_cast<std::size_t>(__builtin_ctzll(zero)) / 8;
        }
        from += 8;
    }
    while (from < size && data[from] != ' ') {
        ++from;
    }
    return from;
}

// The position of the first byte other than a space at or after from, or text.size(). The
// cleaning passes leave runs of spaces of every length where tags and punctuation were, so a
// byte loop mispredicts its exit here too.
inline std::size_t SkipSpaces(std::string_view text, std::size_t from) {
    constexpr std::uint64_t kSpaces = 0x2020202020202020ULL;
    constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;
    const char* const data = text.data();
    const std::size_t size = text.size();
    // Most runs are one space: those end here without a wide load.
    for (const std::size_t first = from + 2; from < first; ++from) {
        if (from == size || data[from] != ' ') {
            return from;
        }
    }
    while (from + 8 <= size) {
        std::uint64_t bytes;
        std::memcpy(&bytes, data + from, 8);
        const std::uint64_t other = bytes ^ kSpaces;  // non-zero where a byte is no space
        // The high bit of each byte set exactly where its byte is non-zero: no carry crosses
        // a byte, so every flag is exact.
        const std::uint64_t flags = (((other & kLows) + kLows) | other) & ~kLows;
        if (flags != 0) {
            return from + static_cast<std::size_t>(__builtin_ctzll(flags)) / 8;
        }
        from += 8;
    }
    while (from < size && data[from] == ' ') {
        ++from;
    }
    return from;
}

}  // namespace lze
