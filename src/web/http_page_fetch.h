// The run's page fetch over HTTP.
#pragma once

#include "fetch/fetch_options.h"
#include "web/run_loop.h"

namespace lze {

// A fetch for CRunLoop on the calling thread's connection; options.cancel ends a transfer
// early.
PageFetchFn HttpPageFetch(CFetchOptions options = {});

}  // namespace lze
