// `lze harvest --warc FILE|-`: the web pages stored in web archives, harvested in a stream.
#pragma once

#include "cli/cli_options.h"

namespace lze::cli {

// True when the harvest arguments name a web archive (--warc).
bool IsWarcHarvest(const CParsedArguments& parsed);

// Harvests every page of the archives as `lze harvest --url TARGET-URI` harvests the same
// bytes. Prints JSON Lines, one object per page (--format json, the default), or with
// --format text the keywords (--links: the links) of all pages, sorted, each once.
int RunWarcHarvest(const CParsedArguments& parsed);

}  // namespace lze::cli
