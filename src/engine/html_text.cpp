// Markers, prefix tests, the cleaning passes and the text of small HTML fragments: linear scans
// with a few fixed markers.
#include <algorithm>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/char_refs.h"
#include "engine/find_marker.h"
#include "engine/html_text.h"

namespace lze {

namespace {

constexpr char kTagOpen = '<';
constexpr char kTagClose = '>';
constexpr char kEntityOpen = '&';
constexpr std::size_t kMaxTagBytes = 1001;
// The entities the tag removal makes spaces of.
constexpr std::string_view kSpacedEntities[] = {"&nbsp;", "&amp;", "&copy;", "&quote;"};

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool StartsAt(std::string_view text, std::size_t pos, std::string_view marker) {
    return pos <= text.size() && text.size() - pos >= marker.size() &&
           std::memcmp(text.data() + pos, marker.data(), marker.size()) == 0;
}

// The outside/inside machine shared by the section removers: drops every section from an
// opener through the end of its closer; an unclosed section runs to the end. On an opener it
// moves one byte on (not past the whole opener), so "<!-->" closes itself. Works in place:
// the write position never passes the read position, and markers are read ahead of it.
// All closers of one family start with the same byte, which memchr finds.
// Only the text from `from` on is read and changed: the bytes before it stay as they are.
template <std::size_t N>
void RemoveSections(std::string& text, std::string_view opener,
                    const std::string_view (&closers)[N], std::size_t from = 0) {
    const char closeFirst = closers[0][0];
    char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t i = std::min(from, size);
    std::size_t write = i;
    while (i < size) {
        // Outside: copy the run up to the next opener.
        std::size_t at = FindMarker(text, opener, i);
        if (at == std::string_view::npos) {
            at = size;
        }
        // Until the first section the text stays where it is.
        if (write != i) {
            std::memmove(data + write, data + i, at - i);
        }
        write += at - i;
        if (at == size) {
            break;
        }
        // Inside, from the byte after the opener's first: find the end of a closer.
        i = at + 1;
        bool closed = false;
        while (!closed) {
            if constexpr (N == 1) {
                const std::size_t end = FindMarker(text, closers[0], i);
                i = end == std::string_view::npos ? size : end + closers[0].size();
                break;
            }
            const void* candidate = std::memchr(data + i, closeFirst, size - i);
            if (candidate == nullptr) {
                i = size;
                break;
            }
            i = static_cast<const char*>(candidate) - data;
            for (std::string_view closer : closers) {
                if (StartsAt(text, i, closer)) {
                    i += closer.size();
                    closed = true;
                    break;
                }
            }
            if (!closed) {
                ++i;
            }
        }
    }
    text.resize(write);
}

// The first c in [from, to), or to.
std::size_t FindByte(const char* data, std::size_t from, std::size_t to, char c) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(c);
    for (; i + 16 <= to; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, wanted)));
        if (mask != 0) {
            return i + static_cast<unsigned>(__builtin_ctz(mask));
        }
    }
#endif
    for (; i < to && data[i] != c; ++i) {
    }
    return i;
}

// Moves the bytes from i up to the next of either stop byte (or size) down to write, for a
// pass that compacts a text in place (write <= i), and leaves i at that byte. Sixteen bytes at
// a time: a library call or two per stop, where stops come every few dozen bytes, cost more
// than the bytes between them.
void MoveUntil(char* data, std::size_t size, std::size_t& i, std::size_t& write, char stop,
               char otherStop) {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(stop);
    const __m128i otherWanted = _mm_set1_epi8(otherStop);
    while (i + 16 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, wanted), _mm_cmpeq_epi8(block, otherWanted))));
        if (mask == 0) {
            // The whole block is kept. The store may reach into the block's own bytes, which
            // have all been read.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(data + write), block);
            i += 16;
            write += 16;
            continue;
        }
        // The part before the stop is kept. A whole-block store is safe only where it cannot
        // reach the bytes from the stop on, which the caller reads next.
        const auto kept = static_cast<unsigned>(__builtin_ctz(mask));
        if (i - write >= 16) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(data + write), block);
        } else {
            std::memmove(data + write, data + i, kept);
        }
        i += kept;
        write += kept;
        return;
    }
