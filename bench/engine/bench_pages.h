// Pages the engine benchmarks run on: the shared benchmark corpus when it is there
// ($KWBENCH/corpus, default /tmp/kwbench/corpus; bench/make-corpus.sh builds it), else a
// generated page of the same shape so the benchmarks still run.
#pragma once

#include <string>

#include "engine/harvest_settings.h"

namespace lze::bench {

// A large page (Windows-1251) by corpus name, e.g. "big-1M"; generated when missing.
const std::string& LargePage(const std::string& name);

// The settings of `lze harvest --set bShouldExtractKeywordsFromHTML=1` with the project's
// stop word list.
const CHarvestSettings& HarvestSettings();

}  // namespace lze::bench
