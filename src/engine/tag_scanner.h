// Tag parsing over one text with memoized look-aheads. A scan parses a tag at every '<', and a
// tag's attributes can run on over the '<' of later tags, so on a page of unclosed tags the scans
// would go quadratic. The scanner remembers where the next end of an unquoted value (white space
// or '>'), quote and comment end lie, and which attribute positions are known to end in a failed
// tag (what follows a position depends on nothing else), and copies attributes only for a tag
// that parses: a whole-page scan stays linear.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/text.h"

namespace lze {

class CTagScanner {
  public:
    explicit CTagScanner(std::string_view text) : m_text(text) {}

    // Parses the tag at pos: its name into tagName, its attributes left as views for
    // Attributes(), for a caller that wants one attribute of every tag, without copies.
    std::size_t ParseTag(std::size_t pos, std::string& tagName);
    // The same, and copies the attributes into names and values; keepAttributes, when given,
    // says from the tag name whether the caller wants them.
    std::size_t ParseTag(std::size_t pos, std::string& tagName, StringList& names,
                         StringList& values, bool (*keepAttributes)(std::string_view) = nullptr);
    // The attributes of the tag the last ParseTag parsed, while it parsed.
    const std::vector<std::pair<std::string_view, std::string_view>>& Attributes() const {
        return m_attributes;
    }
    std::size_t ReadAttribute(std::size_t pos, StringList* names, StringList* values);
    std::size_t SkipSpaceAndComments(std::size_t pos);

  private:
    struct CMemo {
        std::size_t from = npos;
        std::size_t found = npos;
    };
    // text.find(marker, pos), remembering the last answer: scans move forward, and an answer
    // stays right for every later start up to it.
    // With anyOf, text.find_first_of(marker, pos): the first of its bytes.
    std::size_t FindFrom(CMemo& memo, std::string_view marker, std::size_t pos, bool anyOf = false);
    std::size_t SkipOptional(std::size_t pos);
    // One attribute as views into the text; npos on failure.
    std::size_t ReadAttributeView(std::size_t pos, std::string_view& name, std::string_view& value);
    bool KnownToFail(std::size_t pos) const { return pos < m_failing.size() && m_failing[pos]; }

    std::string_view m_text;
    // Attribute positions from which the attribute loop of a tag is known to fail.
    std::vector<bool> m_failing;
    std::vector<std::size_t> m_visited;
    std::vector<std::pair<std::string_view, std::string_view>> m_attributes;
    CMemo m_valueEnd;
    CMemo m_doubleQuote;
    CMemo m_singleQuote;
    CMemo m_commentEnd;
};

}  // namespace lze
