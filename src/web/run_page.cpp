#include "web/run_page.h"

#include "engine/charset.h"
#include "web/keyword_sources.h"

namespace lze {

CPageHarvest FetchAndHarvest(const PageFetchFn& fetch, const std::string& wireAddress,
                             const CHarvestSettings& settings, CPageReport* report,
                             const RedirectCheck& mayRedirectTo, bool withSources) {
    CFetchedPage page = fetch(wireAddress, mayRedirectTo);
    if (report != nullptr) {
        report->bHostUnreachable = page.hostUnreachable;
        report->bNothingFetched = page.body.empty();
        report->status = page.status;
        report->failure = page.error;
    }
    if (page.address.empty()) {
        page.address = wireAddress;
    }
    CPageHarvest harvest;
    if (report != nullptr && withSources) {
        harvest.OnPageLoaded(CPageDelivery{page.address, page.body, false, false}, settings);
        // The page as the harvest read it: cut at its first NUL, in Windows-1251.
        report->keywordSources = KeywordSources(PageToWindows1251(CutAtNul(page.body)),
                                                harvest.m_pageKeywords, settings);
        return harvest;
    }
    harvest.OnPageLoaded(CPageDelivery{page.address, std::move(page.body), false, false}, settings);
    return harvest;
}

CAutosaveResult AutosavePage(CAutosaveFile& file, bool recordUrls,
                             const std::function<std::string(const std::string&)>& rankOf,
                             const std::string& url, const StringList& keywords,
                             const std::vector<bool>* checks) {
    const std::string rank = recordUrls ? (rankOf ? rankOf(url) : "0") : std::string();
    return file.Append(AutosaveRecord(recordUrls, url, rank, keywords, checks));
}

}  // namespace lze
