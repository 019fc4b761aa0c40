#include "fetch/load_url.h"

#include "fetch/curl_library.h"
#include "fetch/fetcher.h"

namespace lze {

namespace {

CFetcher& ThreadFetcher() {
    thread_local CFetcher fetcher;
    return fetcher;
}

}  // namespace

CFetchResult FetchUrl(std::string& address, const CFetchOptions& options) {
    try {
        return ThreadFetcher().Fetch(address, options);
    } catch (const CCurlUnavailable& failure) {
        // A fetch never fails loudly: without libcurl every page is one that cannot be had.
        CFetchResult result;
        result.finalUrl = address;
        result.reason = failure.what();
        result.error = "Can't load " + address + ": " + result.reason;
        return result;
    }
}

std::string LoadUrl(std::string& address, const CFetchOptions& options) {
    return FetchUrl(address, options).body;
}

}  // namespace lze
