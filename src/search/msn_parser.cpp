/*
 * Parses an MSN result page. The total is cut between kTotalMarker and " results". Top and side
 * ads are scanned from their region markers, with each ad located by NextAd, and organic results
 * are scanned from the first-result marker, each one after "<h3><a". A missing region leaves its
 * collection empty, and everything is then stored in the given slot.
 */
#include "search/result_page_frame.h"
#include "search/search_engines.h"

namespace lze {

namespace {

// Markers are matched in the lower-cased page, so every one is written in lower case.
constexpr std::string_view kTotalMarker = "<h1>web results</h1><h5>page 1 of ";
constexpr std::string_view kTopRegion = "<div id=\"ads_topc\"><h2>sponsored sites</h2><ul>";
constexpr std::string_view kSideRegion = "<div id=\"ads_rightc\"><h2>sponsored sites</h2><ul>";
constexpr std::string_view kFirstResult = "<li class=\"firstresult\">";
constexpr std::string_view kLocalAdMarker = "<h3><a href=\"/act2.aspx?q";

// Just after the next ad link: one to the ad-click server wherever it lies after `pos`,
// else a local ad link.
std::size_t NextAd(const CResultPage& page, std::size_t pos, std::string_view hostMarker) {
    // An ad-click link anywhere after pos wins over a nearer local ad link, so local ads are
    // reached only once no ad-click link remains.
    std::size_t found = page.Find(pos, hostMarker);
    if (found != npos) {
        return found + hostMarker.size();
    }
    found = page.Find(pos, kLocalAdMarker);
    return found == npos ? npos : found + kLocalAdMarker.size();
}

CScanStep<CAdvertisement> ScanTopAd(const CResultPage& page, std::size_t pos,
                                    std::string_view hostMarker) {
    std::string title;
    std::string visible;
    std::string description;
    // When NextAd returns npos, every step below returns npos and the scan ends.
    pos = page.Find(NextAd(page, pos, hostMarker), ">");
    pos = page.CutText(pos == npos ? npos : pos + 1, "</a>", title);
    pos = page.Find(pos, "<span> - ");
    // Adding 9 skips the length of "<span> - ", where the visible address starts.
    pos = page.CutAddress(pos == npos ? npos : pos + 9, "</span>", visible);
    pos = page.CutText(pos, "</p></li>", description);
    if (pos == npos) {
        return {};
    }
    Clean(title, ECleaning::FullTitle);
    Clean(description, ECleaning::Description2);
    // The scan resumes after this ad's "</p></li>", which lies beyond pos because NextAd searches
    // from pos.
    return {pos, MakeAd(std::move(title), std::move(description), std::move(visible))};
}

CScanStep<CAdvertisement> ScanSideAd(const CResultPage& page, std::size_t pos,
                                     std::string_view hostMarker) {
    std::string title;
    std::string description;
    std::string visible;
    pos = page.Find(NextAd(page, pos, hostMarker), ">");
    pos = page.CutText(pos == npos ? npos : pos + 1, "</a>", title);
    pos = page.Find(pos, "<p class=\"first\">");
    // Adding 17 skips "<p class=\"first\">", and adding 3 below skips "<p>".
    pos = page.CutText(pos == npos ? npos : pos + 17, "</p>", description);
    pos = page.Find(pos, "<p>");
    pos = page.CutAddress(pos == npos ? npos : pos + 3, "</p>", visible);
    if (pos == npos) {
        return {};
    }
    Clean(title, ECleaning::BoldOnlyTitle);
    Clean(description, ECleaning::Description3);
    return {pos, MakeAd(std::move(title), std::move(description), std::move(visible))};
}

}  // namespace

void ParseMsnPage(const CResultPage& page, std::int32_t slot, CResultSlots& slots) {
    RequireCheckMarker(page.Lowered(), "msn", "MSN");
    CParsedPage parsed;
    std::string cut;
    // For example, "<h1>web results</h1><h5>page 1 of 1,234 results" cuts "1,234" and reads 1234;
    // a missing marker or end gives 0.
    const std::int64_t total = CutAfterMarker(page.Lowered(), kTotalMarker, " results", cut)
                                   ? ReadTotal(std::move(cut), {",", "."})
                                   : 0;
    // Ad-click links are matched by their absolute address on kMsnAdClickHost.
    const std::string hostMarker = "<h3><a href=\"http://" + std::string(kMsnAdClickHost);
    // A region marker only says where its scan starts; each scan runs to the page's end.
    if (const std::size_t top = page.Find(0, kTopRegion); top != npos) {
        RunScan(page, top, *parsed.topAds, [&](const CResultPage& scanned, std::size_t at) {
            return ScanTopAd(scanned, at, hostMarker);
        });
    }
    if (const std::size_t side = page.Find(0, kSideRegion); side != npos) {
        RunScan(page, side, *parsed.sideAds, [&](const CResultPage& scanned, std::size_t at) {
            return ScanSideAd(scanned, at, hostMarker);
        });
    }
    if (const std::size_t first = page.Find(0, kFirstResult); first != npos) {
        ScanOrganicResults(page, first, "<h3><a", *parsed.organic);
    }
    StoreInSlot(std::move(parsed), total, slot, slots);
}

void ParseMsnPage(std::string page, std::int32_t slot, CResultSlots& slots) {
    ParseMsnPage(CResultPage(std::move(page)), slot, slots);
}

}  // namespace lze
