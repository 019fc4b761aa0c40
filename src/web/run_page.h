// One page of a harvest run, the same for every front end: fetched, passed through the page
// harvest, and its autosave record appended.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/harvest_settings.h"
#include "pipeline/autosave.h"
#include "pipeline/page_harvest.h"
#include "web/run_loop.h"

namespace lze {

// The page at the wire address, harvested under the address it came from. report, when
// given, receives what the run should know of the fetch (for OnPageProcessed); a run passes
// mayRedirectTo so that a followed link never fetches a page of another site.
// withSources: report also receives the sources and body counts of the page's keywords
// (for the site report), recorded by the harvest as it reads the page; they are moved out of
// the harvest into the report.
CPageHarvest FetchAndHarvest(const PageFetchFn& fetch, const std::string& wireAddress,
                             const CHarvestSettings& settings, CPageReport* report = nullptr,
                             const RedirectCheck& mayRedirectTo = {}, bool withSources = false);

// The page's record appended to the autosave file. rankOf gives the rank text of the URL
// header ("0" when not set). checks: null for a fetched page (every keyword is written), the
// check marks of a shown page otherwise.
CAutosaveResult AutosavePage(CAutosaveFile& file, bool recordUrls,
                             const std::function<std::string(const std::string&)>& rankOf,
                             const std::string& url, const StringList& keywords,
                             const std::vector<bool>* checks);

}  // namespace lze
