// The run's page fetch over HTTP.
#pragma once

#include "fetch/fetch_options.h"
#include "web/robots_cache.h"
#include "web/run_loop.h"

namespace lze {

// A fetch for CRunLoop on the calling thread's connection; options.cancel ends a transfer
// early.
PageFetchFn HttpPageFetch(CFetchOptions options = {});

// A robots.txt fetch for CRobotsCache with the same options; its body is cut at the size a
// robots.txt is read to.
RobotsFetchFn HttpRobotsFetch(CFetchOptions options = {});

}  // namespace lze
