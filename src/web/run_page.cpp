#include "web/run_page.h"

namespace lze {

CPageHarvest FetchAndHarvest(const PageFetchFn& fetch, const std::string& wireAddress,
                             const CHarvestSettings& settings, CPageReport* report,
                             const RedirectCheck& mayRedirectTo) {
    CFetchedPage page = fetch(wireAddress, mayRedirectTo);
    if (report != nullptr) {
        report->bHostUnreachable = page.hostUnreachable;
        report->status = page.status;
        report->failure = page.error;
    }
    if (page.address.empty()) {
        page.address = wireAddress;
    }
    CPageHarvest harvest;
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
