/*
 * Turns a settings record into what a run needs: its limits, an engine's search prefix from the
 * configured host, and a rank lookup for autosave headers.
 */
#include "web/run_setup.h"

#include <variant>

#include "app/settings_fields.h"
#include "fetch/page_rank.h"
#include "web/harvest_inputs.h"

namespace lze {

CRunSettings RunSettingsOf(const CSettingsRecord& record) {
    return CRunSettings{record.iHarvestingLevel, record.iMaxNumberOfProcessedUrlsPerSite,
                        record.iMaxPagesPerRun, record.bSkipDeadHosts, record.bObeyRobotsTxt};
}

std::string SearchHostSetting(ESearchEngine engine, const CSettingsRecord& record) {
    // A missing field, or one that is not a string member, gives an empty host.
    if (const CSettingField* field = FindSettingField(SearchEngine(engine).settingsKey)) {
        if (const auto* member = std::get_if<StringField>(&field->field)) {
            return record.*(*member);
        }
    }
    return {};
}

CSearchPrefix SearchPrefixFor(ESearchEngine engine, const CSettingsRecord& record) {
    const CSearchEngineInfo& info = SearchEngine(engine);
    const std::string host = SearchHostSetting(engine, record);
    bool fellBack = false;
    const std::string usable = SearchHost(engine, host, &fellBack);
    // An empty host falls back to the public host and is accepted; only a typed host that fell
    // back is refused, with an empty prefix.
    if (fellBack && !host.empty()) {
        return {{},
                std::string(info.settingsKey) + " '" + host + "' is not a " +
                    std::string(info.name) + " host (it must contain '" + std::string(info.marker) +
                    "')"};
    }
    return {SearchPrefix(engine, usable), {}};
}

std::function<std::string(const std::string&)> PageRankOf(const CSettingsRecord& record,
                                                          CFetchOptions options) {
    // The host and options are copied into the lambda, so it does not depend on the record staying
    // alive.
    return [host = record.sPageRankHost, options = std::move(options)](const std::string& url) {
        return GetPageRank(url, true, host, options);
    };
}

}  // namespace lze
