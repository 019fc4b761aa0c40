// Records of one search-engine result page and the slot maps that hold their collections.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lze {

struct CSearchResult {
    CSearchResult(std::string title, std::string description, std::string url)
        : m_strTitle(std::move(title)),
          m_strDescription(std::move(description)),
          m_strUrl(std::move(url)) {}
    std::string m_strTitle;
    std::string m_strDescription;
    std::string m_strUrl;
    // The address harvested next: m_strUrl without one leading and one trailing quote.
    std::string Address() const;
};

struct CAdvertisement {
    CAdvertisement(std::string title, std::string description, std::string visibleUrl,
                   std::string absoluteUrl)
        : m_strTitle(std::move(title)),
          m_strDescription(std::move(description)),
          m_strVisibleUrl(std::move(visibleUrl)),
          m_strAbsoluteUrl(std::move(absoluteUrl)) {}
    std::string m_strTitle;
    std::string m_strDescription;
    std::string m_strVisibleUrl;
    std::string m_strAbsoluteUrl;
    std::string Address() const { return m_strVisibleUrl; }
};

class CSearchResults {
  public:
    explicit CSearchResults(std::int64_t total = -1) : m_nTotal(total) {}
    void Add(std::unique_ptr<CSearchResult> result) { m_results.push_back(std::move(result)); }
    void SetTotal(std::int64_t total) { m_nTotal = total; }
    std::int64_t m_nTotal;
    std::vector<std::unique_ptr<CSearchResult>> m_results;
};

class CAdvertisements {
  public:
    explicit CAdvertisements(std::int32_t total = -1) : m_nTotal(total) {}
    void Add(std::unique_ptr<CAdvertisement> ad) { m_ads.push_back(std::move(ad)); }
    std::int32_t m_nTotal;
    std::vector<std::unique_ptr<CAdvertisement>> m_ads;
};

// Slot number to collection. The maps own their collections; storing into an occupied
// slot destroys the collection it replaces.
template <typename Collection>
using CSlotMap = std::map<std::int32_t, std::unique_ptr<Collection>>;

// Whether a record's address may be harvested: an absolute http(s) address, or a host name
// with a dot followed by an optional path (an ad shows "www.example.com/page"), with no white
// space, markup or control bytes. Anything else is no address: a cut that ran past the end of
// its record carries markup, a page header that an ad marker catches yields a page size such
// as "73k", and a relative link points into the engine's own site.
bool IsHarvestableAddress(std::string_view address);

// The three slot maps of the results panel.
struct CResultSlots {
    CSlotMap<CAdvertisements> m_topAds;
    CSlotMap<CAdvertisements> m_sideAds;
    CSlotMap<CSearchResults> m_organic;

    // Empties all three maps, destroying their collections.
    void Clear();
};

}  // namespace lze
