/*
 * Holds the five engines in one function-local static array, built once on first use, whose rows
 * follow ESearchEngine's enumerators in order. SearchEngine indexes the array by an enumerator's
 * value, and IsSearchEngineAddress walks the rows in that same order.
 */
#include "engine/search_engine_table.h"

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
    // The cast makes row order load-bearing: Yandex is 4, so its row must stay last, and any new
    // enumerator needs its row at the matching index.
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

}  // namespace lze
