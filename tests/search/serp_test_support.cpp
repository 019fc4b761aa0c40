/*
 * Reads result-page fixtures and reduces what a parser leaves in slot 1 of a CResultSlots to UTF-8
 * values that tests compare with ==. Parsers get Windows-1251 through AsParsed, and the summary
 * helpers convert every text back.
 */
#include "serp_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/charset.h"

namespace lze::test {

std::string ReadSerpFile(std::string_view name) {
    const std::string path = std::string(LZE_TEST_DATA) + "/serp/" + std::string(name);
    // Binary mode hands the bytes to the parsers unchanged, and a path that cannot be opened
    // throws instead of yielding an empty page.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("missing fixture " + path);
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string AsParsed(std::string_view utf8Page) {
    return Utf8ToWindows1251(utf8Page);
}

// Lets gtest print a mismatch, such as total 5 top [ ] side [ "a.com" ] organic [ ].
std::ostream& operator<<(std::ostream& out, const CParseSummary& summary) {
    auto list = [&out](const char* name, const std::vector<std::string>& items) {
        out << ' ' << name << " [";
        for (const std::string& item : items) {
            out << " \"" << item << '"';
        }
        out << " ]";
    };
    out << "total " << summary.total;
    list("top", summary.topAds);
    list("side", summary.sideAds);
    list("organic", summary.organic);
    return out;
}

namespace {

std::vector<std::string> VisibleAddresses(const CSlotMap<CAdvertisements>& map) {
    std::vector<std::string> out;
    // A map without slot 1 gives an empty list.
    if (auto it = map.find(1); it != map.end()) {
        for (const auto& ad : it->second->m_ads) {
            out.push_back(Windows1251ToUtf8(ad->m_strVisibleUrl));
        }
    }
    return out;
}

}  // namespace

CParseSummary Summarise(const CResultSlots& slots) {
    CParseSummary summary;
    summary.topAds = VisibleAddresses(slots.m_topAds);
    summary.sideAds = VisibleAddresses(slots.m_sideAds);
    // With no organic slot 1 the total stays -1, so a parser that stored nothing differs from one
    // that stored a zero total.
    if (auto it = slots.m_organic.find(1); it != slots.m_organic.end()) {
        summary.total = it->second->m_nTotal;
        for (const auto& result : it->second->m_results) {
            summary.organic.push_back(Windows1251ToUtf8(result->m_strUrl));
        }
    }
    return summary;
}

CParseSummary ParseAndSummarise(ResultParser parser, std::string_view utf8Page) {
    CResultSlots slots;
    parser(AsParsed(utf8Page), 1, slots);
    return Summarise(slots);
}

std::vector<std::string> AdRecords(const CSlotMap<CAdvertisements>& map) {
    std::vector<std::string> out;
    if (auto it = map.find(1); it != map.end()) {
        for (const auto& ad : it->second->m_ads) {
            // The fields are joined before conversion, so an empty field shows as nothing between
            // two bars, as in "t|d||".
            out.push_back(Windows1251ToUtf8(ad->m_strTitle + "|" + ad->m_strDescription + "|" +
                                            ad->m_strVisibleUrl + "|" + ad->m_strAbsoluteUrl));
        }
    }
    return out;
}

}  // namespace lze::test
