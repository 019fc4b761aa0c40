// The settings of a harvest run from the command line: the profile, the word lists and the
// --set overrides, read as the window reads them at start-up.
#pragma once

#include <memory>

#include "app/language_dictionary.h"
#include "app/settings_record.h"
#include "cli/cli_options.h"

namespace lze::cli {

struct CRunEnvironment {
    CSettingsRecord record;
    CLanguageDictionary language;
};

// Nothing is written to the profile: --set and the run's own options (such as the depth)
// apply to this run only. Start-up messages (a stop word list that cannot be read) go to
// stderr. Throws CUsageError for a bad --set.
std::unique_ptr<CRunEnvironment> LoadRunEnvironment(const CCommonOptions& options);

}  // namespace lze::cli
