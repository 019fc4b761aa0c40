// One HTTP GET of a page over libcurl.
#pragma once

#include <string>

#include "fetch/fetch_options.h"

struct curl_slist;

namespace lze {

// Fetches pages one after another on one thread, keeping its connection handle between
// calls. Not shared between threads: each thread owns its own (see FetchUrl).
class CFetcher {
  public:
    CFetcher();
    ~CFetcher();
    CFetcher(const CFetcher&) = delete;
    CFetcher& operator=(const CFetcher&) = delete;

    // One GET of the address. An address without a scheme gets "http://" in front, and the
    // caller's string keeps that form. Never throws for network trouble: a page that cannot
    // be fetched, a 404, or a body that is no text comes back with an empty body and the
    // reason in `error`.
    CFetchResult Fetch(std::string& address, const CFetchOptions& options = {});

  private:
    void* m_curl;  // CURL*, kept out of this header
    struct curl_slist* m_headers;
};

}  // namespace lze
