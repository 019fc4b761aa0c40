// The page scans share one tag scanner that remembers what it has seen; each tag parsed on its
// own, with nothing remembered, must give exactly the same phrases and links.
#include <gtest/gtest.h>

#include <random>

#include "engine/html_text.h"
#include "engine/link_join.h"
#include "engine/page_parser.h"
#include "engine/tags.h"

namespace lze {
namespace {

// The title-attribute scan written with a fresh parse at every '<'.
StringList TitlesParsedOneByOne(const std::string& page) {
    // The page is lower-cased before parsing, so "title=" and "TITLE=" name the same attribute.
    const std::string text = LowerCase(page);
    StringList out;
    std::string tagName;
    StringList names;
    StringList values;
    std::size_t pos = text.find('<');
    while (pos != std::string::npos) {
        // ParseTag returns the position just past the tag, or npos when the text from this '<' is
        // no tag that parses.
        std::size_t after = ParseTag(text, pos, tagName, names, values);
        if (after == npos) {
            // On failure the search goes on from the next byte, so a '<' inside the broken tag can
            // still start a tag.
            pos = text.find('<', pos + 1);
            continue;
        }
        std::string title = NormalizeFragment(LookupAttribute(names, values, "title", ""));
        if (!title.empty()) {
            out.push_back(std::move(title));
        }
        // On success the search jumps past the tag, so a '<' inside an attribute value never
        // starts a tag.
        pos = text.find('<', after);
    }
    return out;
}

StringList LinksParsedOneByOne(const std::string& page, const std::string& url) {
    StringList out;
    std::string tagName;
    StringList names;
    StringList values;
    const std::string host = GetHostName(url);
    std::size_t pos = page.find('<');
    while (pos != std::string::npos) {
        std::size_t after = ParseTag(page, pos, tagName, names, values);
        if (after == npos) {
            pos = page.find('<', pos + 1);
            continue;
        }
        // This scan works on the page as written, so the tag name is matched in both cases and the
        // attribute name is lower-cased before it is compared.
        if (tagName == "a" || tagName == "A") {
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (LowerCase(names[i]) == "href") {
                    std::string link = ResolveLink(host, url, values[i]);
                    // An empty result means the link was not kept by ResolveLink; links holding
                    // '@', such as mailto, are dropped. The break means only the first href of a
                    // tag counts.
                    if (!link.empty() && link.find('@') == std::string::npos) {
                        out.push_back(std::move(link));
                    }
                    break;
                }
            }
        }
        pos = page.find('<', after);
    }
    return out;
}

// Builds pages of 0 to 120 pieces drawn from a list of broken tags, comment marks, quotes, tabs,
// line ends, references and capitals, so that the parses fail, overlap and resume in many ways.
std::string RandomMarkup(std::mt19937& random) {
    static const char* const kPieces[] = {
        "<",    ">",     " ",     "\t",    "=",      "\"",     "'",     "a",     "A",
        "href", "x",     "title", "<a ",   "<!--",   "-->",    "/",     "<img ", "b.html",
        "T",    "&#65;", "\n",    "HREF=", "title=", "<span ", " b=x<", "<a\t"};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<int> length(0, 120);
    std::string page;
    for (int i = length(random); i > 0; --i) {
        page += kPieces[piece(random)];
    }
    return page;
}

// The fixed seed makes the 20000 pages the same on every run, so a failing page printed by the
// assertion can be reproduced.
TEST(TagScanEquivalence, SharedScannerMatchesTagByTagParsing) {
    std::mt19937 random(7);
    for (int round = 0; round < 20000; ++round) {
        const std::string page = RandomMarkup(random);
        StringList titles;
        ExtractTitleAttributes(page, titles);
        ASSERT_EQ(titles, TitlesParsedOneByOne(page)) << page;
        StringList links;
        ExtractLinks(page, "h.example", "http://h.example/d/", links);
        ASSERT_EQ(links, LinksParsedOneByOne(page, "http://h.example/d/")) << page;
    }
}

}  // namespace
}  // namespace lze
