// The records of a result page in the JSON output of `lze harvest`.
#pragma once

#include <optional>

#include "cli/json_output.h"
#include "pipeline/page_harvest.h"

namespace lze::cli {

// {"topAds":..,"sideAds":..,"organic":..} for a page whose result parser took it, each
// collection with its total and its records in page order; nothing for any other page.
std::optional<CJson> JsonRecords(const CPageHarvest& harvest);

}  // namespace lze::cli
