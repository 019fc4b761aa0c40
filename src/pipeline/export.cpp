/*
 * Builds the export texts of a keyword list and writes them to a file. CheckedKeywords picks the
 * checked entries; CopyText and MetaTagText turn a list into text. The save functions convert
 * Windows-1251 text to UTF-8 and pass it to WriteFileAtomically, turning a CFileError into a
 * failed CSaveResult.
 */
#include "pipeline/export.h"

#include "app/atomic_file.h"
#include "app/file_handle.h"
#include "engine/charset.h"

namespace lze {

StringList CheckedKeywords(const StringList& keywords, const std::vector<bool>& checks) {
    StringList checked;
    // The loop stops at the shorter list, so keywords past the end of checks are never taken.
    for (std::size_t i = 0; i < keywords.size() && i < checks.size(); ++i) {
        if (checks[i]) {
            checked.push_back(keywords[i]);
        }
    }
    return checked;
}

std::string CopyText(const StringList& keywords) {
    std::string text;
    for (const std::string& keyword : keywords) {
        text.append(keyword).append("\r\n");
    }
    return text;
}

std::string EscapeHtmlAttribute(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out.append("&amp;");
                break;
            case '<':
                out.append("&lt;");
                break;
            case '>':
                out.append("&gt;");
                break;
            case '"':
                out.append("&quot;");
                break;
            case '\'':
                out.append("&#39;");
                break;
            default:
                out.push_back(c);
        }
    }
    return out;
}

std::string MetaTagText(const StringList& keywords) {
    std::string text = "<meta name='keywords' content='";
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        // A comma goes only between keywords: {"a","b"} gives content='a,b', and an empty list
        // gives content=''.
        if (i > 0) {
            text.push_back(',');
        }
        text.append(EscapeHtmlAttribute(keywords[i]));
    }
    text.append("'>");
    return text;
}

CSaveResult SaveKeywordText(const std::string& path, std::string_view text) {
    return SaveUtf8KeywordText(path, Windows1251ToUtf8(text));
}

CSaveResult SaveUtf8KeywordText(const std::string& path, std::string_view utf8) {
    CSaveResult result;
    try {
        WriteFileAtomically(path, utf8);
    } catch (const CFileError& error) {
        result.ok = false;
        result.message = error.what();
    }
    return result;
}

}  // namespace lze
