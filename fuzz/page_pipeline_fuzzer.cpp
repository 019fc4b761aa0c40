// The page pipeline on one page, with the settings varied by the input's first bytes; and the
// tag extractions from the one scan for tag openers against a search per tag.
#include <cstdlib>

#include "engine/page_parser.h"
#include "fuzz/fuzz_input.h"
#include "pipeline/page_harvest.h"

namespace {

// Checks that every tag extraction gives the same list from the precomputed opener positions as
// from its own search, and aborts on any difference.
void ExpectOpenersMatchASearchPerTag(std::string_view page) {
    using namespace lze;
    const std::string lowered = LowerCase(page);
    // One scan of the lowered page records the openers of all tags.
    const CTagOpeners openers = FindTagOpeners(CLowerCasedPage{lowered});
    auto extractAll = [&](const CTagOpeners* known) {
        // With `known` null, each extraction searches the page by itself.
        const CLowerCasedPage lowerPage{lowered, known};
        StringList out;
        ExtractMetaKeywords(lowerPage, out);
        ExtractImageAlts(lowerPage, out);
        for (std::string_view tag : CTagOpeners::kTags) {
            ExtractTagText(lowerPage, out, tag);
        }
        return out;
    };
    if (extractAll(&openers) != extractAll(nullptr)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lze;
    fuzz::CFuzzInput input(data, size);
    CHarvestSettings s;
    const std::uint8_t flags = input.Byte();
    // Each bit of the first byte switches one setting group: for example, flags 0x0A turns on HTML
    // extraction and the h1 to h3 grabs.
    s.bShouldExtractKeywordsFromMetaTags = flags & 1;
    s.bShouldExtractKeywordsFromHTML = flags & 2;
    s.bGrabAlt = s.bGrabTitle = flags & 4;
    s.bGrabH1 = s.bGrabH2 = s.bGrabH3 = flags & 8;
    s.bGrabTagTitle = flags & 16;
    s.bShouldExtract1WordKeywords = flags & 32;
    s.bShouldExtract2WordKeywords = flags & 64;
    s.bShouldExtract3WordKeywords = flags & 128;
    s.iMinKeywordFrequency = input.Byte() % 4;
    // The subtraction reaches negative limits: word length runs from -2 to 37, and phrase length
    // from -2 to 77.
    s.iMaxWordLength = input.Byte() % 40 - 2;
    s.iMaxPhraseLength = input.Byte() % 80 - 2;
    // The byte is promoted to int before subtracting, so the cap runs from -8 to 247.
    s.iMaxNumberOfHarvestedKeywordsPerPage = input.Byte() - 8;
    if (input.Flag()) {
        // The list covers an empty entry and a two-word entry alongside single words.
        s.m_stopWords = {"the", "a", "", "and the"};
    }
    if (input.Flag()) {
        s.m_filters = {"x", "--"};
    }
    static const char* const kUrls[] = {"http://www.google.com/search?q=a",
                                        "http://search.yahoo.com/search?p=a",
                                        "http://search.msn.com/results.aspx?q=a",
                                        "http://nova.rambler.ru/srch?set=www&words=a",
                                        "http://yandex.ru/yandsearch?text=a",
                                        "http://site.example/dir/page.html",
                                        "https://site.example",
                                        "",
                                        "file:///tmp/x.html",
                                        "http://google.yandex.msn/"};
    // One input byte picks among the ten addresses: search-result pages, ordinary sites, an empty
    // address, a file address and a host built of search names.
    const char* url = kUrls[input.Byte() % (sizeof kUrls / sizeof *kUrls)];
    const bool isWindows1251 = input.Flag();
    const std::string page = input.Rest();
    ExpectOpenersMatchASearchPerTag(page);
    CPageHarvest harvest;
    // Baseline harvest; the two variants below must agree with its keywords.
    harvest.OnPageLoaded(CPageDelivery{url, page, false, isWindows1251}, s);
    // Without the links the page is lower-cased in its own buffer: the same keywords, and a
    // result page the same records.
    CPageDelivery withoutLinks{url, page, false, isWindows1251};
    withoutLinks.collectLinks = false;
    CPageHarvest plain;
    // The delivery is moved in, letting the harvest reuse its buffer.
    plain.OnPageLoaded(std::move(withoutLinks), s);
    if (plain.m_pageKeywords != harvest.m_pageKeywords) {
        __builtin_trap();
    }
    // As lines, the keywords are the same, each ended by a line feed.
    CPageDelivery asLines{url, page, false, isWindows1251};
    asLines.collectLinks = false;
    asLines.keywordLines = true;
    CPageHarvest lines;
    lines.OnPageLoaded(std::move(asLines), s);
    std::string expectedLines;
    for (const std::string& keyword : harvest.m_pageKeywords) {
        expectedLines.append(keyword).push_back('\n');
    }
    // In line mode the harvest fills only m_keywordLines and must leave m_pageKeywords empty.
    if (!lines.m_pageKeywords.empty() || lines.m_keywordLines.Text() != expectedLines ||
        lines.m_keywordLines.Count() != harvest.m_pageKeywords.size()) {
        __builtin_trap();
    }
    return 0;
}
