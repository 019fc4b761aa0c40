/*
 * Parses a Yahoo result page into side ads and organic results and stores them in the caller's
 * slot. ParseYahooPage checks the Yahoo marker in the lowered copy and reads the total, then runs
 * three scans: two ad layouts that share the redirect-host marker, then title links of class
 * yschttl. Each scan function returns the position after its record together with the record, or
 * an empty step once its chain of searches fails. The string overload wraps the text in a
 * CResultPage first.
 */
#include "search/result_page_frame.h"
#include "search/search_engines.h"

namespace lze {

namespace {

constexpr std::size_t kOrganicCap = 10;

std::string AdMarker(std::string_view opening) {
    return std::string(opening) + "\"http://" + std::string(kYahooAdRedirectHost) + "/_ylt";
}

// Title, visible address, then description up to "</div>".
CScanStep<CAdvertisement> ScanFirstKindAd(const CResultPage& page, std::size_t pos,
                                          std::string_view marker) {
    std::string title;
    std::string visible;
    std::string description;
    pos = page.Find(pos, marker);
    // Each step hands npos on when the one before found nothing, so only the final position is
    // checked; the offsets skip the matched text, 1 for ">" and 4 for "<em>".
    pos = page.Find(pos == npos ? npos : pos + marker.size(), ">");
    pos = page.CutText(pos == npos ? npos : pos + 1, "</a>", title);
    pos = page.Find(pos, "<em>");
    pos = page.CutAddress(pos == npos ? npos : pos + 4, "</em>", visible);
    pos = page.CutText(pos, "</div>", description);
    if (pos == npos) {
        return {};
    }
    Clean(title, ECleaning::FullTitle);
    Clean(description, ECleaning::Description2);
    return {pos, MakeAd(std::move(title), std::move(description), std::move(visible))};
}

// Title, description in its own "<div>", then the visible address.
CScanStep<CAdvertisement> ScanSecondKindAd(const CResultPage& page, std::size_t pos,
                                           std::string_view marker) {
    std::string title;
    std::string description;
    std::string visible;
    pos = page.Find(pos, marker);
    pos = page.Find(pos == npos ? npos : pos + marker.size(), ">");
    pos = page.CutText(pos == npos ? npos : pos + 1, "</a>", title);
    pos = page.Find(pos, "<div>");
    // Here 5 skips "<div>"; unlike the first layout, the description comes before the visible
    // address.
    pos = page.CutText(pos == npos ? npos : pos + 5, "</div>", description);
    pos = page.Find(pos, "<em>");
    pos = page.CutAddress(pos == npos ? npos : pos + 4, "</em>", visible);
    if (pos == npos) {
        return {};
    }
    Clean(title, ECleaning::BoldOnlyTitle);
    Clean(description, ECleaning::Description3);
    return {pos, MakeAd(std::move(title), std::move(description), std::move(visible))};
}

// The title link's text and its own address.
CScanStep<CSearchResult> ScanOrganic(const CResultPage& page, std::size_t pos) {
    static constexpr std::string_view kMarker = "<a class=\"yschttl";
    const std::size_t link = page.Find(pos, kMarker);
    if (link == npos) {
        return {};
    }
    // Title and href are both searched from just past the marker, so the href taken is the first
    // one after the marker, never one before it.
    const std::size_t afterMarker = link + kMarker.size();
    std::string title;
    std::size_t next = page.Find(afterMarker, ">");
    next = page.CutText(next == npos ? npos : next + 1, "</a>", title);
    std::string raw;
    std::size_t href = page.Find(afterMarker, "href=\"");
    href = page.CutAddress(href == npos ? npos : href + 6, "\"", raw);
    // The record needs both cuts; the next scan resumes after the title's "</a>", not after the
    // href.
    if (next == npos || href == npos) {
        return {};
    }
    Clean(title, ECleaning::BoldOnlyTitle);
    // Organic records carry no description; their address is the href after UnwrapRedirect.
    return {next, std::make_unique<CSearchResult>(std::move(title), "", UnwrapRedirect(raw))};
}

}  // namespace

void ParseYahooPage(const CResultPage& page, std::int32_t slot, CResultSlots& slots) {
    RequireCheckMarker(page.Lowered(), "yahoo", "Yahoo");
    CParsedPage parsed;
    std::string cut;
    // Without an "of about " ... " for" pair the total is 0; the comma and period are passed as
    // the separators the number may hold, as in "1,230,000".
    const std::int64_t total = CutAfterMarker(page.Lowered(), "of about ", " for", cut)
                                   ? ReadTotal(std::move(cut), {",", "."})
                                   : 0;
    const std::string firstKind = AdMarker("<div><a href=");
    const std::string secondKind = AdMarker("<li><a href=");
    // Both ad scans start at 0 and fill the same side-ad collection, the first layout scanned
    // before the second; no top ads are filled here.
    RunScan(page, 0, *parsed.sideAds, [&](const CResultPage& scanned, std::size_t at) {
        return ScanFirstKindAd(scanned, at, firstKind);
    });
    RunScan(page, 0, *parsed.sideAds, [&](const CResultPage& scanned, std::size_t at) {
        return ScanSecondKindAd(scanned, at, secondKind);
    });
    // kOrganicCap, 10, is passed only to the organic scan; the ad scans get no such argument.
    RunScan(page, 0, *parsed.organic, ScanOrganic, kOrganicCap);
    StoreInSlot(std::move(parsed), total, slot, slots);
}

void ParseYahooPage(std::string page, std::int32_t slot, CResultSlots& slots) {
    ParseYahooPage(CResultPage(std::move(page)), slot, slots);
}

}  // namespace lze
