// The settings a command runs with: the profile, the word lists and the --set overrides.
#pragma once

#include "cli/cli_options.h"
#include "engine/harvest_settings.h"

namespace lze::cli {

// Throws CUsageError for an unknown key or a bad value of --set.
CHarvestSettings LoadHarvestSettings(const CCommonOptions& options);

}  // namespace lze::cli
