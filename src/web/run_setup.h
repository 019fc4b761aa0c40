// What a harvest run takes from the settings record, the same for the window and `lze`:
// the run's limits, the search address of an engine, the page rank of autosave headers.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/settings_record.h"
#include "search/search_engines.h"
#include "fetch/fetch_options.h"
#include "web/harvest_run.h"

namespace lze {

CRunSettings RunSettingsOf(const CSettingsRecord& record);

// The engine's host as the record holds it (sSearchHost...; empty: the public host).
std::string SearchHostSetting(ESearchEngine engine, const CSettingsRecord& record);

struct CSearchPrefix {
    std::string prefix;  // empty when refused
    // Why the host was refused: a host that cannot be the engine's is not replaced by the
    // public one, so a mistyped test or mirror host never sends the phrases elsewhere.
    std::string error;
};
CSearchPrefix SearchPrefixFor(ESearchEngine engine, const CSettingsRecord& record);

// The rank text of a URL for autosave headers, asked of the record's page rank host.
std::function<std::string(const std::string&)> PageRankOf(const CSettingsRecord& record,
                                                          CFetchOptions options);

}  // namespace lze
