// What the five result-page parsers share: the page with its lower-cased copy, the scan loop,
// the organic result scanner, the cleaning sets, total reading, redirect unwrapping and the
// storing of the collections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>

#include "engine/text.h"
#include "search/search_records.h"

namespace lze {

// A result page as the parsers read it. Markers are found in a lower-cased copy, so that the
// page's own capitals do not matter; titles and texts are cut from that copy. Addresses are cut
// from the page as it was, at the same positions: lower-casing maps byte to byte, and a server
// with case-sensitive paths (or a video id) needs the address exactly as the page wrote it.
class CResultPage {
  public:
    // A page and its lower-cased copy, kept by the caller while this is in use: the page
    // harvest lower-cases a page once for all its steps.
    CResultPage(std::string_view page, std::string_view lowered)
        : m_page(page), m_lowered(lowered) {}
    // Owns the page and lower-cases it itself.
    explicit CResultPage(std::string page);
    CResultPage(const CResultPage&) = delete;
    CResultPage& operator=(const CResultPage&) = delete;

    std::string_view Lowered() const { return m_lowered; }

    // Plain search in the lower-cased copy from `pos`; npos when absent or `pos` is npos.
    std::size_t Find(std::size_t pos, std::string_view marker) const;
    // The lower-cased text from `pos` up to the next `end`, and the position just after that
    // `end`; npos (and `out` untouched) when `end` is missing or `pos` is npos.
    std::size_t CutText(std::size_t pos, std::string_view end, std::string& out) const;
    // As CutText, but the bytes come from the page as it was.
    std::size_t CutAddress(std::size_t pos, std::string_view end, std::string& out) const;

  private:
    std::string m_strOwnedPage;
    std::string m_strOwnedLowered;
    std::string_view m_page;
    std::string_view m_lowered;
};

// One step of a scan: where the next step resumes and the record found, or `next == npos`
// when the scan is over.
template <typename Record>
struct CScanStep {
    std::size_t next = npos;
    std::unique_ptr<Record> record;
};

inline constexpr std::size_t kNoCap = std::numeric_limits<std::size_t>::max();

// Calls `scanner(page, pos)` from `pos` and appends every record it yields until it yields
// none or `cap` records are in. A scanner that does not move forward ends the scan, so a
// malformed page can never make it loop.
template <typename Page, typename Collection, typename Scanner>
void RunScan(const Page& page, std::size_t pos, Collection& out, Scanner scanner,
             std::size_t cap = kNoCap) {
    std::size_t added = 0;
    while (pos != npos && added < cap) {
        auto step = scanner(page, pos);
        if (step.next == npos || step.next <= pos || !step.record) {
            return;
        }
        out.Add(std::move(step.record));
        ++added;
        pos = step.next;
    }
}

// The organic result after marker `marker` from `pos`: the address of the first href that
// follows it, redirects unwrapped.
CScanStep<CSearchResult> ScanOrganicResult(const CResultPage& page, std::size_t pos,
                                           std::string_view marker);

// Scans organic results over the page from `pos`, at most `cap` of them.
void ScanOrganicResults(const CResultPage& page, std::size_t pos, std::string_view marker,
                        CSearchResults& out, std::size_t cap = kNoCap);

// The target of an engine's click redirect, percent-decoded; any other link as it is.
// - "/url?q=<target>&...": the target is the first parameter, up to the next "&".
// - "/url?...&q=<target>&e=...": the target between "&q=" and "&e=", or everything after
//   "&q=" when no "&e=" follows; without "&q=" the link stays raw.
// - "http://<Yahoo's click-redirect host>/...**<target>": the target after the first "**".
// A first-parameter or "**" redirect whose target is no harvestable address stays raw.
// Prefixes are compared whatever their case; the target keeps its own.
std::string UnwrapRedirect(std::string_view raw);

enum class ECleaning {
    FullTitle,      // bold tags, &nbsp;, doubled spaces
    BoldOnlyTitle,  // bold tags
    Description1,   // bold tags, <br> to line feed, &nbsp;, doubled spaces
    Description2,   // as Description1, and "</h3><p>" removed
    Description3,   // bold tags, <br> to line feed
};
void Clean(std::string& text, ECleaning cleaning);

// An ad with the given texts; its absolute address is the visible one when that holds
// "http://", otherwise "http://" before it.
std::unique_ptr<CAdvertisement> MakeAd(std::string title, std::string description,
                                       std::string visibleUrl);

// Removes every `removals` entry in order, then reads a signed decimal number: leading white
// space, an optional sign, digits up to the first other character. No digits give 0; a number
// beyond the 64-bit range is held at its limit.
std::int64_t ReadTotal(std::string text, std::initializer_list<std::string_view> removals);

// The text between `marker` (first found from 0) and the next `end`; false when either is
// missing. Every engine's total starts this way.
bool CutAfterMarker(std::string_view page, std::string_view marker, std::string_view end,
                    std::string& out);

// Throws CInvalidResultPage("Invalid <engine> web page format") when `checkMarker` is absent.
void RequireCheckMarker(std::string_view page, std::string_view checkMarker,
                        std::string_view engineName);

// The three collections one parser fills.
struct CParsedPage {
    std::unique_ptr<CAdvertisements> topAds = std::make_unique<CAdvertisements>();
    std::unique_ptr<CAdvertisements> sideAds = std::make_unique<CAdvertisements>();
    std::unique_ptr<CSearchResults> organic = std::make_unique<CSearchResults>();
};

// Stores the collections in `slot`, destroying whatever that slot held.
void StoreInSlot(CParsedPage parsed, std::int64_t total, std::int32_t slot, CResultSlots& slots);

}  // namespace lze
