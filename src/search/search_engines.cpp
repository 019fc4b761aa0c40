#include "search/search_engines.h"

#include "engine/text.h"

namespace lze {

const std::array<CSearchEngineInfo, 5>& SearchEngines() {
    static const std::array<CSearchEngineInfo, 5> engines = {{
        {ESearchEngine::Google, "Google", "google", "google", "www.google.com", "/search",
         "q=", "sSearchHostGoogle"},
        {ESearchEngine::Yahoo, "Yahoo", "yahoo", "yahoo", "search.yahoo.com", "/search",
         "p=", "sSearchHostYahoo"},
        {ESearchEngine::Msn, "MSN", "msn", "msn", "search.msn.com", "/results.aspx",
         "q=", "sSearchHostMsn"},
        {ESearchEngine::Rambler, "Rambler", "rambler", "rambler", "nova.rambler.ru", "/srch",
         "set=www&words=", "sSearchHostRambler"},
        {ESearchEngine::Yandex, "Yandex", "yandex", "yandex", "yandex.ru", "/yandsearch",
         "text=", "sSearchHostYandex"},
    }};
    return engines;
}

const CSearchEngineInfo& SearchEngine(ESearchEngine engine) {
    return SearchEngines()[static_cast<std::size_t>(engine)];
}

bool IsSearchEngineAddress(std::string_view url) {
    for (const CSearchEngineInfo& info : SearchEngines()) {
        if (Contains(url, info.marker)) {
            return true;
        }
    }
    return false;
}

const std::string_view kYahooAdRedirectHost = "rds.yahoo.com";
const std::string_view kMsnAdClickHost = "g.msn.com";
const std::string_view kYandexCompanyHost = "company.yandex.ru";

// "документов:&nbsp;<b>"
const std::string_view kRamblerTotalMarker = "\xe4\xee\xea\xf3\xec\xe5\xed\xf2\xee\xe2:&nbsp;<b>";
// "результат поиска: страниц&nbsp;&mdash; <b>" (the page writes its first letter capital)
const std::string_view kYandexTotalMarker =
    "\xf0\xe5\xe7\xf3\xeb\xfc\xf2\xe0\xf2 \xef\xee\xe8\xf1\xea\xe0: "
    "\xf1\xf2\xf0\xe0\xed\xe8\xf6&nbsp;&mdash; <b>";

}  // namespace lze
