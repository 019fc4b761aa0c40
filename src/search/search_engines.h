// The result parsers of the five supported search engines and the markers they read.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/search_engine_table.h"
#include "search/search_records.h"

namespace lze {

// Raised by a parser that rejects its page ("Invalid Google web page format", ...).
class CInvalidResultPage : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Hosts carried by result-page markers.
extern const std::string_view kYahooAdRedirectHost;  // Yahoo's ad click-redirect server
extern const std::string_view kMsnAdClickHost;       // MSN's ad-click server
extern const std::string_view kYandexCompanyHost;    // Yandex's company-information site

// Total markers in Cyrillic, as the Windows-1251 bytes of the lower-cased page.
extern const std::string_view kRamblerTotalMarker;
extern const std::string_view kYandexTotalMarker;

class CResultPage;

// Result parsers: `page` is the page as delivered, in Windows-1251, with its lower-cased copy.
// Markers are matched in the copy; addresses keep the page's case, texts are lower-cased.
// Success stores the three collections in `slot` of the maps, failure throws
// CInvalidResultPage. The overloads that take the page alone lower-case it themselves.
void ParseGooglePage(const CResultPage& page, std::int32_t slot, CResultSlots& slots);
void ParseYahooPage(const CResultPage& page, std::int32_t slot, CResultSlots& slots);
void ParseMsnPage(const CResultPage& page, std::int32_t slot, CResultSlots& slots);
void ParseRamblerPage(const CResultPage& page, std::int32_t slot, CResultSlots& slots);
void ParseYandexPage(const CResultPage& page, std::int32_t slot, CResultSlots& slots);
void ParseGooglePage(std::string page, std::int32_t slot, CResultSlots& slots);
void ParseYahooPage(std::string page, std::int32_t slot, CResultSlots& slots);
void ParseMsnPage(std::string page, std::int32_t slot, CResultSlots& slots);
void ParseRamblerPage(std::string page, std::int32_t slot, CResultSlots& slots);
void ParseYandexPage(std::string page, std::int32_t slot, CResultSlots& slots);

}  // namespace lze
