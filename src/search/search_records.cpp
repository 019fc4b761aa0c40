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

bool IsHarvestableAddress(std::string_view address) {
    if (address.empty()) {
        return false;
    }
    for (char c : address) {
        if (c == '<' || c == '>' || static_cast<unsigned char>(c) < 0x20) {
            return false;
        }
    }
    return true;
}

void CResultSlots::Clear() {
    m_topAds.clear();
    m_sideAds.clear();
    m_organic.clear();
}

}  // namespace lze
