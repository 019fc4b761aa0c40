/*
 * Checks the page parser's extractors on small hand-written pages: meta keywords, heading text,
 * image alts, title attributes, links and body words. Each expected list shows the cleaning they
 * share: text is lower-cased, character references are decoded, and tags that fail to parse or
 * carry the wrong name are skipped. The link tests resolve addresses against a base that LinkBase
 * works out from the lower-cased page and the page as written. ExtractLinks drops whatever its
 * list held before.
 */
#include <gtest/gtest.h>

#include "engine/body_keywords.h"
#include "engine/page_parser.h"
#include "engine/text.h"

namespace lze {
namespace {

// Only the first tag named keywords counts, whatever the case of its name; a description tag
// before it and a second keywords tag after it give nothing. Its content is lower-cased and split
// at commas and semicolons.
TEST(ExtractMetaKeywords, FirstKeywordsTagAfterOtherMetaTags) {
    StringList out;
    ExtractMetaKeywords(
        "<META name=\"description\" content=\"about, us\">"
        "<meta name=\"Keywords\" content=\"Blue widgets, cheap widgets; sale\">"
        "<meta name=\"keywords\" content=\"second\">",
        out);
    EXPECT_EQ(out, (StringList{"blue widgets", "cheap widgets", "sale"}));
}

// A keyphrases tag counts as well, and content with no comma is split at spaces. The space before
// '>' shows that a quoted value ends at its quote.
TEST(ExtractMetaKeywords, KeyphrasesWithoutCommaGiveOneWordEach) {
    StringList out;
    ExtractMetaKeywords("<meta name=keyphrases content='red green' >", out);
    EXPECT_EQ(out, (StringList{"red", "green"}));
}

// References are decoded before splitting, so the ';' of "&amp;" splits nothing. An accented
// letter becomes its ASCII form, and the numeric Cyrillic references become lower-cased
// Windows-1251 bytes.
TEST(ExtractMetaKeywords, CharacterReferencesAreDecodedNotSplitAt) {
    StringList out;
    ExtractMetaKeywords(
        "<meta name=keywords content=\"Fish &amp; Chips; Caf&eacute;, Mike&#39;s, "
        "&#1055;&#1056;&#1048;\">",
        out);
    EXPECT_EQ(out, (StringList{"fish & chips", "cafe", "mike's", "\xEF\xF0\xE8"}));
}

// A bare <meta> fails to parse, and <metadata> has another name; both are passed over and the scan
// goes on to the tag after them.
TEST(ExtractMetaKeywords, UnparsableCandidatesAreSkipped) {
    StringList out;
    ExtractMetaKeywords("<meta><metadata x=1><meta name=keywords content=ok >", out);
    EXPECT_EQ(out, (StringList{"ok"}));
}

// Only <h1> tags with no attributes count, whatever their case. Text of 51 bytes is too long, and
// an <h1> that is never closed gives nothing, so two of the five headings are kept.
TEST(ExtractTagText, HeadingsTitleAndTheirLimits) {
    StringList out;
    ExtractTagText("<H1>Welcome Home</H1><h1 class=x>No</h1><h1>" + std::string(51, 'a') +
                       "</h1><h1>Last</h1><h1>open",
                   out, "h1");
    EXPECT_EQ(out, (StringList{"welcome home", "last"}));
}

// The tag name matches in capitals. A bare <img> does not parse, an empty alt gives nothing, and
// <imgx> is another tag.
TEST(ExtractImageAlts, CapitalTagsFoundAndBareImagesSkipped) {
    StringList out;
    ExtractImageAlts("<IMG SRC=a.png ALT=\"Red Car\"><img><img alt=''><imgx alt=y>", out);
    EXPECT_EQ(out, (StringList{"red car"}));
}

// Any tag that parses can give a title, whether the value is quoted with double or single quotes.
TEST(ExtractTitleAttributes, AnyParsableTag) {
    StringList out;
    ExtractTitleAttributes("<a href=x title=\"Go Home\">x</a><span title='Tip' >", out);
    EXPECT_EQ(out, (StringList{"go home", "tip"}));
}

// The list starts with "stale" to show that it is replaced. Mailto and off-site links are dropped,
// and b.html appears twice because duplicates are kept. An href that is not the first attribute
// still counts.
TEST(ExtractLinks, ResolvesFiltersAndKeepsDuplicates) {
    StringList out{"stale"};
    ExtractLinks(
        "<a href=\"b.html\">1</a><A HREF='/c'>2</A><a href=\"mailto:x@y.z\">3</a>"
        "<a href=\"http://other.com/\">4</a><a name=x href=\"b.html\" >5</a><a href=z.html>6</a>",
        "site.com", "http://site.com/dir/page.html", out);
    EXPECT_EQ(out, (StringList{"http://site.com/dir/b.html", "http://site.com/c",
                               "http://site.com/dir/b.html", "http://site.com/dir/z.html"}));
}

// Links resolve against the page's <base href> as a browser resolves them; one on another
// site takes the relative links there, so only those naming the page's host stay.
TEST(ExtractLinks, ResolveAgainstTheBaseElement) {
    // The name of a row, the markup put before the shared anchors, and the links expected from
    // them.
    struct Row {
        const char* name;
        std::string head;
        StringList links;
    };
    const std::string anchors =
        "<a href=\"a.html\">1</a><a href=\"/root.html\">2</a><a href=\"../up.html\">3</a>"
        "<a href=\"http://site.com/abs.html\">4</a>";
    const Row rows[] = {
        {"NoBaseResolvesAgainstThePage",
         "",
         {"http://site.com/dir/a.html", "http://site.com/root.html", "http://site.com/up.html",
          "http://site.com/abs.html"}},
        {"AbsoluteBase",
         "<base href=\"http://site.com/docs/v2/\">",
         {"http://site.com/docs/v2/a.html", "http://site.com/root.html",
          "http://site.com/docs/up.html", "http://site.com/abs.html"}},
        {"RelativeBaseInCapitals",
         "<BASE HREF='/docs/'>",
         {"http://site.com/docs/a.html", "http://site.com/root.html", "http://site.com/up.html",
          "http://site.com/abs.html"}},
        {"FirstBaseWithAnHrefCounts",
         "<base target=_top><base href=\"/x/\"><base href=\"/y/\">",
         {"http://site.com/x/a.html", "http://site.com/root.html", "http://site.com/up.html",
          "http://site.com/abs.html"}},
        {"BaseOnAnotherSiteKeepsOnlyLinksNamingThePagesHost",
         "<base href=\"http://other.com/\">",
         {"http://site.com/abs.html"}},
        {"BaseThatIsNoWebAddressLeavesThePagesOwn",
         "<base href=\"javascript:void(0)\">",
         {"http://site.com/dir/a.html", "http://site.com/root.html", "http://site.com/up.html",
          "http://site.com/abs.html"}},
        {"BasementIsNoBase",
         "<basement href=\"/x/\">",
         {"http://site.com/dir/a.html", "http://site.com/root.html", "http://site.com/up.html",
          "http://site.com/abs.html"}},
    };
    // Each row puts its base markup in front of the same four anchors, so only the base changes
    // between rows.
    for (const Row& row : rows) {
        const std::string page = row.head + anchors;
        // LinkBase is given both the lower-cased copy and the page as written, which is why BASE
        // and HREF in capitals are still found.
        const std::string lowered = LowerCase(page);
        const std::string base =
            LinkBase(CLowerCasedPage{lowered}, page, "http://site.com/dir/page.html");
        StringList out;
        ExtractLinks(page, "site.com", base, out);
        EXPECT_EQ(out, row.links) << row.name;
    }
}

// Only the text inside body counts, so the title is left out. Comments, script and tags are
// removed, "&amp;" separates "dog", the stop word "the" is dropped, and one-byte words such as "a"
// and the "e" of "e-mail" are dropped too. The tail "&copy;x&y" gives no word.
TEST(BodyWords, BodyTextAfterCleaning) {
    CHarvestSettings settings;
    settings.m_stopWords = {"the"};
    StringList words = BodyWords(
        "<title>Not body</title><BODY class=x>See the <b>Cat</b>&amp;dog<!-- no --><script>no"
        "</script> a, e-mail&copy;x&y</body>",
        settings);
    EXPECT_EQ(words, (StringList{"see", "cat", "dog", "mail"}));
}

// Without a body tag the whole text is split into words.
TEST(BodyWords, PageWithoutBodyTagUsesWholeText) {
    StringList words = BodyWords("plain text only", CHarvestSettings{});
    EXPECT_EQ(words, (StringList{"plain", "text", "only"}));
}

}  // namespace
}  // namespace lze