#endif
    for (; i < size && data[i] != stop && data[i] != otherStop; ++i) {
        data[write++] = data[i];
    }
}

// The length of the spaced entity at text[at], or 0.
std::size_t SpacedEntityAt(std::string_view text, std::size_t at) {
    for (std::string_view entity : kSpacedEntities) {
        if (StartsAt(text, at, entity)) {
            return entity.size();
        }
    }
    return 0;
}

// Where the text goes on after the tag opened at open: past its '>', if that lies within
// 1001 bytes of the text with its entities spaced, or else after those bytes.
std::size_t SkipTag(std::string_view text, std::size_t open) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    const std::size_t limit = std::min(size, open + 1 + kMaxTagBytes);
    const std::size_t close = FindByte(data, open + 1, limit, kTagClose);
    if (close < limit) {
        return close + 1;  // an entity only ever shortens the way to it
    }
    if (FindByte(data, open + 1, limit, kEntityOpen) == limit) {
        return limit;  // no entity: the bytes are those of the spaced text
    }
    // Each entity counts as its one space, so the window reaches further.
    std::size_t j = open + 1;
    for (std::size_t counted = 0; j < size && counted < kMaxTagBytes; ++counted) {
        if (data[j] == kTagClose) {
            return j + 1;
        }
        const std::size_t entity = data[j] == kEntityOpen ? SpacedEntityAt(text, j) : 0;
        j += entity > 0 ? entity : 1;
    }
    return j;
}

}  // namespace

std::size_t MatchPrefix(std::string_view text, std::size_t pos, std::string_view marker) {
    if (pos == npos || pos >= text.size()) {
        return npos;
    }
    return StartsAt(text, pos, marker) ? pos + marker.size() : npos;
}

std::size_t SkipComment(std::string_view text, std::size_t pos) {
    if (pos == npos || !StartsAt(text, pos, "<!--")) {
        return npos;
    }
    std::size_t end = text.find("-->", pos + 4);
    return end == std::string_view::npos ? text.size() : end + 3;
}

std::size_t SkipSpaceAndComments(std::string_view text, std::size_t pos) {
    if (pos == npos || pos >= text.size() ||
        (!IsWhite(text[pos]) && !StartsAt(text, pos, "<!--"))) {
        return npos;
    }
    while (pos < text.size()) {
        if (IsWhite(text[pos])) {
            ++pos;
        } else if (StartsAt(text, pos, "<!--")) {
            pos = SkipComment(text, pos);
        } else {
            break;
        }
    }
    return pos;
}

std::size_t CutBefore(std::string_view text, std::size_t pos, std::string_view marker,
                      std::string& out) {
    if (pos == npos || pos > text.size()) {
        return npos;
    }
    std::size_t found = FindMarker(text, marker, pos);
    if (found == std::string_view::npos) {
        return npos;
    }
    out.assign(text.substr(pos, found - pos));
    return found + marker.size();
}

std::size_t Find(std::string_view text, std::size_t pos, std::string_view marker) {
    if (pos == npos || pos > text.size()) {
        return npos;
    }
    return text.find(marker, pos);
}

void TrimSpaces(std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    std::size_t last = text.find_last_not_of(' ');
    text.assign(text, first, last - first + 1);
}

void CollapseSpaces(std::string& text) {
    char* const data = text.data();
    std::size_t write = 0;
    bool lastSpace = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = data[i];
        if (c != ' ' || !lastSpace) {
            data[write++] = c;
        }
        lastSpace = c == ' ';
    }
    std::size_t first = write > 0 && data[0] == ' ' ? 1 : 0;
    if (write > first && data[write - 1] == ' ') {
        --write;
    }
    text.resize(write);
    text.erase(0, first);
}

