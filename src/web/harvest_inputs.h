// What the harvest commands read before a run: the address and keyword lists, and the search
// address of each engine.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/text.h"
#include "search/search_engines.h"

namespace lze {

// Web page list: every "," becomes "%2C" (a comma inside an address neither separates
// entries nor reaches the server raw), then the trimmed entries, each with its scheme and
// host lower-cased (neither tells case apart) and the rest as typed: a path or query that
// was lower-cased named another page, or none, on most servers.
StringList SplitWebPageList(std::string_view text);

// Keyword list: lower-cased, trimmed entries; a comma anywhere makes commas the separators.
StringList SplitKeywordList(std::string_view text);

// Engine by its command-line name: "google", "yahoo", "msn", "rambler", "yandex".
std::optional<ESearchEngine> SearchEngineByName(std::string_view name);

// The host a search goes to. A host (optionally with ":port") must contain its engine's
// marker, since result pages are recognised by it; anything else (empty, a path or query,
// user information, blanks) falls back to the engine's default host and sets *fellBack.
std::string SearchHost(ESearchEngine engine, std::string_view host, bool* fellBack = nullptr);

// "http://" + host + path + "?" + query keys + the phrase key + "=": the phrase follows.
std::string SearchPrefix(ESearchEngine engine, std::string_view host);

// A phrase (Windows-1251) as it goes on the wire: UTF-8, every byte outside the unreserved
// set percent-encoded. The address shown and compared keeps the phrase as typed.
std::string EncodeSearchPhrase(std::string_view phrase);

// The address fetched for a phrase: prefix + the encoded phrase.
std::string SearchWireAddress(std::string_view prefix, std::string_view phrase);

}  // namespace lze
