/*
 * Parses a Yandex result page: after the company-site check marker and the Cyrillic total,
 * ad-market blocks become side ads holding title and text only, and organic results come from "<a
 * tabindex=" links through the shared organic scan. The string overload wraps the text in a
 * CResultPage first.
 */
#include "search/result_page_frame.h"
#include "search/search_engines.h"

namespace lze {

namespace {

constexpr std::size_t kOrganicCap = 10;

// Yandex ads show no address: the record holds their title and text only.
CScanStep<CAdvertisement> ScanAd(const CResultPage& page, std::size_t pos) {
    static constexpr std::string_view kMarker = "<div class=\"ad-market\">";
    // The title marker begins with a space, so it matches only a cat div preceded by one.
    static constexpr std::string_view kTitle = " <div class=\"cat\">";
    static constexpr std::string_view kText = "target=\"_blank\">";
    std::string title;
    std::string description;
    pos = page.Find(pos, kMarker);
    pos = page.Find(pos == npos ? npos : pos + kMarker.size(), kTitle);
    pos = page.CutText(pos == npos ? npos : pos + kTitle.size(), "</div>", title);
    pos = page.Find(pos, kText);
    pos = page.CutText(pos == npos ? npos : pos + kText.size(), "</div>", description);
    if (pos == npos) {
        return {};
    }
    Clean(title, ECleaning::BoldOnlyTitle);
    Clean(description, ECleaning::Description3);
    // Both address fields are empty, so Address() gives an empty string, which
    // IsHarvestableAddress turns down: Yandex ads add no address to a harvest.
    return {pos,
            std::make_unique<CAdvertisement>(std::move(title), std::move(description), "", "")};
}

}  // namespace

void ParseYandexPage(const CResultPage& page, std::int32_t slot, CResultSlots& slots) {
    RequireCheckMarker(page.Lowered(), "http://" + std::string(kYandexCompanyHost), "Yandex");
    CParsedPage parsed;
    std::string cut;
    // The total is cut between the Cyrillic marker and "</b>"; "&nbsp;" is passed as a separator
    // besides comma and period, and a missing marker gives 0.
    const std::int64_t total = CutAfterMarker(page.Lowered(), kYandexTotalMarker, "</b>", cut)
                                   ? ReadTotal(std::move(cut), {",", "&nbsp;", "."})
                                   : 0;
    RunScan(page, 0, *parsed.sideAds, ScanAd);
    ScanOrganicResults(page, 0, "<a tabindex=", *parsed.organic, kOrganicCap);
    StoreInSlot(std::move(parsed), total, slot, slots);
}

void ParseYandexPage(std::string page, std::int32_t slot, CResultSlots& slots) {
    ParseYandexPage(CResultPage(std::move(page)), slot, slots);
}

}  // namespace lze
