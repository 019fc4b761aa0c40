// What one page fetch may do and what it reports back.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lze {

#ifndef LZE_VERSION
#define LZE_VERSION "0"
#endif

// Product token, version and where a site owner reads who is asking; the token is the name
// the run looks for in robots.txt (web/robots_txt.h).
inline constexpr std::string_view kDefaultUserAgent =
    "LumoraZadozidEzerivuve/" LZE_VERSION " (+https://github.com/lumora/lze)";

// Bounds of one fetch. A hostile or dead server costs at most totalTimeout; the defaults suit
// pages on the open web, tests pass shorter ones.
struct CFetchLimits {
    std::chrono::milliseconds connectTimeout{10'000};
    // The transfer is dropped when it stays below lowSpeedBytesPerSecond for lowSpeedTime.
    long lowSpeedBytesPerSecond = 1000;
    std::chrono::seconds lowSpeedTime{15};
    std::chrono::milliseconds totalTimeout{60'000};
    long maxRedirects = 5;
    // Response headers of the whole redirect chain; an endless header stream ends here.
    std::size_t maxHeaderBytes = 256 * 1024;
};

struct CFetchOptions {
    // UTF-8; both front ends send the default, so a site owner sees one name and robots.txt
    // rules for it hold for the window's runs too.
    std::string userAgent{kDefaultUserAgent};
    CFetchLimits limits;
    // When set, the transfer ends (with the empty text) soon after the flag turns true.
    const std::atomic<bool>* cancel = nullptr;
    // When set, asked with the target (wire form) before each redirect is followed; false
    // ends the fetch before that request is sent: a failed page whose finalUrl is the target.
    std::function<bool(const std::string& url)> mayRedirectTo;
};

struct CFetchResult {
    // The page text: cut at the read cap and at the first zero byte (a UTF-16 page is UTF-8
    // first, TakePageBytes); empty on any failure.
    std::string body;
    // The address the body came from: the address as given (scheme added) unless redirected.
    std::string finalUrl;
    // As the server sent it, empty when it sent none.
    std::string contentType;
    // Status of the last response, 0 when none arrived.
    long status = 0;
    // Why the body is empty, for logs; empty when the page was read.
    std::string error;
    // The same without the address, for a line that names it already ("Error 404").
    std::string reason;
    // The host asked for gave no answer: it could not be resolved or connected to, or it
    // timed out (a redirect target that fails does not count against it).
    bool hostUnreachable = false;
    // The address is none a request can be made to (libcurl refuses it as malformed, a host
    // name with a space in it): nothing was sent.
    bool badAddress = false;

    bool Failed() const { return !error.empty(); }
};

}  // namespace lze