namespace {

const std::array<bool, 256>& PunctuationTable() {
    static const auto table = [] {
        std::array<bool, 256> t{};
        t[0x09] = t[0x0A] = t[0x0D] = true;
        for (int c = 0x21; c <= 0x2F; ++c)
            t[c] = true;
        for (int c = 0x3A; c <= 0x40; ++c)
            t[c] = true;
        for (int c = 0x5B; c <= 0x5D; ++c)
            t[c] = true;
        t[0x60] = t[0x7C] = t[0x7E] = true;
        return t;
    }();
    return table;
}

}  // namespace

void RemoveEntitiesAndPunctuation(std::string& text) {
    const std::array<bool, 256>& punctuation = PunctuationTable();
    char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t write = 0;
    bool inside = false;
    std::size_t i = 0;
#if defined(__SSE2__)
    // Outside entities, sixteen bytes at a time while a block holds no '&'. The punctuation
    // bytes are all below 0x80, where signed compares order bytes as unsigned ones do.
    auto between = [](__m128i v, char low, char high) {
        return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(low - 1))),
                             _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(high + 1))));
    };
    auto equals = [](__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); };
    const __m128i space = _mm_set1_epi8(' ');
    for (;;) {
        if (inside) {
            const void* semi = std::memchr(data + i, ';', size - i);
            if (semi == nullptr) {
                i = size;
                break;
            }
            i = static_cast<std::size_t>(static_cast<const char*>(semi) - data) + 1;
            inside = false;
        }
        if (i + 16 > size) {
            break;
        }
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        if (_mm_movemask_epi8(equals(block, '&')) != 0) {
            // Up to the '&' byte by byte, then skip the entity.
            const char* amp = static_cast<const char*>(std::memchr(data + i, '&', 16));
            const auto end = static_cast<std::size_t>(amp - data);
            for (; i < end; ++i) {
                data[write++] = punctuation[static_cast<unsigned char>(data[i])] ? ' ' : data[i];
            }
            ++i;
            inside = true;
            continue;
        }
        __m128i marked = _mm_or_si128(equals(block, '\t'), equals(block, '\n'));
        marked = _mm_or_si128(marked, equals(block, '\r'));
        marked = _mm_or_si128(marked, between(block, 0x21, 0x2F));
        marked = _mm_or_si128(marked, between(block, 0x3A, 0x40));
        marked = _mm_or_si128(marked, between(block, 0x5B, 0x5D));
        marked = _mm_or_si128(marked, equals(block, 0x60));
        marked = _mm_or_si128(marked, equals(block, 0x7C));
        marked = _mm_or_si128(marked, equals(block, 0x7E));
        const __m128i cleaned =
            _mm_or_si128(_mm_and_si128(marked, space), _mm_andnot_si128(marked, block));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(data + write), cleaned);
        write += 16;
        i += 16;
    }
#endif
    for (; i < size; ++i) {
        const char c = data[i];
        if (inside) {
            inside = c != ';';
        } else if (c == '&') {
            inside = true;
        } else {
            data[write++] = punctuation[static_cast<unsigned char>(c)] ? ' ' : c;
        }
    }
    text.resize(write);
}

void PunctuationToSpaces(std::string& text) {
    const std::array<bool, 256>& table = PunctuationTable();
    for (char& c : text) {
        if (table[static_cast<unsigned char>(c)]) {
            c = ' ';
        }
    }
}

void RemoveEntities(std::string& text) {
    char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t write = 0;
    std::size_t i = 0;
    while (i < size) {
        const void* amp = std::memchr(data + i, '&', size - i);
        const std::size_t at = amp ? static_cast<const char*>(amp) - data : size;
        if (write != i) {
            std::memmove(data + write, data + i, at - i);
        }
        write += at - i;
        if (at == size) {
            break;
        }
        const void* semi = std::memchr(data + at + 1, ';', size - at - 1);
        if (semi == nullptr) {
            break;
        }
        i = static_cast<const char*>(semi) - data + 1;
    }
    text.resize(write);
}

