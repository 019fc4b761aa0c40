/*
 * Parses a Rambler result page. The total follows kRamblerTotalMarker up to "</b>", and each top
 * or side ad block marker adds one ad with no text. At most kOrganicCap organic results are taken,
 * each after a "<div class=\"ttl\">" marker.
 */
#include "search/result_page_frame.h"
#include "search/search_engines.h"

namespace lze {

namespace {

// Organic results beyond the first ten are not collected.
constexpr std::size_t kOrganicCap = 10;
constexpr std::string_view kTopAdBlock = "<div class=\"text\" style=\"font-size:83%\">";
// Lower-cased like the page: the page writes "R(this, '')".
constexpr std::string_view kSideAdBlock = "<a class=\"onclick=\"r(this, '')\"";

// Rambler's ad blocks are counted, not read: each one is a record with no text.
auto AdBlockScanner(std::string_view marker) {
    return [marker](const CResultPage& page, std::size_t pos) -> CScanStep<CAdvertisement> {
        const std::size_t found = page.Find(pos, marker);
        if (found == npos) {
            return {};
        }
        // Resuming past the marker keeps the scan moving forward; all four of the ad's texts and
        // addresses are empty.
        return {found + marker.size(), std::make_unique<CAdvertisement>("", "", "", "")};
    };
}

}  // namespace

void ParseRamblerPage(const CResultPage& page, std::int32_t slot, CResultSlots& slots) {
    RequireCheckMarker(page.Lowered(), "<title>rambler:", "Rambler");
    CParsedPage parsed;
    std::string cut;
    const std::int64_t total = CutAfterMarker(page.Lowered(), kRamblerTotalMarker, "</b>", cut)
                                   ? ReadTotal(std::move(cut), {",", "."})
                                   : 0;
    RunScan(page, 0, *parsed.topAds, AdBlockScanner(kTopAdBlock));
    RunScan(page, 0, *parsed.sideAds, AdBlockScanner(kSideAdBlock));
    ScanOrganicResults(page, 0, "<div class=\"ttl\">", *parsed.organic, kOrganicCap);
    StoreInSlot(std::move(parsed), total, slot, slots);
}

void ParseRamblerPage(std::string page, std::int32_t slot, CResultSlots& slots) {
    ParseRamblerPage(CResultPage(std::move(page)), slot, slots);
}

}  // namespace lze
