/*
 * Starts each search host of a new record as the default host the search engine table lists for
 * that engine; the other fields keep their in-class defaults.
 */
#include "app/settings_record.h"

#include "engine/search_engine_table.h"

namespace lze {

CSettingsRecord::CSettingsRecord()
    : sSearchHostGoogle(SearchEngine(ESearchEngine::Google).defaultHost),
      sSearchHostYahoo(SearchEngine(ESearchEngine::Yahoo).defaultHost),
      sSearchHostMsn(SearchEngine(ESearchEngine::Msn).defaultHost),
      sSearchHostRambler(SearchEngine(ESearchEngine::Rambler).defaultHost),
      sSearchHostYandex(SearchEngine(ESearchEngine::Yandex).defaultHost) {}

}  // namespace lze
