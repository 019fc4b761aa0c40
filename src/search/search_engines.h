// The five supported search engines: their domain markers, default hosts and result parsers.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "search/search_records.h"

namespace lze {

enum class ESearchEngine { Google, Yahoo, Msn, Rambler, Yandex };

// Raised by a parser that rejects its page ("Invalid Google web page format", ...).
class CInvalidResultPage : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct CSearchEngineInfo {
    ESearchEngine engine;
    std::string_view name;         // "Google", ...
    std::string_view marker;       // domain marker tested in page addresses
    std::string_view ownName;      // result addresses containing it are not harvested
    std::string_view defaultHost;  // public web-search host; contains the marker
    std::string_view path;         // "/search", ...
    std::string_view queryPrefix;  // query keys before the phrase, e.g. "set=www&words="
    std::string_view settingsKey;  // "sSearchHostGoogle", ...
};

// In the order Google, Yahoo, Msn, Rambler, Yandex.
const std::array<CSearchEngineInfo, 5>& SearchEngines();
const CSearchEngineInfo& SearchEngine(ESearchEngine engine);

// True when the address holds the domain marker of any engine: a result page.
bool IsSearchEngineAddress(std::string_view url);

// Hosts carried by result-page markers.
extern const std::string_view kYahooAdRedirectHost;  // Yahoo's ad click-redirect server
extern const std::string_view kMsnAdClickHost;       // MSN's ad-click server
extern const std::string_view kYandexCompanyHost;    // Yandex's company-information site

// Total markers in Cyrillic, as the Windows-1251 bytes of the lower-cased page.
extern const std::string_view kRamblerTotalMarker;
extern const std::string_view kYandexTotalMarker;

// Result parsers: `page` is the page as delivered, in Windows-1251. Markers are matched in a
// lower-cased copy; addresses keep the page's case, texts are lower-cased. Success stores the
// three collections in `slot` of the maps, failure throws CInvalidResultPage.
void ParseGooglePage(std::string page, std::int32_t slot, CResultSlots& slots);
void ParseYahooPage(std::string page, std::int32_t slot, CResultSlots& slots);
void ParseMsnPage(std::string page, std::int32_t slot, CResultSlots& slots);
void ParseRamblerPage(std::string page, std::int32_t slot, CResultSlots& slots);
void ParseYandexPage(std::string page, std::int32_t slot, CResultSlots& slots);

}  // namespace lze
