// Tag parsing over one text with memoized look-aheads. Every failed tag rescans to its value's
// end, so a page of many unclosed tags would make the page scans quadratic; the scanner remembers
// where the next space, quote and comment end lie, which keeps a whole-page scan linear.
#pragma once

#include <string>
#include <string_view>

#include "engine/text.h"

namespace lze {

class CTagScanner {
  public:
    explicit CTagScanner(std::string_view text) : m_text(text) {}

    // keepAttributes, when given, says from the tag name whether the caller wants the
    // attributes; a tag it declines is parsed all the same but its attributes are not kept.
    std::size_t ParseTag(std::size_t pos, std::string& tagName, StringList& names,
                         StringList& values, bool (*keepAttributes)(std::string_view) = nullptr);
    std::size_t ReadAttribute(std::size_t pos, StringList* names, StringList* values);
    std::size_t SkipSpaceAndComments(std::size_t pos);

  private:
    struct CMemo {
        std::size_t from = npos;
        std::size_t found = npos;
    };
    // text.find(marker, pos), remembering the last answer: scans move forward, and an answer
    // stays right for every later start up to it.
    std::size_t FindFrom(CMemo& memo, std::string_view marker, std::size_t pos);
    std::size_t SkipOptional(std::size_t pos);

    std::string_view m_text;
    // Off while a tag is parsed: a value that runs to the end fails its tag, so it is not kept.
    bool m_bKeepValuesAtEnd = true;
    CMemo m_space;
    CMemo m_doubleQuote;
    CMemo m_singleQuote;
    CMemo m_commentEnd;
};

}  // namespace lze
