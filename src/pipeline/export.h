// The exports of a keyword list: Copy text, Save, and the keywords meta element. Keywords
// are Windows-1251 inside; the texts built here are too, and are converted to UTF-8 where
// they leave the program (clipboard, file).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text.h"

namespace lze {

// Entry i of keywords when checks[i] is set, in list order. A keyword without a check flag
// counts as unchecked (the shown list and the keyword list may differ in length).
StringList CheckedKeywords(const StringList& keywords, const std::vector<bool>& checks);

// Every keyword followed by CR LF; no keyword gives the empty text.
std::string CopyText(const StringList& keywords);

// "<meta name='keywords' content='" + keywords joined by "," + "'>". &, <, >, " and ' inside
// a keyword are written as character references, so a page's keywords cannot put markup
// into the user's own page.
std::string MetaTagText(const StringList& keywords);
std::string EscapeHtmlAttribute(std::string_view text);

struct CSaveResult {
    bool ok = true;
    std::string message;  // the file layer's text, e.g. "Can't open file " + path
};

// Writes the text (Windows-1251) as the whole new content of the file, UTF-8 on disk.
// The caller shows a failure under the caption "Can't Save Keywords".
CSaveResult SaveKeywordText(const std::string& path, std::string_view text);
// The same for a text that is UTF-8 already (a list the user edited may hold any letter).
CSaveResult SaveUtf8KeywordText(const std::string& path, std::string_view utf8);

}  // namespace lze
