// The records of a result page in the JSON output of `lze harvest`.
#pragma once

#include <string>

#include "pipeline/page_harvest.h"

namespace lze::cli {

// `,"records":{"topAds":..,"sideAds":..,"organic":..}` for a page whose result parser took it,
// each collection with its total and its records in page order; empty for any other page.
std::string JsonRecordsMember(const CPageHarvest& harvest);

}  // namespace lze::cli
