// Markers, prefix tests and the cleaning passes: linear scans with a few fixed markers.
#include <algorithm>
#include <array>
#include <cstring>

#include "engine/file_parser.h"

namespace lze {

namespace {

constexpr char kTagOpen = '<';
constexpr char kTagClose = '>';
constexpr std::size_t kMaxTagBytes = 1001;

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool StartsAt(std::string_view text, std::size_t pos, std::string_view marker) {
    return pos <= text.size() && text.size() - pos >= marker.size() &&
           std::memcmp(text.data() + pos, marker.data(), marker.size()) == 0;
}

// The outside/inside machine shared by the section removers: copies the text, dropping every
// section from an opener through the end of its closer; an unclosed section runs to the end.
// On an opener it moves one byte on (not past the whole opener), so "<!-->" closes itself.
template <std::size_t N>
void RemoveSections(std::string& text, std::string_view opener,
                    const std::string_view (&closers)[N]) {
    std::string out;
    out.reserve(text.size() + 1);
    const std::size_t size = text.size();
    const char openFirst = opener[0];
    bool inside = false;
    std::size_t i = 0;
    while (i < size) {
        const char c = text[i];
        if (!inside) {
            if (c == openFirst && StartsAt(text, i, opener)) {
                inside = true;
                ++i;
                continue;
            }
            // Copy the run up to the next possible opener in one go.
            const void* next = std::memchr(text.data() + i + 1, openFirst, size - i - 1);
            std::size_t end = next ? static_cast<const char*>(next) - text.data() : size;
            out.append(text, i, end - i);
            i = end;
            continue;
        }
        bool closed = false;
        for (std::string_view closer : closers) {
            if (c == closer[0] && StartsAt(text, i, closer)) {
                i += closer.size();
                inside = false;
                closed = true;
                break;
            }
        }
        if (!closed) {
            ++i;
        }
    }
    text.swap(out);
}

}  // namespace

std::size_t CFileParser::MatchPrefix(std::string_view text, std::size_t pos,
                                     std::string_view marker) {
    if (pos == npos || pos >= text.size()) {
        return npos;
    }
    return StartsAt(text, pos, marker) ? pos + marker.size() : npos;
}

std::size_t CFileParser::SkipComment(std::string_view text, std::size_t pos) {
    if (pos == npos || !StartsAt(text, pos, "<!--")) {
        return npos;
    }
    std::size_t end = text.find("-->", pos + 4);
    return end == std::string_view::npos ? text.size() : end + 3;
}

std::size_t CFileParser::SkipSpaceAndComments(std::string_view text, std::size_t pos) {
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

std::size_t CFileParser::CutBefore(std::string_view text, std::size_t pos, std::string_view marker,
                                   std::string& out) {
    if (pos == npos || pos > text.size()) {
        return npos;
    }
    std::size_t found = text.find(marker, pos);
    if (found == std::string_view::npos) {
        return npos;
    }
    out.assign(text.substr(pos, found - pos));
    return found + marker.size();
}

std::size_t CFileParser::Find(std::string_view text, std::size_t pos, std::string_view marker) {
    if (pos == npos || pos > text.size()) {
        return npos;
    }
    return text.find(marker, pos);
}

void CFileParser::TrimSpaces(std::string& text) {
    std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        text.clear();
        return;
    }
    std::size_t last = text.find_last_not_of(' ');
    text.assign(text, first, last - first + 1);
}

void CFileParser::CollapseSpaces(std::string& text) {
    std::string out;
    out.reserve(text.size());
    bool lastSpace = false;
    for (char c : text) {
        if (c == ' ') {
            if (!lastSpace) {
                out.push_back(c);
            }
            lastSpace = true;
        } else {
            out.push_back(c);
            lastSpace = false;
        }
    }
    if (!out.empty() && out.front() == ' ') {
        out.erase(0, 1);
    }
    if (!out.empty() && out.back() == ' ') {
        out.pop_back();
    }
    text.swap(out);
}

void CFileParser::PunctuationToSpaces(std::string& text) {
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
    for (char& c : text) {
        if (table[static_cast<unsigned char>(c)]) {
            c = ' ';
        }
    }
}

void CFileParser::RemoveEntities(std::string& text) {
    std::string out;
    out.reserve(text.size() + 1);
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size) {
        std::size_t amp = text.find('&', i);
        if (amp == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, amp - i);
        std::size_t semi = text.find(';', amp + 1);
        if (semi == std::string::npos) {
            break;
        }
        i = semi + 1;
    }
    text.swap(out);
}

void CFileParser::RemoveTags(std::string& text) {
    ReplaceAll(text, "&nbsp;", " ");
    ReplaceAll(text, "&amp;", " ");
    ReplaceAll(text, "&copy;", " ");
    ReplaceAll(text, "&quote;", " ");
    std::string out;
    out.reserve(text.size() + 1);
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        const void* open = std::memchr(text.data() + i, kTagOpen, size - i);
        if (open == nullptr) {
            out.append(text, i, std::string::npos);
            break;
        }
        std::size_t at = static_cast<const char*>(open) - text.data();
        out.append(text, i, at - i);
        // Inside a tag: the closer, or the 1001st byte after the opener, ends it.
        std::size_t limit = std::min(size, at + 1 + kMaxTagBytes);
        const void* close = std::memchr(text.data() + at + 1, kTagClose, limit - at - 1);
        i = close ? static_cast<const char*>(close) - text.data() + 1 : limit;
    }
    text.swap(out);
}

void CFileParser::RemoveCommentBlocks(std::string& text) {
    static constexpr std::string_view closers[] = {"-->"};
    RemoveSections(text, "<!--", closers);
}

void CFileParser::RemoveScriptBlocks(std::string& text) {
    static constexpr std::string_view closers[] = {"/script>", "/noscript>"};
    RemoveSections(text, "<script", closers);
}

void CFileParser::RemoveOptionBlocks(std::string& text) {
    static constexpr std::string_view closers[] = {"</option>"};
    RemoveSections(text, "<option", closers);
}

void CFileParser::RemoveStyleBlocks(std::string& text) {
    static constexpr std::string_view closers[] = {"</style>"};
    RemoveSections(text, "<style", closers);
}

std::string CFileParser::FormatCount(std::int64_t n) {
    return std::to_string(n);
}

}  // namespace lze
