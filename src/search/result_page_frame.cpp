#include "search/result_page_frame.h"

#include "engine/file_parser.h"
#include "search/search_engines.h"

namespace lze {

CScanStep<CSearchResult> ScanOrganicResult(std::string_view page, std::size_t pos,
                                           std::string_view marker) {
    pos = CFileParser::Find(page, pos, marker);
    if (pos == npos) {
        return {};
    }
    pos = CFileParser::Find(page, pos + marker.size(), "href=\"");
    if (pos == npos) {
        return {};
    }
    std::string raw;
    const std::size_t next = CFileParser::CutBefore(page, pos + 6, "\"", raw);
    if (next == npos) {
        return {};
    }
    return {next, std::make_unique<CSearchResult>("", "", UnwrapRedirect(raw))};
}

void ScanOrganicResults(std::string_view page, std::size_t pos, std::string_view marker,
                        CSearchResults& out, std::size_t cap) {
    RunScan(
        page, pos, out,
        [marker](std::string_view text, std::size_t at) {
            return ScanOrganicResult(text, at, marker);
        },
        cap);
}

std::string UnwrapRedirect(std::string_view raw) {
    if (!raw.starts_with("/url?")) {
        return std::string(raw);
    }
    const std::size_t query = raw.find("&q=");
    if (query == std::string_view::npos) {
        return std::string(raw);
    }
    std::string_view target = raw.substr(query + 3);
    return std::string(target.substr(0, target.find("&e=")));
}

void Clean(std::string& text, ECleaning cleaning) {
    RemoveAll(text, "<b>");
    RemoveAll(text, "</b>");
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
                                            std::move(visibleUrl), std::move(absoluteUrl), 0);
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
        if (value < (kMin + digit) / 10) {
            return negative ? kMin : kMax;
        }
        value = value * 10 - digit;
    }
    if (negative) {
        return value;
    }
    return value == kMin ? kMax : -value;
}

bool CutAfterMarker(std::string_view page, std::string_view marker, std::string_view end,
                    std::string& out) {
    const std::size_t pos = CFileParser::Find(page, 0, marker);
    if (pos == npos) {
        return false;
    }
    return CFileParser::CutBefore(page, pos + marker.size(), end, out) != npos;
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
    parsed.organic->SetTotal(total);
    slots.m_organic[slot] = std::move(parsed.organic);
}

}  // namespace lze
