// The page pipeline on one page, with the settings varied by the input's first bytes.
#include "fuzz/fuzz_input.h"
#include "pipeline/page_harvest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lze;
    fuzz::CFuzzInput input(data, size);
    CHarvestSettings s;
    const std::uint8_t flags = input.Byte();
    s.bShouldExtractKeywordsFromMetaTags = flags & 1;
    s.bShouldExtractKeywordsFromHTML = flags & 2;
    s.bGrabAlt = s.bGrabTitle = flags & 4;
    s.bGrabH1 = s.bGrabH2 = s.bGrabH3 = flags & 8;
    s.bGrabTagTitle = flags & 16;
    s.bShouldExtract1WordKeywords = flags & 32;
    s.bShouldExtract2WordKeywords = flags & 64;
    s.bShouldExtract3WordKeywords = flags & 128;
    s.iMinKeywordFrequency = input.Byte() % 4;
    s.iMaxWordLength = input.Byte() % 40 - 2;
    s.iMaxPhraseLength = input.Byte() % 80 - 2;
    s.iMaxNumberOfHarvestedKeywordsPerPage = input.Byte() - 8;
    if (input.Flag()) {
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
    const char* url = kUrls[input.Byte() % (sizeof kUrls / sizeof *kUrls)];
    const bool isWindows1251 = input.Flag();
    CPageHarvest harvest;
    harvest.OnPageLoaded(CPageDelivery{url, input.Rest(), false, isWindows1251}, s);
    return 0;
}
