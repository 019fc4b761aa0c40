#include "search/search_records.h"

namespace lze {

std::string CSearchResult::Address() const {
    std::string address = m_strUrl;
    if (!address.empty() && address.front() == '"') {
        address.erase(0, 1);
    }
    if (!address.empty() && address.back() == '"') {
        address.pop_back();
    }
    return address;
}

void CResultSlots::Clear() {
    m_topAds.clear();
    m_sideAds.clear();
    m_organic.clear();
}

}  // namespace lze
