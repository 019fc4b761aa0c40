/*
 * Holds the machinery the result-page parsers share. Markers are found and texts are cut in the
 * lower-cased view of a CResultPage, while addresses are copied from the original at the same
 * offsets. Each scan step turns one cut into a record; its texts are then unwrapped, cleaned or
 * read as a number. A parser ends by moving its three collections into one slot of CResultSlots,
 * and a page without its engine's check marker throws CInvalidResultPage before any parsing
 * starts.
 */
#include "search/result_page_frame.h"

#include "engine/html_text.h"
#include "engine/text.h"
#include "engine/url.h"
#include "search/search_engines.h"

namespace lze {

// The owned strings are declared before the views, so they are built first and the views bind to
// them; copying and moving are unavailable, so the views cannot point into another object's
// strings.
CResultPage::CResultPage(std::string page)
    : m_strOwnedPage(std::move(page)),
      m_strOwnedLowered(LowerCase(m_strOwnedPage)),
      m_page(m_strOwnedPage),
      m_lowered(m_strOwnedLowered) {}

std::size_t CResultPage::Find(std::size_t pos, std::string_view marker) const {
    return lze::Find(m_lowered, pos, marker);  // the member of the same name hides it
}

std::size_t CResultPage::CutText(std::size_t pos, std::string_view end, std::string& out) const {
    return CutBefore(m_lowered, pos, end, out);
}

std::size_t CResultPage::CutAddress(std::size_t pos, std::string_view end, std::string& out) const {
    std::string lowered;
    const std::size_t next = CutBefore(m_lowered, pos, end, lowered);
    if (next != npos) {
        // The lower-cased cut has the original's length, so the same span of m_page is copied; out
        // stays untouched on failure.
        out.assign(m_page.substr(pos, lowered.size()));
    }
    return next;
}

CScanStep<CSearchResult> ScanOrganicResult(const CResultPage& page, std::size_t pos,
                                           std::string_view marker) {
    pos = page.Find(pos, marker);
    if (pos == npos) {
        return {};
    }
    // The search starts just past the marker, so the href that follows the marker is used.
    pos = page.Find(pos + marker.size(), "href=\"");
    if (pos == npos) {
        return {};
    }
    std::string raw;
    // Adding 6 skips "href=\"", the address ends at the closing quote, and the next step resumes
    // just after it.
    const std::size_t next = page.CutAddress(pos + 6, "\"", raw);
    if (next == npos) {
        return {};
    }
    // Organic records carry only the address; their title and description are empty.
    return {next, std::make_unique<CSearchResult>("", "", UnwrapRedirect(raw))};
}

void ScanOrganicResults(const CResultPage& page, std::size_t pos, std::string_view marker,
                        CSearchResults& out, std::size_t cap) {
    RunScan(
        page, pos, out,
        [marker](const CResultPage& text, std::size_t at) {
            return ScanOrganicResult(text, at, marker);
        },
        cap);
}

namespace {

// The text from `from` up to the first `end` after it (all of it without one).
std::string_view UpTo(std::string_view raw, std::string_view lowered, std::size_t from,
                      std::string_view end) {
    const std::size_t stop = lowered.find(end, from);
    // Offsets found in lowered fit raw because lower-casing keeps every byte in place.
    return raw.substr(from, stop == std::string_view::npos ? std::string_view::npos : stop - from);
}

// A target taken from a redirect that carries it as a whole encoded address: it replaces the
// link only when it is an address, so that a redirect we cannot read stays as it was.
std::string RecoveredTarget(std::string_view raw, std::string_view target) {
    std::string decoded = PercentDecode(target);
    return IsHarvestableAddress(decoded) ? decoded : std::string(raw);
}

}  // namespace

std::string UnwrapRedirect(std::string_view raw) {
    // Prefixes and separators are looked for in a lower-cased copy, as every marker is; the
    // target is taken from the link as it was.
    const std::string lowered = LowerCase(raw);
    if (lowered.starts_with("/url?q=")) {
        // Google's layout of 2008: the target comes first, its own "&" encoded as "%26".
        return RecoveredTarget(raw, UpTo(raw, lowered, 7, "&"));
    }
    if (lowered.starts_with("/url?")) {
        // This is reached only when the link does not start with "/url?q=", which takes
        // precedence.
        const std::size_t query = lowered.find("&q=");
        if (query == std::string::npos) {
            return std::string(raw);
        }
        // Unlike the other forms, this target is decoded and returned without the address check.
        return PercentDecode(UpTo(raw, lowered, query + 3, "&e="));
    }
    const std::string yahoo = "http://" + std::string(kYahooAdRedirectHost) + "/";
    if (lowered.starts_with(yahoo)) {
        // Yahoo's result links: "http://rds.yahoo.com/_ylt=.../**http%3a//target".
        const std::size_t stars = lowered.find("**", yahoo.size());
        if (stars != std::string::npos) {
            return RecoveredTarget(raw, raw.substr(stars + 2));
        }
    }
    return std::string(raw);
}

void Clean(std::string& text, ECleaning cleaning) {
    RemoveAll(text, "<b>");
    RemoveAll(text, "</b>");
    // Each kind stops at its own step: BoldOnlyTitle after the bold tags and Description3 after
    // <br>, while FullTitle skips the <br> step.
    if (cleaning == ECleaning::BoldOnlyTitle) {
        return;
    }
    if (cleaning != ECleaning::FullTitle) {
        ReplaceAll(text, "<br>", "\n");
    }
    if (cleaning == ECleaning::Description3) {
        return;
    }
    if (cleaning == ECleaning::Description2) {
        RemoveAll(text, "</h3><p>");
    }
    ReplaceAll(text, "&nbsp;", " ");
    ReplaceAll(text, "  ", " ");
}

std::unique_ptr<CAdvertisement> MakeAd(std::string title, std::string description,
                                       std::string visibleUrl) {
    std::string absoluteUrl = Contains(visibleUrl, "http://") ? visibleUrl : "http://" + visibleUrl;
    return std::make_unique<CAdvertisement>(std::move(title), std::move(description),
                                            std::move(visibleUrl), std::move(absoluteUrl));
}

std::int64_t ReadTotal(std::string text, std::initializer_list<std::string_view> removals) {
    for (std::string_view removal : removals) {
        RemoveAll(text, removal);
    }
    std::size_t pos = 0;
    auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (pos < text.size() && isSpace(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // Accumulated on the negative side, which holds the whole range.
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        const int digit = text[pos] - '0';
        // This tests value*10 - digit >= kMin before computing it; division toward zero rounds the
        // negative bound up, which is the exact limit for an integer value.
        if (value < (kMin + digit) / 10) {
            return negative ? kMin : kMax;
        }
        value = value * 10 - digit;
    }
    if (negative) {
        return value;
    }
    // For example, "9223372036854775808" accumulates to kMin, whose negation does not fit, so it
    // is held at kMax; "-9223372036854775808" returns kMin itself.
    return value == kMin ? kMax : -value;
}

bool CutAfterMarker(std::string_view page, std::string_view marker, std::string_view end,
                    std::string& out) {
    // The search runs in the view it is given, so callers pass the lower-cased page with
    // lower-case markers.
    const std::size_t pos = Find(page, 0, marker);
    if (pos == npos) {
        return false;
    }
    return CutBefore(page, pos + marker.size(), end, out) != npos;
}

void RequireCheckMarker(std::string_view page, std::string_view checkMarker,
                        std::string_view engineName) {
    if (!Contains(page, checkMarker)) {
        throw CInvalidResultPage("Invalid " + std::string(engineName) + " web page format");
    }
}

void StoreInSlot(CParsedPage parsed, std::int64_t total, std::int32_t slot, CResultSlots& slots) {
    slots.m_topAds[slot] = std::move(parsed.topAds);
    slots.m_sideAds[slot] = std::move(parsed.sideAds);
    // The total is carried on the organic collection and is set before that collection moves into
    // the map.
    parsed.organic->SetTotal(total);
    slots.m_organic[slot] = std::move(parsed.organic);
}

}  // namespace lze
