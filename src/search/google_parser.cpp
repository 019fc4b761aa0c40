/*
 * Parses a Google result page into slot collections. After the check marker is found, GoogleTotal
 * reads the result count. Two ad scanners walk the "<a id=pa" top ads and the "<a id=a" side ads,
 * and organic results are taken after each "<div class=g>". The three collections and the total
 * are then stored in the given slot.
 */
#include "engine/html_text.h"
#include "search/result_page_frame.h"
#include "search/search_engines.h"

namespace lze {

namespace {

// The third bold number after the bold "1" of "1 - 10 of about N".
std::int64_t GoogleTotal(std::string_view page) {
    std::size_t pos = Find(page, 0, "<b>1</b>");
    if (pos == npos) {
        return 0;
    }
    // Each search starts one past the previous match, so "<b>1</b> - <b>10</b> of about
    // <b>1,234</b>" lands on the third bold and cuts "1,234", which reads as 1234.
    pos = Find(page, pos + 1, "<b>");
    if (pos == npos) {
        return 0;
    }
    pos = Find(page, pos + 1, "<b>");
    std::string cut;
    if (pos == npos || CutBefore(page, pos, "</b>", cut) == npos) {
        return 0;
    }
    return ReadTotal(std::move(cut), {",", ".", "&nbsp;", "<b>"});
}

CScanStep<CAdvertisement> ScanTopAd(const CResultPage& page, std::size_t pos) {
    const std::size_t start = page.Find(pos, "<a id=pa");
    if (start == npos) {
        return {};
    }
    std::string title;
    std::string visible;
    std::string description;
    pos = page.Find(start, ">");
    // An npos from any step passes through every later one, so one missing piece rejects the whole
    // ad at the end.
    pos = page.CutText(pos == npos ? npos : pos + 1, "</a>", title);
    pos = page.Find(pos, "<span class=a>");
    // Adding 14 skips the length of "<span class=a>", where the visible address starts.
    pos = page.CutAddress(pos == npos ? npos : pos + 14, "</span>", visible);
    pos = page.CutText(pos, "</font>", description);
    if (pos == npos) {
        return {};
    }
    Clean(title, ECleaning::FullTitle);
    Clean(description, ECleaning::Description1);
    // The next ad's marker may lie inside this one's text; resume just past this marker.
    return {start + 1, MakeAd(std::move(title), std::move(description), std::move(visible))};
}

CScanStep<CAdvertisement> ScanSideAd(const CResultPage& page, std::size_t pos) {
    const std::size_t start = page.Find(pos, "<a id=a");
    if (start == npos) {
        return {};
    }
    std::string title;
    std::string description;
    std::string visible;
    pos = page.Find(start, ">");
    pos = page.CutText(pos == npos ? npos : pos + 1, "</a>", title);
    pos = page.Find(pos, "<br>");
    // Adding 4 skips "<br>"; the description runs up to the "<font" that holds the visible
    // address.
    pos = page.CutText(pos == npos ? npos : pos + 4, "<font", description);
    pos = page.Find(pos, ">");
    pos = page.CutAddress(pos == npos ? npos : pos + 1, "</font>", visible);
    if (pos == npos) {
        return {};
    }
    Clean(title, ECleaning::BoldOnlyTitle);
    Clean(description, ECleaning::Description3);
    return {start + 1, MakeAd(std::move(title), std::move(description), std::move(visible))};
}

}  // namespace

void ParseGooglePage(const CResultPage& page, std::int32_t slot, CResultSlots& slots) {
    RequireCheckMarker(page.Lowered(), "google", "Google");
    CParsedPage parsed;
    const std::int64_t total = GoogleTotal(page.Lowered());
    // The two ad scans and the organic scan each start from offset 0 on their own.
    RunScan(page, 0, *parsed.topAds, ScanTopAd);
    RunScan(page, 0, *parsed.sideAds, ScanSideAd);
    ScanOrganicResults(page, 0, "<div class=g>", *parsed.organic);
    StoreInSlot(std::move(parsed), total, slot, slots);
}

// Wraps the page in a CResultPage that owns it and lower-cases it.
void ParseGooglePage(std::string page, std::int32_t slot, CResultSlots& slots) {
    ParseGooglePage(CResultPage(std::move(page)), slot, slots);
}

}  // namespace lze
