/*
 * Turns a loaded page into keywords and follow-up addresses. OnPageLoaded brings the page to
 * Windows-1251, and HarvestPage collects tag phrases and body keywords into m_pageKeywords and
 * page links into m_resultUrls. When the address belongs to a search engine, HarvestSearchResults
 * parses the page into m_slots and replaces m_resultUrls with the addresses of the ads and
 * results. m_strPageUrl and m_pageKeywords are reset for each page.
 */
#include "results/page_harvest.h"

#include "engine/charset.h"
#include "search/search_engines.h"

namespace lze {

void CPageHarvest::OnPageLoaded(const CPageDelivery& delivery, const CHarvestSettings& settings) {
    const std::string_view raw = CutAtNul(delivery.page);
    if (delivery.isWindows1251) {
        ProcessPage(delivery.url, std::string(raw), settings);
    } else {
        ProcessPage(delivery.url, PageToWindows1251(raw), settings);
    }
}

void CPageHarvest::ProcessPage(const std::string& url, const std::string& page,
                               const CHarvestSettings& settings) {
    HarvestPage(url, page, settings);
}

void CPageHarvest::HarvestPage(const std::string& url, const std::string& page,
                               const CHarvestSettings& s) {
    m_strPageUrl = url;
    m_pageKeywords.clear();

    // Tag phrases in their fixed order, each only when its setting is on.
    auto addTagPhrases = [&](auto extract) {
        StringList phrases;
        extract(phrases);
        CFileParser::AddTagPhrases(m_pageKeywords, phrases, s);
    };
    if (s.bShouldExtractKeywordsFromMetaTags) {
        addTagPhrases([&](StringList& out) { CFileParser::ExtractMetaKeywords(page, out); });
    }
    if (s.bGrabAlt) {
        addTagPhrases([&](StringList& out) { CFileParser::ExtractImageAlts(page, out); });
    }
    const bool headings[] = {s.bGrabH1, s.bGrabH2, s.bGrabH3, s.bGrabH4, s.bGrabH5};
    static constexpr std::string_view kHeadingTags[] = {"h1", "h2", "h3", "h4", "h5"};
    for (std::size_t i = 0; i < 5; ++i) {
        if (headings[i]) {
            addTagPhrases(
                [&](StringList& out) { CFileParser::ExtractTagText(page, out, kHeadingTags[i]); });
        }
    }
    if (s.bGrabTitle) {
        addTagPhrases([&](StringList& out) { CFileParser::ExtractTagText(page, out, "title"); });
    }
    if (s.bGrabTagTitle) {
        addTagPhrases([&](StringList& out) { CFileParser::ExtractTitleAttributes(page, out); });
    }

    if (s.bShouldExtractKeywordsFromHTML) {
        CFileParser::ExtractBodyKeywords(page, m_pageKeywords, s);
    }

    // m_resultUrls is not cleared here, so links accumulate across pages unless a search result
    // page replaces them.
    CFileParser::ExtractLinks(page, CFileParser::GetHostName(url), url, m_resultUrls);

    HarvestSearchResults(url, page);

    // Duplicates are removed last, across the phrases from every source together.
    CFileParser::RemoveDuplicates(m_pageKeywords);
}

void CPageHarvest::HarvestSearchResults(const std::string& url, const std::string& page) {
    // Parsers in this order; each one whose marker occurs in the address runs.
    using Parser = void (*)(std::string, std::int32_t, CResultSlots&);
    static constexpr std::pair<ESearchEngine, Parser> kParsers[] = {
        {ESearchEngine::Google, ParseGooglePage}, {ESearchEngine::Rambler, ParseRamblerPage},
        {ESearchEngine::Yahoo, ParseYahooPage},   {ESearchEngine::Msn, ParseMsnPage},
        {ESearchEngine::Yandex, ParseYandexPage},
    };
    bool isResultPage = false;
    for (auto [engine, parser] : kParsers) {
        // Any matching marker makes this a result page; the state below is cleared only then, so
        // other pages keep their links.
        isResultPage = isResultPage || Contains(url, SearchEngine(engine).marker);
    }
    if (!isResultPage) {
        return;
    }
    m_slots.Clear();
    m_pTopAds = nullptr;
    m_pSideAds = nullptr;
    m_pOrganic = nullptr;
    // This drops the links ExtractLinks just added, so a result page yields only ad and result
    // addresses.
    m_resultUrls.clear();
    // The page is lower-cased once, and each matching parser gets that copy, always for slot 1; if
    // two markers match, the later parser's collections replace the earlier ones.
    const std::string lowered = LowerCase(page);
    try {
        for (auto [engine, parser] : kParsers) {
            if (Contains(url, SearchEngine(engine).marker)) {
                parser(lowered, 1, m_slots);
            }
        }
    } catch (const CInvalidResultPage&) {
        return;  // a page the parser rejects yields no result addresses
    }
    // Each pointer refers into the collection held by slot 1 of m_slots, or is null when no parser
    // stored one; it is valid only until m_slots is next cleared.
    auto slotOne = [](const auto& map) -> decltype(map.begin()->second.get()) {
        auto it = map.find(1);
        return it == map.end() ? nullptr : it->second.get();
    };
    m_pTopAds = slotOne(m_slots.m_topAds);
    m_pSideAds = slotOne(m_slots.m_sideAds);
    m_pOrganic = slotOne(m_slots.m_organic);
    // An empty address is never fetched, whichever record it comes from.
    auto append = [this](std::string address) {
        if (!address.empty()) {
            m_resultUrls.push_back(std::move(address));
        }
    };
    // Addresses are added in order: top ads, side ads, then organic results.
    for (const CAdvertisements* ads : {m_pTopAds, m_pSideAds}) {
        if (ads != nullptr) {
            for (const auto& ad : ads->m_ads) {
                append(ad->Address());
            }
        }
    }
    if (m_pOrganic != nullptr) {
        for (const auto& result : m_pOrganic->m_results) {
            append(result->Address());
        }
    }
}

}  // namespace lze
