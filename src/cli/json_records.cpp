#include "cli/json_records.h"

#include "cli/cli_options.h"
#include "engine/charset.h"

namespace lze::cli {

namespace {

std::string Text(const std::string& cp1251) {
    return JsonString(Windows1251ToUtf8(cp1251));
}

std::string AdsJson(const CAdvertisements& ads) {
    std::string out = "{\"total\":" + std::to_string(ads.m_nTotal) + ",\"records\":[";
    for (std::size_t i = 0; i < ads.m_ads.size(); ++i) {
        const CAdvertisement& ad = *ads.m_ads[i];
        out += i ? "," : "";
        out += "{\"title\":" + Text(ad.m_strTitle) +
               ",\"description\":" + Text(ad.m_strDescription) +
               ",\"visibleUrl\":" + Text(ad.m_strVisibleUrl) +
               ",\"absoluteUrl\":" + Text(ad.m_strAbsoluteUrl) + "}";
    }
    return out + "]}";
}

std::string OrganicJson(const CSearchResults& results) {
    std::string out = "{\"total\":" + std::to_string(results.m_nTotal) + ",\"records\":[";
    for (std::size_t i = 0; i < results.m_results.size(); ++i) {
        const CSearchResult& result = *results.m_results[i];
        out += i ? "," : "";
        out += "{\"title\":" + Text(result.m_strTitle) +
               ",\"description\":" + Text(result.m_strDescription) +
               ",\"url\":" + Text(result.m_strUrl) + "}";
    }
    return out + "]}";
}

}  // namespace

std::string JsonRecordsMember(const CPageHarvest& harvest) {
    // The collections are set only by an accepted result page, and all three together.
    if (harvest.m_pTopAds == nullptr || harvest.m_pSideAds == nullptr ||
        harvest.m_pOrganic == nullptr) {
        return {};
    }
    return ",\"records\":{\"topAds\":" + AdsJson(*harvest.m_pTopAds) +
           ",\"sideAds\":" + AdsJson(*harvest.m_pSideAds) +
           ",\"organic\":" + OrganicJson(*harvest.m_pOrganic) + "}";
}

}  // namespace lze::cli
