// The fast engine against its loops written out literally (tests/engine/literal_loops.h): the
// stop word passes, entries of several words included, and the whole body stage with the
// duplicate removal of the page harvest, with and without its body counts. Any difference is
// a crash.
#include "engine/body_keywords.h"
#include "engine/stop_words.h"
#include "fuzz/fuzz_input.h"
#include "tests/engine/literal_loops.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lze;
    // The literal loops are quadratic: long inputs teach nothing the short ones do not.
    if (size > 8192) {
        return 0;
    }
    fuzz::CFuzzInput input(data, size);
    CHarvestSettings s;
    s.bShouldExtractKeywordsFromHTML = true;
    const std::uint8_t flags = input.Byte();
    s.bShouldExtract1WordKeywords = (flags & 1) == 0;
    s.bShouldExtract2WordKeywords = (flags & 2) == 0;
    s.bShouldExtract3WordKeywords = (flags & 4) == 0;
    s.iMinKeywordFrequency = (flags >> 3) % 4;
    const std::uint8_t cap = input.Byte();
    s.iMaxNumberOfHarvestedKeywordsPerPage = cap < 128 ? cap : 1000000;
    const std::uint8_t lengths = input.Byte();
    s.iMaxWordLength = lengths < 128 ? lengths % 24 : 20;
    s.iMaxPhraseLength = lengths < 128 ? lengths % 60 : 50;
    // Stop entries and tag phrases one a line, as many as the next bytes say; then the page.
    for (int n = input.Byte() % 12; n > 0; --n) {
        s.m_stopWords.push_back(input.Line());
    }
    if (input.Flag()) {
        s.m_filters.push_back(input.Line());
    }
    StringList tagPhrases;
    for (int n = input.Byte() % 6; n > 0; --n) {
        tagPhrases.push_back(input.Line());
    }
    const std::string page = input.Rest();

    std::string fast = page;
    RemoveStopWords(fast, s.m_stopWords);
    std::string literal = page;
    literal::RemoveStopWords(literal, s.m_stopWords);
    if (fast != literal) {
        __builtin_trap();
    }

    StringList expected = literal::BodyKeywords(page, tagPhrases, s);
    StringList body = tagPhrases;
    ExtractBodyKeywords(page, body, s);
    if (body != expected) {
        __builtin_trap();
    }
    literal::RemoveDuplicates(expected);
    StringList unique = tagPhrases;
    ExtractBodyKeywordsUnique(LowerCase(page), unique, s);
    if (unique != expected) {
        __builtin_trap();
    }
    // Written as lines: the same keywords, each ended by a line feed.
    std::string expectedLines;
    for (const std::string& keyword : expected) {
        expectedLines.append(keyword).push_back('\n');
    }
    StringList tagKeywords = tagPhrases;
    CKeywordLines lines;
    ExtractBodyKeywordLines(LowerCase(page), tagKeywords, s, lines);
    if (lines.Text() != expectedLines || lines.Count() != expected.size()) {
        __builtin_trap();
    }
    // With the body counts asked for: the same list, and each body phrase's count at its
    // place, a tag phrase's place included.
    std::vector<std::int32_t> expectedCounts;
    const StringList counted = literal::UniqueBodyKeywords(page, tagPhrases, s, expectedCounts);
    StringList withCounts = tagPhrases;
    std::vector<std::int32_t> counts;
    ExtractBodyKeywordsUnique(LowerCase(page), withCounts, s, &counts);
    if (withCounts != expected || withCounts != counted || counts != expectedCounts) {
        __builtin_trap();
    }
    return 0;
}
