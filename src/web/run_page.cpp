/*
 * Each run page is fetched through the caller's function, its outcome copied into the optional
 * report, and its body harvested under the address it came from. AutosavePage appends a page's
 * record with its rank text.
 */
#include "web/run_page.h"

namespace lze {

CPageHarvest FetchAndHarvest(const PageFetchFn& fetch, const std::string& wireAddress,
                             const CHarvestSettings& settings, CPageReport* report,
                             const RedirectCheck& mayRedirectTo, bool withSources) {
    CFetchedPage page = fetch(wireAddress, mayRedirectTo);
    if (report != nullptr) {
        report->bHostUnreachable = page.hostUnreachable;
        // Any empty body counts as nothing fetched, even when an answer with a status arrived.
        report->bNothingFetched = page.body.empty();
        report->status = page.status;
        report->failure = page.error;
        report->failureReason = page.reason;
    }
    // A fetch that reports no address is harvested under the address that was asked for.
    if (page.address.empty()) {
        page.address = wireAddress;
    }
    CPageDelivery delivery{page.address, std::move(page.body), false, false};
    delivery.headerCharset = std::move(page.charset);
    // Sources are recorded only when there is a report to receive them.
    delivery.recordSources = report != nullptr && withSources;
    CPageHarvest harvest;
    harvest.OnPageLoaded(std::move(delivery), settings);
    if (report != nullptr && withSources) {
        report->keywordSources = std::move(harvest.m_keywordSources);
        report->keywordCounts = std::move(harvest.m_keywordCounts);
    }
    return harvest;
}

CAutosaveResult AutosavePage(CAutosaveFile& file, bool recordUrls,
                             const std::function<std::string(const std::string&)>& rankOf,
                             const std::string& url, const StringList& keywords,
                             const std::vector<bool>* checks) {
    // Without recorded URLs the rank text is empty; with them but no rankOf it is "0".
    const std::string rank = recordUrls ? (rankOf ? rankOf(url) : "0") : std::string();
    return file.Append(AutosaveRecord(recordUrls, url, rank, keywords, checks));
}

}  // namespace lze