namespace {

// The four entities become spaces, then every tag goes: from a '<' through the next '>', or
// through the 1001st byte after it. One pass does both: no two entities can overlap (each
// runs from an '&' to the first ';' after it) and none holds a '<' or a '>', so only a tag's
// 1001 bytes need the entities counted as spaces (SkipTag).
// This is RemoveTags over the text from `from` on, the bytes before it dropped.
void RemoveTagsAfter(std::string& text, std::size_t from) {
    char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t write = 0;
    std::size_t i = std::min(from, size);
    for (;;) {
        MoveUntil(data, size, i, write, kTagOpen, kEntityOpen);
        if (i == size) {
            break;
        }
        if (data[i] == kEntityOpen) {
            const std::size_t entity = SpacedEntityAt(text, i);
            data[write++] = entity > 0 ? ' ' : kEntityOpen;
            i += entity > 0 ? entity : 1;
            continue;
        }
        i = SkipTag(text, i);
    }
    text.resize(write);
}

constexpr std::string_view kCommentClosers[] = {"-->"};
constexpr std::string_view kScriptClosers[] = {"/script>", "/noscript>"};
constexpr std::string_view kOptionClosers[] = {"</option>"};
constexpr std::string_view kStyleClosers[] = {"</style>"};

}  // namespace

void RemoveTags(std::string& text) {
    RemoveTagsAfter(text, 0);
}

void RemoveCommentBlocks(std::string& text) {
    RemoveSections(text, "<!--", kCommentClosers);
}

void RemoveScriptBlocks(std::string& text) {
    RemoveSections(text, "<script", kScriptClosers);
}

void RemoveOptionBlocks(std::string& text) {
    RemoveSections(text, "<option", kOptionClosers);
}

void RemoveStyleBlocks(std::string& text) {
    RemoveSections(text, "<style", kStyleClosers);
}

void RemoveMarkupAfter(std::string& text, std::size_t from) {
    from = std::min(from, text.size());
    RemoveSections(text, "<!--", kCommentClosers, from);
    RemoveSections(text, "<script", kScriptClosers, from);
    RemoveSections(text, "<option", kOptionClosers, from);
    RemoveSections(text, "<style", kStyleClosers, from);
    RemoveTagsAfter(text, from);
}

std::string HtmlFragmentToText(std::string_view fragment) {
    std::string out;
    out.reserve(fragment.size());
    std::string character;
    std::size_t i = 0;
    while (i < fragment.size()) {
        const char c = fragment[i];
        if (c == '\t' || c == '\n' || c == '\r') {
            ++i;
        } else if (c == '&') {
            character.clear();
            const std::size_t next =
                DecodeCharacterReference(fragment, i, character, ERefNames::Html);
            if (next == npos) {
                out.push_back(c);
                ++i;
                continue;
            }
            // The character as the fragment's own letters are: lower-case, and a control
            // character is white space.
            LowerCaseInPlace(character);
            for (char& byte : character) {
                if (static_cast<unsigned char>(byte) < 0x20) {
                    byte = ' ';
                }
            }
            out += character;
            i = next;
        } else if (c == '<') {
            std::size_t close = fragment.find('>', i + 1);
            i = close == std::string_view::npos ? fragment.size() : close + 1;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

std::string NormalizeFragment(std::string_view fragment) {
    std::string text = LowerCase(fragment);
    ReplaceAll(text, "&nbsp;", " ");
    ReplaceAll(text, "&amp;", "&");
    // Line ends and tabs become spaces and ';' a comma, but not the ';' that ends a character
    // reference ("what&#39;s new", "tips &ndash; tricks"): the reference is decoded once the
    // fragment's tags are gone, so that a decoded '<' starts no tag.
    std::string scratch;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char& c = text[i];
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
        } else if (c == ';') {
            c = ',';
        } else if (c == '&') {
            scratch.clear();
            const std::size_t end = DecodeCharacterReference(text, i, scratch, ERefNames::Html);
            if (end != npos) {
                i = end - 1;
            }
        }
    }
    ReplaceAll(text, "  ", " ");
    text = HtmlFragmentToText(text);
    TrimSpaces(text);
    if (text.size() > 50) {
        text.clear();
    }
    return text;
}

std::string FormatCount(std::int64_t n) {
    return std::to_string(n);
}

}  // namespace lze
