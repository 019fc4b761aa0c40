/*
 * Turns parsed result records into addresses a harvest run may fetch, and empties the slot maps
 * between pages. CSearchResult::Address trims one quote at each end; IsHarvestableAddress, with
 * the helpers below, accepts an absolute http(s) address with a host, or a bare dotted host with
 * an optional port and path. Clear destroys the collections of all three maps.
 */
#include "search/search_records.h"

#include "engine/text.h"

namespace lze {

std::string CSearchResult::Address() const {
    std::string address = m_strUrl;
    // The empty checks keep front() and back() off an empty string; a lone quote is erased by the
    // first test, leaving nothing for the second.
    if (!address.empty() && address.front() == '"') {
        address.erase(0, 1);
    }
    if (!address.empty() && address.back() == '"') {
        address.pop_back();
    }
    return address;
}

namespace {

bool IsHostByte(char c) {
    // The cast lets bytes 0x80 and above pass even where char is signed.
    const auto byte = static_cast<unsigned char>(c);
    // Letters beyond ASCII stand for the national host names a Russian page shows.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           byte >= 0x80;
}

// "name.name" with no empty label, and an optional ":port".
bool IsDottedHost(std::string_view host) {
    // Only the first colon splits off a port, which must be one or more digits: "a.b:8080" passes,
    // while "a.b:" and "a.b:80x" fail.
    if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
        const std::string_view port = host.substr(colon + 1);
        if (port.empty() || port.find_first_not_of("0123456789") != std::string_view::npos) {
            return false;
        }
        host = host.substr(0, colon);
    }
    bool dotted = false;
    std::size_t label = 0;
    for (char c : host) {
        if (c == '.') {
            if (label == 0) {
                return false;
            }
            dotted = true;
            label = 0;
        } else if (IsHostByte(c)) {
            ++label;
        } else {
            return false;
        }
    }
    return dotted && label > 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    // Only the prefix-length head is lower-cased, so the prefix must be given in lower case, as
    // both schemes are.
    return text.size() >= prefix.size() && LowerCase(text.substr(0, prefix.size())) == prefix;
}

}  // namespace

bool IsHarvestableAddress(std::string_view address) {
    if (address.empty()) {
        return false;
    }
    for (char c : address) {
        if (c == '<' || c == '>' || static_cast<unsigned char>(c) <= 0x20) {
            return false;
        }
    }
    for (std::string_view scheme : {"http://", "https://"}) {
        if (StartsWithNoCase(address, scheme)) {
            const std::string_view rest = address.substr(scheme.size());
            return !rest.empty() && rest.find_first_of("/?#") != 0;  // a host follows
        }
    }
    return IsDottedHost(address.substr(0, address.find('/')));
}

void CResultSlots::Clear() {
    m_topAds.clear();
    m_sideAds.clear();
    m_organic.clear();
}

}  // namespace lze
