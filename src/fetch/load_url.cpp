#include "fetch/load_url.h"

#include "fetch/fetcher.h"

namespace lze {

namespace {

CFetcher& ThreadFetcher() {
    thread_local CFetcher fetcher;
    return fetcher;
}

}  // namespace

CFetchResult FetchUrl(std::string& address, const CFetchOptions& options) {
    return ThreadFetcher().Fetch(address, options);
}

std::string LoadUrl(std::string& address, const CFetchOptions& options) {
    return FetchUrl(address, options).body;
}

}  // namespace lze
