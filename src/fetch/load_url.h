// The page fetch as the rest of the program calls it.
#pragma once

#include <string>

#include "fetch/fetch_options.h"

namespace lze {

// Fetch of one page on the calling thread's own CFetcher; safe to call from any thread.
CFetchResult FetchUrl(std::string& address, const CFetchOptions& options = {});

// The page text alone, or the empty text when the page cannot be had. The caller's address
// receives the "http://" that an address without a scheme gets.
std::string LoadUrl(std::string& address, const CFetchOptions& options = {});

}  // namespace lze
