#include "pipeline/page_harvest.h"

#include <utility>

#include "engine/body_keywords.h"
#include "engine/charset.h"
#include "engine/keyword_counter.h"
#include "engine/link_join.h"
#include "engine/page_parser.h"
#include "engine/search_engine_table.h"
#include "engine/text.h"
#include "engine/word_table.h"
#include "pipeline/keyword_sources.h"
#include "search/result_page_frame.h"
#include "search/result_pages.h"

namespace lze {

void CPageHarvest::OnPageLoaded(const CPageDelivery& delivery, const CHarvestSettings& settings) {
    OnPageLoaded(CPageDelivery(delivery), settings);
}

void CPageHarvest::OnPageLoaded(CPageDelivery&& delivery, const CHarvestSettings& settings) {
    // The delivered bytes are converted where they are: a large page is not held twice while
    // it is harvested.
    std::string page = std::move(delivery.page);
    if (delivery.isWindows1251) {
        page.resize(CutAtNul(page).size());
        HarvestPage(delivery.url, std::move(page), settings, delivery.collectLinks,
                    delivery.recordSources, delivery.keywordLines);
        return;
    }
    TakePageBytes(page);
    const std::string charset = PageCharset(page, delivery.headerCharset);
    if (!delivery.collectLinks || charset.empty()) {
        ConvertPageFromCharset(page, charset);
        HarvestPage(delivery.url, std::move(page), settings, delivery.collectLinks,
                    delivery.recordSources, delivery.keywordLines);
        return;
    }
    // The conversion gives characters the code page lacks their ASCII form, which would send
    // a link to another address: the links are read from the page as it came.
    const std::string original = page;
    ConvertPageFromCharset(page, charset);
    const CLinkSource linkSource{original, charset};
    HarvestLowered(delivery.url, &page, LowerCase(page), settings, true, delivery.recordSources,
                   delivery.keywordLines, &linkSource);
}

void CPageHarvest::HarvestPage(const std::string& url, const std::string& page,
                               const CHarvestSettings& settings, bool collectLinks,
                               bool recordSources, bool keywordLines) {
    HarvestLowered(url, &page, LowerCase(page), settings, collectLinks, recordSources,
                   keywordLines);
}

void CPageHarvest::HarvestPage(const std::string& url, std::string&& page,
                               const CHarvestSettings& settings, bool collectLinks,
                               bool recordSources, bool keywordLines) {
    // Only the links and a result page's records keep the letters' case; without them the
    // page itself becomes the lower-cased copy.
    if (collectLinks || IsSearchEngineAddress(url)) {
        HarvestPage(url, std::as_const(page), settings, collectLinks, recordSources, keywordLines);
        return;
    }
    LowerCaseInPlace(page);
    HarvestLowered(url, nullptr, std::move(page), settings, collectLinks, recordSources,
                   keywordLines);
}

void CPageHarvest::HarvestLowered(const std::string& url, const std::string* page,
                                  std::string lowered, const CHarvestSettings& s, bool collectLinks,
                                  bool recordSources, bool keywordLines,
                                  const CLinkSource* linkSource) {
    m_strPageUrl = url;
    m_pageKeywords.clear();
    m_keywordLines.Clear();
    m_keywordSources.clear();
    m_keywordCounts.clear();

    // One scan finds where every tag the extractions below read may start.
    const bool anyTag = s.bGrabH1 || s.bGrabH2 || s.bGrabH3 || s.bGrabH4 || s.bGrabH5 ||
                        s.bGrabTitle || s.bShouldExtractKeywordsFromMetaTags || s.bGrabAlt;
    const CTagOpeners openers = anyTag ? FindTagOpeners(CLowerCasedPage{lowered}) : CTagOpeners{};
    const CLowerCasedPage lowerPage{lowered, anyTag ? &openers : nullptr};

    // Each tag phrase's part, parallel to the list as the tags leave it.
    std::vector<std::uint16_t> tagSources;

    // Tag phrases in their fixed order, each only when its setting is on.
    auto addTagPhrases = [&](auto extract, std::uint16_t source) {
        StringList phrases;
        extract(phrases);
        AddTagPhrases(m_pageKeywords, phrases, s);
        if (recordSources) {
            tagSources.resize(m_pageKeywords.size(), source);
        }
    };
    if (s.bShouldExtractKeywordsFromMetaTags) {
        addTagPhrases([&](StringList& out) { ExtractMetaKeywords(lowerPage, out); }, kSourceMeta);
    }
    if (s.bGrabAlt) {
        addTagPhrases([&](StringList& out) { ExtractImageAlts(lowerPage, out); }, kSourceAlt);
    }
    const bool headings[] = {s.bGrabH1, s.bGrabH2, s.bGrabH3, s.bGrabH4, s.bGrabH5};
    static constexpr std::string_view kHeadingTags[] = {"h1", "h2", "h3", "h4", "h5"};
    for (std::size_t i = 0; i < 5; ++i) {
        if (headings[i]) {
            addTagPhrases([&](StringList& out) { ExtractTagText(lowerPage, out, kHeadingTags[i]); },
                          static_cast<std::uint16_t>(kSourceH1 << i));
        }
    }
    if (s.bGrabTitle) {
        addTagPhrases([&](StringList& out) { ExtractTagText(lowerPage, out, "title"); },
                      kSourceTitle);
    }
    if (s.bGrabTagTitle) {
        addTagPhrases([&](StringList& out) { ExtractTitleAttributes(lowerPage, out); },
                      kSourceTitleAttribute);
    }

    // Every phrase a part gives marks that part, also where the stop words, the cap or the
    // duplicate removal drop it later: the mark goes to the list's one copy of the phrase.
    StringList tagPhrases;
    if (recordSources) {
        tagPhrases = m_pageKeywords;
    }

    if (collectLinks && linkSource != nullptr) {
        const std::string loweredSource = LowerCase(linkSource->page);
        ExtractLinks(
            linkSource->page, GetHostName(url),
            LinkBase(CLowerCasedPage{loweredSource}, linkSource->page, url, linkSource->charset),
            m_resultUrls, linkSource->charset);
    } else if (collectLinks) {
        ExtractLinks(*page, GetHostName(url), LinkBase(lowerPage, *page, url), m_resultUrls);
    } else {
        m_resultUrls.clear();
    }
    // A result page's addresses replace its links; its markers are found in the same
    // lower-cased copy.
    if (page != nullptr) {
        HarvestSearchResults(url, *page, lowered);
    }

    // Nothing after the body step changes the keywords, so the duplicates go with it, where
    // the body phrases need not be compared as strings. The lower-cased page is read for the
    // last time: the body text is made in its buffer.
    // The lines are written as the body phrases are made, unless the sources, which are
    // found over the list, are asked for too.
    const bool linesFromBody = keywordLines && !recordSources && s.bShouldExtractKeywordsFromHTML;
    if (linesFromBody) {
        ExtractBodyKeywordLines(std::move(lowered), m_pageKeywords, s, m_keywordLines);
    } else if (s.bShouldExtractKeywordsFromHTML) {
        ExtractBodyKeywordsUnique(std::move(lowered), m_pageKeywords, s,
                                  recordSources ? &m_keywordCounts : nullptr);
    } else {
        RemoveDuplicates(m_pageKeywords);
    }
    if (recordSources) {
        RecordSources(tagPhrases, tagSources);
    }
    if (keywordLines) {
        if (!linesFromBody) {
            m_keywordLines.AddEach(m_pageKeywords);
        }
        m_pageKeywords.clear();
    }
}

void CPageHarvest::RecordSources(const StringList& tagPhrases,
                                 const std::vector<std::uint16_t>& tagSources) {
    CWordTable tags(tagPhrases.size());
    std::vector<std::uint16_t> sources;
    for (std::size_t k = 0; k < tagPhrases.size(); ++k) {
        const std::uint32_t id = tags.Intern(tagPhrases[k]);
        if (id == sources.size()) {
            sources.push_back(0);
        }
        sources[id] |= tagSources[k];
    }
    m_keywordCounts.resize(m_pageKeywords.size());
    m_keywordSources.assign(m_pageKeywords.size(), 0);
    for (std::size_t k = 0; k < m_pageKeywords.size(); ++k) {
        const std::uint32_t id = tags.Find(m_pageKeywords[k]);
        m_keywordSources[k] =
            static_cast<std::uint16_t>((id != CWordTable::kAbsent ? sources[id] : 0) |
                                       (m_keywordCounts[k] > 0 ? kSourceBody : 0));
    }
}

void CPageHarvest::HarvestSearchResults(const std::string& url, const std::string& page,
                                        std::string_view lowered) {
    std::optional<StringList> addresses =
        HarvestResultPage(url, CResultPage(page, lowered), m_slots);
    if (!addresses) {
        return;
    }
    m_resultUrls = std::move(*addresses);
    auto slotEntry = [](const auto& map) -> decltype(map.begin()->second.get()) {
        auto it = map.find(kResultSlot);
        return it == map.end() ? nullptr : it->second.get();
    };
    m_pTopAds = slotEntry(m_slots.m_topAds);
    m_pSideAds = slotEntry(m_slots.m_sideAds);
    m_pOrganic = slotEntry(m_slots.m_organic);
}

}  // namespace lze
