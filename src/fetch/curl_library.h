// libcurl, loaded when the first page is fetched. Linked at start-up, it and the TLS, LDAP,
// SSH and Kerberos libraries it brings took more than half of the start-up time of every
// `lze` call, including the many that read local pages and never fetch.
#pragma once

#include <curl/curl.h>

#include <stdexcept>

namespace lze {

class CCurlUnavailable : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct CCurlLibrary {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) easyInit;
    decltype(&curl_easy_cleanup) easyCleanup;
    decltype(&curl_easy_reset) easyReset;
    decltype(&curl_easy_perform) easyPerform;
    decltype(&curl_easy_setopt) easySetopt;
    decltype(&curl_easy_getinfo) easyGetinfo;
    decltype(&curl_easy_strerror) easyStrerror;
    decltype(&curl_slist_append) slistAppend;
    decltype(&curl_slist_free_all) slistFreeAll;
};

// The library, loaded and globally initialised once per process on first use; thread-safe.
// Throws CCurlUnavailable when it cannot be loaded (a later call tries again).
const CCurlLibrary& Curl();

}  // namespace lze
