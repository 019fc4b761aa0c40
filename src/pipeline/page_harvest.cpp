#include "pipeline/page_harvest.h"

#include "engine/charset.h"
#include "search/search_engines.h"

namespace lze {

void CPageHarvest::OnPageLoaded(const CPageDelivery& delivery, const CHarvestSettings& settings) {
    const std::string_view raw = CutAtNul(delivery.page);
    if (delivery.isWindows1251) {
        ProcessPage(delivery.url, std::string(raw), settings, delivery.collectLinks);
    } else {
        ProcessPage(delivery.url, PageToWindows1251(raw), settings, delivery.collectLinks);
    }
}

void CPageHarvest::OnPageLoaded(CPageDelivery&& delivery, const CHarvestSettings& settings) {
    // The delivered bytes go as soon as the page is converted: a large page is not held twice
    // while it is harvested.
    std::string page;
    delivery.page.resize(CutAtNul(delivery.page).size());
    if (delivery.isWindows1251) {
        page = std::move(delivery.page);
    } else {
        page = PageToWindows1251(delivery.page);
        std::string().swap(delivery.page);
    }
    ProcessPage(delivery.url, page, settings, delivery.collectLinks);
}

void CPageHarvest::ProcessPage(const std::string& url, const std::string& page,
                               const CHarvestSettings& settings, bool collectLinks) {
    HarvestPage(url, page, settings, collectLinks);
}

void CPageHarvest::HarvestPage(const std::string& url, const std::string& page,
                               const CHarvestSettings& s, bool collectLinks) {
    m_strPageUrl = url;
    m_pageKeywords.clear();

    // The extractions below read the page lower-cased; lower-case it once for all of them.
    std::string lowered = LowerCase(page);
    const bool anyTagText =
        s.bGrabH1 || s.bGrabH2 || s.bGrabH3 || s.bGrabH4 || s.bGrabH5 || s.bGrabTitle;
    const CTagOpeners openers =
        anyTagText ? CFileParser::FindTagOpeners(CLowerCasedPage{lowered}) : CTagOpeners{};
    const CLowerCasedPage lowerPage{lowered, &openers};

    // Tag phrases in their fixed order, each only when its setting is on.
    auto addTagPhrases = [&](auto extract) {
        StringList phrases;
        extract(phrases);
        CFileParser::AddTagPhrases(m_pageKeywords, phrases, s);
    };
    if (s.bShouldExtractKeywordsFromMetaTags) {
        addTagPhrases([&](StringList& out) { CFileParser::ExtractMetaKeywords(lowerPage, out); });
    }
    if (s.bGrabAlt) {
        addTagPhrases([&](StringList& out) { CFileParser::ExtractImageAlts(lowerPage, out); });
    }
    const bool headings[] = {s.bGrabH1, s.bGrabH2, s.bGrabH3, s.bGrabH4, s.bGrabH5};
    static constexpr std::string_view kHeadingTags[] = {"h1", "h2", "h3", "h4", "h5"};
    for (std::size_t i = 0; i < 5; ++i) {
        if (headings[i]) {
            addTagPhrases([&](StringList& out) {
                CFileParser::ExtractTagText(lowerPage, out, kHeadingTags[i]);
            });
        }
    }
    if (s.bGrabTitle) {
        addTagPhrases(
            [&](StringList& out) { CFileParser::ExtractTagText(lowerPage, out, "title"); });
    }
    if (s.bGrabTagTitle) {
        addTagPhrases(
            [&](StringList& out) { CFileParser::ExtractTitleAttributes(lowerPage, out); });
    }

    // Nothing after the body step changes the keywords, so the duplicates go with it, where
    // the body phrases need not be compared as strings. The lower-cased page is read for the
    // last time: the body text is made in its buffer.
    if (s.bShouldExtractKeywordsFromHTML) {
        CFileParser::ExtractBodyKeywordsUnique(std::move(lowered), m_pageKeywords, s);
    } else {
        CFileParser::RemoveDuplicates(m_pageKeywords);
    }

    if (collectLinks) {
        CFileParser::ExtractLinks(page, CFileParser::GetHostName(url), url, m_resultUrls);
    } else {
        m_resultUrls.clear();
    }

    HarvestSearchResults(url, page);
}

void CPageHarvest::HarvestSearchResults(const std::string& url, const std::string& page) {
    if (!IsSearchEngineAddress(url)) {
        return;
    }
    // Parsers in this order; each one whose marker occurs in the address runs, and a later
    // one's collections replace an earlier one's.
    using Parser = void (*)(std::string, std::int32_t, CResultSlots&);
    static constexpr std::pair<ESearchEngine, Parser> kParsers[] = {
        {ESearchEngine::Google, ParseGooglePage}, {ESearchEngine::Rambler, ParseRamblerPage},
        {ESearchEngine::Yahoo, ParseYahooPage},   {ESearchEngine::Msn, ParseMsnPage},
        {ESearchEngine::Yandex, ParseYandexPage},
    };
    static constexpr std::int32_t kSlot = 1;
    m_slots.Clear();
    m_pTopAds = nullptr;
    m_pSideAds = nullptr;
    m_pOrganic = nullptr;
    m_resultUrls.clear();
    try {
        for (auto [engine, parser] : kParsers) {
            if (Contains(url, SearchEngine(engine).marker)) {
                // The page as it was: a parser finds its markers in a lower-cased copy of its
                // own and takes the addresses from the page, so they keep their case.
                parser(page, kSlot, m_slots);
            }
        }
    } catch (const std::exception&) {
        // A rejected page yields no result addresses. An earlier engine of the same address
        // may have stored its collections already; they go too, so the page state is either
        // a whole parse or none.
        m_slots.Clear();
        return;
    }
    auto slotEntry = [](const auto& map) -> decltype(map.begin()->second.get()) {
        auto it = map.find(kSlot);
        return it == map.end() ? nullptr : it->second.get();
    };
    m_pTopAds = slotEntry(m_slots.m_topAds);
    m_pSideAds = slotEntry(m_slots.m_sideAds);
    m_pOrganic = slotEntry(m_slots.m_organic);
    // Only real addresses are fetched: Rambler and Yandex ads carry none, a record cut from
    // markup its parser does not know may carry markup or a stray word instead, and a relative
    // link leads back into the engine.
    auto append = [this](std::string address) {
        if (IsHarvestableAddress(address)) {
            m_resultUrls.push_back(std::move(address));
        }
    };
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
