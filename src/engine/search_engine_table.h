// The five supported search engines as data: their names, domain markers, default hosts,
// search paths and settings keys. Below both the result parsers and the settings record,
// which takes its default hosts from here.
#pragma once

#include <array>
#include <string_view>

namespace lze {

enum class ESearchEngine { Google, Yahoo, Msn, Rambler, Yandex };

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

}  // namespace lze
