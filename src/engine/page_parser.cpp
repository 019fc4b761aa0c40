// The page parser: tag phrases, links and the body word list of one page.
#include "engine/file_parser.h"
#include "engine/find_marker.h"
#include "engine/tag_scanner.h"

namespace lze {

namespace {

bool IsAnchorName(std::string_view tagName) {
    return tagName == "a" || tagName == "A";
}

}  // namespace

void CFileParser::ExtractMetaKeywords(std::string_view page, StringList& out) {
    ExtractMetaKeywords(CLowerCasedPage{LowerCase(page)}, out);
}

void CFileParser::ExtractMetaKeywords(CLowerCasedPage page, StringList& out) {
    const std::string_view text = page.text;
    CTagScanner scanner(text);
    std::string tagName;
    StringList names;
    StringList values;
    std::size_t pos = FindMarker(text, "<meta");
    while (pos != std::string::npos) {
        std::size_t after = scanner.ParseTag(pos, tagName, names, values);
        if (after == npos || tagName != "meta") {
            pos = FindMarker(text, "<meta", pos + 1);
            continue;
        }
        const std::string name = LookupAttribute(names, values, "name", "");
        if (name == "keywords" || name == "keyphrases") {
            SplitPhrases(LookupAttribute(names, values, "content", ""), out);
            return;
        }
        pos = FindMarker(text, "<meta", after);
    }
}

void CFileParser::ExtractImageAlts(std::string_view page, StringList& out) {
    ExtractImageAlts(CLowerCasedPage{LowerCase(page)}, out);
}

void CFileParser::ExtractImageAlts(CLowerCasedPage page, StringList& out) {
    const std::string_view text = page.text;
    CTagScanner scanner(text);
    std::string tagName;
    StringList names;
    StringList values;
    std::size_t pos = FindMarker(text, "<img");
    while (pos != std::string::npos) {
        std::size_t after = scanner.ParseTag(pos, tagName, names, values);
        if (after == npos || tagName != "img") {
            pos = FindMarker(text, "<img", pos + 1);
            continue;
        }
        std::string alt = NormalizeFragment(LookupAttribute(names, values, "alt", ""));
        if (!alt.empty()) {
            out.push_back(std::move(alt));
        }
        pos = FindMarker(text, "<img", after);
    }
}

void CFileParser::ExtractTagText(std::string_view page, StringList& out, std::string_view tag) {
    ExtractTagText(CLowerCasedPage{LowerCase(page)}, out, tag);
}

void CFileParser::ExtractTagText(CLowerCasedPage page, StringList& out, std::string_view tag) {
    const std::string_view text = page.text;
    const std::string opener = "<" + std::string(tag) + ">";
    const std::string closer = "</" + std::string(tag) + ">";
    std::size_t pos = FindMarker(text, opener);
    while (pos != std::string::npos) {
        std::string inner;
        std::size_t after = CutBefore(text, pos + opener.size(), closer, inner);
        if (after == npos) {
            return;
        }
        std::string phrase = NormalizeFragment(inner);
        if (!phrase.empty()) {
            out.push_back(std::move(phrase));
        }
        pos = FindMarker(text, opener, after);
    }
}

void CFileParser::ExtractTitleAttributes(std::string_view page, StringList& out) {
    ExtractTitleAttributes(CLowerCasedPage{LowerCase(page)}, out);
}

void CFileParser::ExtractTitleAttributes(CLowerCasedPage page, StringList& out) {
    const std::string_view text = page.text;
    CTagScanner scanner(text);
    std::string tagName;
    StringList names;
    StringList values;
    std::size_t pos = text.find('<');
    while (pos != std::string::npos) {
        std::size_t after = scanner.ParseTag(pos, tagName, names, values);
        if (after == npos) {
            pos = text.find('<', pos + 1);
            continue;
        }
        std::string title = NormalizeFragment(LookupAttribute(names, values, "title", ""));
        if (!title.empty()) {
            out.push_back(std::move(title));
        }
        pos = text.find('<', after);
    }
}

void CFileParser::ExtractLinks(std::string_view page, std::string_view host,
                               std::string_view pageUrl, StringList& out) {
    out.clear();
    CTagScanner scanner(page);
    std::string tagName;
    StringList names;
    StringList values;
    std::size_t pos = page.find('<');
    while (pos != std::string_view::npos) {
        std::size_t after = scanner.ParseTag(pos, tagName, names, values, IsAnchorName);
        if (after == npos) {
            pos = page.find('<', pos + 1);
            continue;
        }
        if (tagName == "a" || tagName == "A") {
            for (std::size_t i = 0; i < names.size(); ++i) {
                std::string upper = names[i];
                for (char& c : upper) {
                    if (c >= 'a' && c <= 'z') {
                        c = static_cast<char>(c - 0x20);
                    }
                }
                if (upper == "HREF") {
                    std::string link = ResolveLink(host, pageUrl, values[i]);
                    if (!link.empty() && link.find('@') == std::string::npos) {
                        out.push_back(std::move(link));
                    }
                    break;
                }
            }
        }
        pos = page.find('<', after);
    }
}

}  // namespace lze
