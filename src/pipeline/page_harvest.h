// The page harvest: every page the browser shows or a run fetches passes through here.
// CPageHarvest is the results panel's page state together with the operations that fill it;
// it is plain data, so a worker can fill one and hand it to the window whole.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/harvest_settings.h"
#include "engine/keyword_lines.h"
#include "engine/text.h"
#include "search/search_records.h"

namespace lze {

// What every caller hands in.
struct CPageDelivery {
    std::string url;
    std::string page;          // raw bytes as received
    bool interactive = false;  // shown in the browser view (true) or fetched by a run
    // The browser view converts its Unicode document to Windows-1251 itself; the
    // charset step must not run again on such a page.
    bool isWindows1251 = false;
    // The charset the page's HTTP answer named in its Content-Type (CharsetOfContentType),
    // for a page that names none itself; empty when unknown.
    std::string headerCharset{};
    // The page's links (m_resultUrls) are wanted: the window and the runs follow them. A
    // caller that only lists keywords turns this off and skips the tag scan and link join;
    // m_resultUrls is then empty, or holds a result page's result addresses.
    bool collectLinks = true;
    // Where each keyword came from and its count in the body text are recorded too
    // (m_keywordSources, m_keywordCounts), in the same pass, for the site report.
    bool recordSources = false;
    // The keywords are wanted as the text of their lines (m_keywordLines), as a command line
    // prints them, and not as a list (m_pageKeywords stays empty): a page's whole vocabulary
    // is then made without a string for each phrase.
    bool keywordLines = false;
};

class CPageHarvest {
  public:
    CPageHarvest() = default;
    CPageHarvest(CPageHarvest&&) noexcept = default;
    CPageHarvest& operator=(CPageHarvest&&) noexcept = default;

    // Charset step, then HarvestPage. Autosave and display are the caller's (they need the
    // panel's check marks and the file), see results/autosave.h.
    void OnPageLoaded(const CPageDelivery& delivery, const CHarvestSettings& settings);
    // The same, taking the delivered bytes over: they are converted and harvested in their
    // own buffer where they can be.
    void OnPageLoaded(CPageDelivery&& delivery, const CHarvestSettings& settings);
    // The harvest of a Windows-1251 page.
    void HarvestPage(const std::string& url, const std::string& page,
                     const CHarvestSettings& settings, bool collectLinks = true,
                     bool recordSources = false, bool keywordLines = false);
    void HarvestPage(const std::string& url, std::string&& page, const CHarvestSettings& settings,
                     bool collectLinks = true, bool recordSources = false,
                     bool keywordLines = false);

    std::string m_strPageUrl;
    StringList m_pageKeywords;
    // The same keywords as lines when the delivery asked for them (keywordLines), empty
    // otherwise.
    CKeywordLines m_keywordLines;
    // Parallel to the keywords (m_pageKeywords or m_keywordLines) when the delivery asked for them
    // (recordSources), empty otherwise. Sources: the parts of the page (EKeywordSource bits,
    // pipeline/keyword_sources.h) whose phrases, under the tag phrase rules, give the keyword
    // (whether or not its place in the list came from them), and kSourceBody where the body step
    // counted it. Counts: that count, 0 where the body did not count it (see
    // ExtractBodyKeywordsUnique).
    std::vector<std::uint16_t> m_keywordSources;
    std::vector<std::int32_t> m_keywordCounts;
    StringList m_resultUrls;
    CResultSlots m_slots;
    // The slot-1 collections after the last result page (non-owning; null otherwise).
    const CAdvertisements* m_pTopAds = nullptr;
    const CAdvertisements* m_pSideAds = nullptr;
    const CSearchResults* m_pOrganic = nullptr;

  private:
    // The page the links are read from when it is not the page harvested: the page before its
    // conversion to Windows-1251, in its charset.
    struct CLinkSource {
        std::string_view page;
        std::string_view charset;
    };
    // page: the page as it came, for its links and a result page's records; null when
    // neither is wanted. lowered: the page lower-cased.
    void HarvestLowered(const std::string& url, const std::string* page, std::string lowered,
                        const CHarvestSettings& settings, bool collectLinks, bool recordSources,
                        bool keywordLines, const CLinkSource* linkSource = nullptr);
    // m_keywordSources from the tag phrases as the parts gave them (each with its part's
    // bit, duplicates and all) and m_keywordCounts.
    void RecordSources(const StringList& tagPhrases, const std::vector<std::uint16_t>& tagSources);
    void HarvestSearchResults(const std::string& url, const std::string& page,
                              std::string_view lowered);
};

}  // namespace lze
