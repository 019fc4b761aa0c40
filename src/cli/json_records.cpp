/*
 * Turns an accepted result page's three record collections into JSON. Each ad or organic result
 * becomes an object of its texts, converted from Windows-1251 to UTF-8. Each collection becomes an
 * object holding its total and its records array, in the collection's own order.
 */
#include "cli/json_records.h"

#include "engine/charset.h"

namespace lze::cli {

namespace {

std::string Text(const std::string& cp1251) {
    return Windows1251ToUtf8(cp1251);
}

CJson AdsJson(const CAdvertisements& ads) {
    CJson records = CJson::array();
    for (const auto& ad : ads.m_ads) {
        // CJson keeps members in insertion order, so every record prints title, description and
        // then its URLs as listed.
        records.push_back(CJson{{"title", Text(ad->m_strTitle)},
                                {"description", Text(ad->m_strDescription)},
                                {"visibleUrl", Text(ad->m_strVisibleUrl)},
                                {"absoluteUrl", Text(ad->m_strAbsoluteUrl)}});
    }
    return CJson{{"total", ads.m_nTotal}, {"records", std::move(records)}};
}

CJson OrganicJson(const CSearchResults& results) {
    CJson records = CJson::array();
    for (const auto& result : results.m_results) {
        records.push_back(CJson{{"title", Text(result->m_strTitle)},
                                {"description", Text(result->m_strDescription)},
                                {"url", Text(result->m_strUrl)}});
    }
    return CJson{{"total", results.m_nTotal}, {"records", std::move(records)}};
}

}  // namespace

std::optional<CJson> JsonRecords(const CPageHarvest& harvest) {
    // The collections are set only by an accepted result page, and all three together.
    if (harvest.m_pTopAds == nullptr || harvest.m_pSideAds == nullptr ||
        harvest.m_pOrganic == nullptr) {
        // A page missing any one collection gets no records member at all, not a partial object.
        return std::nullopt;
    }
    return CJson{{"topAds", AdsJson(*harvest.m_pTopAds)},
                 {"sideAds", AdsJson(*harvest.m_pSideAds)},
                 {"organic", OrganicJson(*harvest.m_pOrganic)}};
}

}  // namespace lze::cli
