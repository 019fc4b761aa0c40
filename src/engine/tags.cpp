// Tags and their attributes.
#include <array>

#include "engine/tag_scanner.h"
#include "engine/tags.h"

namespace lze {

namespace {

// Only these four ASCII bytes count as white space; form feed, vertical tab and every byte from
// 0x80 up do not.
bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Testing '<' first keeps the four-byte compare to '<' bytes; near the end of the text the compare
// covers fewer than four bytes and fails.
bool AtComment(std::string_view text, std::size_t pos) {
    return pos < text.size() && text[pos] == '<' && text.compare(pos, 4, "<!--") == 0;
}

// A comment opener starts with '<', which ends a name already.
constexpr auto kEndsName = [] {
    std::array<bool, 256> table{};
    for (unsigned char c : {' ', '\t', '\n', '\r', '=', '<', '>', '"', '\''}) {
        table[c] = true;
    }
    return table;
}();

// The caller must ensure pos is inside the text.
bool EndsName(std::string_view text, std::size_t pos) {
    return kEndsName[static_cast<unsigned char>(text[pos])];
}

}  // namespace

namespace {

// Where the name at pos ends, or npos when no name starts there.
std::size_t NameEnd(std::string_view text, std::size_t pos) {
    // It accepts npos so that callers can pass a failed step's result straight in.
    if (pos == npos || pos >= text.size() || EndsName(text, pos)) {
        return npos;
    }
    std::size_t end = pos;
    while (end < text.size() && !EndsName(text, end)) {
        ++end;
    }
    return end;
}

}  // namespace

// The name is appended to, not replaced, and is left untouched on failure; for "<div class", pos 1
// gives end 4 and appends "div".
std::size_t ReadName(std::string_view text, std::size_t pos, std::string& name) {
    const std::size_t end = NameEnd(text, pos);
    if (end != npos) {
        name.append(text.substr(pos, end - pos));
    }
    return end;
}

std::size_t CTagScanner::FindFrom(CMemo& memo, std::string_view marker, std::size_t pos,
                                  bool anyOf) {
    // The stored answer still holds when the stored search started at or before pos and found
    // nothing, or found something at or after pos, because no marker can lie between them; with
    // from 10 and found 50, a query at 30 returns 50 without scanning, while a query at 60 scans
    // again and replaces the stored answer.
    if (memo.from != npos && memo.from <= pos && (memo.found == npos || memo.found >= pos)) {
        return memo.found;
    }
    memo.from = pos;
    memo.found = anyOf ? m_text.find_first_of(marker, pos) : m_text.find(marker, pos);
    return memo.found;
}

std::size_t CTagScanner::SkipSpaceAndComments(std::size_t pos) {
    // It returns npos when there is nothing to skip at pos, which lets ParseTag demand at least
    // one space or comment after the tag name.
    if (pos == npos || pos >= m_text.size() || (!IsWhite(m_text[pos]) && !AtComment(m_text, pos))) {
        return npos;
    }
    while (pos < m_text.size()) {
        if (IsWhite(m_text[pos])) {
            ++pos;
        } else if (AtComment(m_text, pos)) {
            std::size_t end = FindFrom(m_commentEnd, "-->", pos + 4);
            // An unclosed comment runs to the end of the text.
            pos = end == npos ? m_text.size() : end + 3;
        } else {
            break;
        }
    }
    return pos;
}

std::size_t CTagScanner::SkipOptional(std::size_t pos) {
    std::size_t skipped = SkipSpaceAndComments(pos);
    // It is the same as SkipSpaceAndComments, except that pos comes back unchanged when there is
    // nothing to skip.
    return skipped == npos ? pos : skipped;
}

std::size_t CTagScanner::ReadAttributeView(std::size_t pos, std::string_view& name,
                                           std::string_view& value) {
    const std::string_view text = m_text;
    const std::size_t nameStart = pos;
    pos = NameEnd(text, pos);
    if (pos == npos) {
        return npos;
    }
    name = text.substr(nameStart, pos - nameStart);
    pos = SkipOptional(pos);
    // An attribute without '=' fails, which fails the whole tag in ParseTag.
    if (pos >= text.size() || text[pos] != '=') {
        return npos;
    }
    pos = SkipOptional(pos + 1);
    // When '=' is the last thing in the text, the value stays empty and pos ends at the text size.
    value = {};
    if (pos < text.size() && (text[pos] == '"' || text[pos] == '\'')) {
        const char quote = text[pos];
        std::size_t end = FindFrom(quote == '"' ? m_doubleQuote : m_singleQuote,
                                   std::string_view(&quote, 1), pos + 1);
        // An unterminated quote takes the rest of the text as the value.
        if (end == npos) {
            value = text.substr(pos + 1);
            pos = text.size();
        } else {
            value = text.substr(pos + 1, end - pos - 1);
            pos = end + 1;
        }
    } else if (pos < text.size()) {
        // An unquoted value ends where HTML ends it: at white space or at the tag's '>', so
        // that <a href=/news/>News</a> links to /news/.
        std::size_t end = FindFrom(m_valueEnd, " \t\n\r>", pos, true);
        if (end == npos) {
            end = text.size();
        }
        value = text.substr(pos, end - pos);
        pos = end;
    }
    return pos;
}

std::size_t CTagScanner::ReadAttribute(std::size_t pos, StringList* names, StringList* values) {
    std::string_view name;
    std::string_view value;
    pos = ReadAttributeView(pos, name, value);
    // Both lists must be given for the attribute to be kept; otherwise it is only read past.
    if (pos != npos && names != nullptr && values != nullptr) {
        names->emplace_back(name);
        values->emplace_back(value);
    }
    return pos;
}

std::size_t CTagScanner::ParseTag(std::size_t pos, std::string& tagName, StringList& names,
                                  StringList& values, bool (*keepAttributes)(std::string_view)) {
    // The lists are cleared first, so a failed tag leaves them empty, and keepAttributes is
    // consulted only for a tag that parsed.
    names.clear();
    values.clear();
    const std::size_t after = ParseTag(pos, tagName);
    if (after != npos && (keepAttributes == nullptr || keepAttributes(tagName))) {
        for (const auto& [name, value] : m_attributes) {
            names.emplace_back(name);
            values.emplace_back(value);
        }
    }
    return after;
}

// It returns the position just past the closing '>', or npos.
std::size_t CTagScanner::ParseTag(std::size_t pos, std::string& tagName) {
    const std::string_view text = m_text;
    tagName.clear();
    if (pos == npos || pos >= text.size() || text[pos] != '<') {
        return npos;
    }
    // Spaces and comments may come between '<' and the name.
    pos = SkipOptional(pos + 1);
    pos = ReadName(text, pos, tagName);
    if (pos == npos) {
        return npos;
    }
    pos = SkipSpaceAndComments(pos);
    if (pos == npos) {
        return npos;  // a tag without attributes does not parse
    }
    m_attributes.clear();
    m_visited.clear();
    // A failed loop marks every attribute start visited in this call as failing; that stays true
    // for any later tag that reaches one of them, since the outcome from a position depends only
    // on the text after it. The bit vector is sized once, with room for the end position.
    auto fail = [this] {
        if (m_failing.empty()) {
            m_failing.resize(m_text.size() + 1);
        }
        for (std::size_t at : m_visited) {
            m_failing[at] = true;
        }
        return npos;
    };
    for (;;) {
        // Each position's failing run is thus scanned only once across all tags.
        if (KnownToFail(pos)) {
            return fail();
        }
        m_visited.push_back(pos);
        std::string_view name;
        std::string_view value;
        pos = ReadAttributeView(pos, name, value);
        if (pos == npos) {
            return fail();
        }
        m_attributes.emplace_back(name, value);
        pos = SkipOptional(pos);
        // A '/' before '>' is skipped, so <br clear=all /> parses.
        if (pos < text.size() && text[pos] == '/') {
            ++pos;
        }
        if (pos >= text.size()) {
            return fail();
        }
        // Anything else must start the next attribute right here, so <a x="1"y="2"> reads both
        // attributes.
        if (text[pos] == '>') {
            break;
        }
    }
    return pos + 1;
}

// Each call builds a fresh scanner, so no memo carries over between calls.
std::size_t ReadAttribute(std::string_view text, std::size_t pos, StringList* names,
                          StringList* values) {
    return CTagScanner(text).ReadAttribute(pos, names, values);
}

std::size_t ParseTag(std::string_view text, std::size_t pos, std::string& tagName,
                     StringList& names, StringList& values) {
    return CTagScanner(text).ParseTag(pos, tagName, names, values);
}

std::string LookupAttribute(const StringList& names, const StringList& values, std::string_view key,
                            std::string_view defaultValue) {
    // The first pair whose name equals the key exactly, case included, wins; pairs past the
    // shorter list are ignored.
    for (std::size_t i = 0; i < names.size() && i < values.size(); ++i) {
        if (names[i] == key) {
            return values[i];
        }
    }
    return std::string(defaultValue);
}

}  // namespace lze
