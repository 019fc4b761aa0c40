#include "fetch/curl_library.h"

#include <dlfcn.h>

#include <string>

namespace lze {

namespace {

// The soname of libcurl's ABI (version 4 since 2006), as the Debian runtime package ships it.
constexpr const char* kSoname = "libcurl.so.4";

template <typename Function>
void Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    if (function == nullptr) {
        throw CCurlUnavailable(std::string("libcurl lacks ") + name);
    }
}

CCurlLibrary Load() {
    // Kept for the life of the process: handles and the global state live in it.
    void* library = ::dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = ::dlerror();
        throw CCurlUnavailable(std::string("cannot load ") + kSoname + ": " +
                               (reason != nullptr ? reason : "unknown error"));
    }
    CCurlLibrary curl{};
    Resolve(library, "curl_global_init", curl.globalInit);
    Resolve(library, "curl_easy_init", curl.easyInit);
    Resolve(library, "curl_easy_cleanup", curl.easyCleanup);
    Resolve(library, "curl_easy_reset", curl.easyReset);
    Resolve(library, "curl_easy_perform", curl.easyPerform);
    Resolve(library, "curl_easy_setopt", curl.easySetopt);
    Resolve(library, "curl_easy_getinfo", curl.easyGetinfo);
    Resolve(library, "curl_easy_strerror", curl.easyStrerror);
    Resolve(library, "curl_slist_append", curl.slistAppend);
    Resolve(library, "curl_slist_free_all", curl.slistFreeAll);
    curl.globalInit(CURL_GLOBAL_DEFAULT);
    return curl;
}

}  // namespace

const CCurlLibrary& Curl() {
    static const CCurlLibrary library = Load();
    return library;
}

}  // namespace lze
