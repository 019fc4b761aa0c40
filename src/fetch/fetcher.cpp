#include "fetch/fetcher.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <new>
#include <string_view>

#include "engine/charset.h"
#include "engine/text.h"
#include "fetch/address_class.h"
#include "fetch/body_collector.h"
#include "fetch/body_decoder.h"
#include "fetch/content_type.h"
#include "fetch/curl_library.h"
#include "fetch/wire_address.h"

namespace lze {

namespace {

constexpr long kNotFound = 404;

// State of one transfer, shared with libcurl's callbacks.
struct CTransfer {
    CURL* curl = nullptr;
    const CFetchOptions* options = nullptr;
    CBodyCollector collector;
    // The coding of the body is undone here (libcurl's decoding is off), to tell a compressed
    // body that reached its end from one that was cut.
    CBodyDecoder decoder;
    std::string contentEncoding;  // of the response being received
    bool badEncoding = false;
    std::size_t headerBytes = 0;
    bool headerLimitHit = false;
    bool responseChecked = false;
    bool rejected = false;
    bool cancelled = false;
    // The address of the connection of the last request sent, and whether a redirect was
    // refused for going from a public address to a local one.
    std::string lastIp;
    bool refusedLocal = false;
    // A redirect the caller did not allow, and its target.
    bool refusedRedirect = false;
    std::string refusedTarget;

    bool CancelRequested() {
        if (options->cancel != nullptr && options->cancel->load(std::memory_order_relaxed)) {
            cancelled = true;
        }
        return cancelled;
    }
};

long ResponseStatus(CURL* curl) {
    long status = 0;
    Curl().easyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

std::string ResponseContentType(CURL* curl) {
    char* type = nullptr;
    Curl().easyGetinfo(curl, CURLINFO_CONTENT_TYPE, &type);
    return type != nullptr ? type : "";
}

// A 404 or a body that is no text is not read at all.
bool WantsBody(CURL* curl) {
    return ResponseStatus(curl) != kNotFound && IsPageContentType(ResponseContentType(curl));
}

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<CTransfer*>(user);
    const std::size_t bytes = size * count;
    if (!transfer.responseChecked) {
        transfer.responseChecked = true;
        transfer.rejected = !WantsBody(transfer.curl);
        if (!transfer.rejected && !transfer.decoder.Start(transfer.contentEncoding)) {
            transfer.badEncoding = true;
        }
    }
    if (transfer.rejected || transfer.badEncoding || transfer.CancelRequested()) {
        return CURL_WRITEFUNC_ERROR;
    }
    const bool goOn = transfer.decoder.Feed(
        std::string_view(data, bytes),
        [&](std::string_view text) { return transfer.collector.Append(text); });
    if (!goOn) {
        transfer.badEncoding = transfer.decoder.Corrupt();
        return CURL_WRITEFUNC_ERROR;
    }
    return bytes;
}

// Each header line of each response (redirects too): the last response's Content-Encoding
// is the one its body carries.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<CTransfer*>(user);
    const std::size_t bytes = size * count;
    transfer.headerBytes += bytes;
    if (transfer.headerBytes > transfer.options->limits.maxHeaderBytes) {
        transfer.headerLimitHit = true;
        return 0;
    }
    std::string_view line(data, bytes);
    constexpr std::string_view kEncoding = "content-encoding:";
    if (line.starts_with("HTTP/")) {
        transfer.contentEncoding.clear();
    } else if (line.size() > kEncoding.size() &&
               LowerCase(line.substr(0, kEncoding.size())) == kEncoding) {
        line.remove_prefix(kEncoding.size());
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.remove_suffix(1);
        }
        transfer.contentEncoding.assign(line);
    }
    return bytes;
}

// Called before every request of the transfer, the first and each redirect, once its
// connection (new or reused) is known.
int OnRequest(void* user, char* primaryIp, char* /*localIp*/, int /*primaryPort*/,
              int /*localPort*/) {
    auto& transfer = *static_cast<CTransfer*>(user);
    const std::string_view ip = primaryIp != nullptr ? primaryIp : "";
    if (!transfer.lastIp.empty()) {
        // A redirect: the address it leads to is the transfer's address by now.
        char* target = nullptr;
        Curl().easyGetinfo(transfer.curl, CURLINFO_EFFECTIVE_URL, &target);
        const std::string url = target != nullptr ? target : "";
        if (transfer.options->mayRedirectTo && !transfer.options->mayRedirectTo(url)) {
            transfer.refusedRedirect = true;
            transfer.refusedTarget = url;
            return CURL_PREREQFUNC_ABORT;
        }
        if (!RedirectHopAllowed(transfer.lastIp, ip)) {
            transfer.refusedLocal = true;
            return CURL_PREREQFUNC_ABORT;
        }
    }
    transfer.lastIp.assign(ip);
    return CURL_PREREQFUNC_OK;
}

// A redirect that would take a public page to a local address gets no connection at all (the
// check before the request covers a connection kept from an earlier fetch).
curl_socket_t OnOpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address) {
    auto& transfer = *static_cast<CTransfer*>(user);
    if (purpose == CURLSOCKTYPE_IPCXN && !transfer.lastIp.empty()) {
        char text[INET6_ADDRSTRLEN] = {};
        const void* raw = nullptr;
        if (address->family == AF_INET) {
            raw = &reinterpret_cast<const sockaddr_in*>(&address->addr)->sin_addr;
        } else if (address->family == AF_INET6) {
            raw = &reinterpret_cast<const sockaddr_in6*>(&address->addr)->sin6_addr;
        }
        if (raw != nullptr && inet_ntop(address->family, raw, text, sizeof text) != nullptr &&
            !RedirectHopAllowed(transfer.lastIp, text)) {
            transfer.refusedLocal = true;
            return CURL_SOCKET_BAD;
        }
    }
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// No answer from the host at all, as opposed to an answer that was wrong.
bool IsUnreachable(CURLcode code) {
    return code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_COULDNT_CONNECT ||
           code == CURLE_OPERATION_TIMEDOUT;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<CTransfer*>(user)->CancelRequested() ? 1 : 0;
}

void SetOptions(CURL* curl, const std::string& wireAddress, const CFetchOptions& options,
                curl_slist* headers, CTransfer& transfer, char* errorText) {
    const CFetchLimits& limits = options.limits;
    Curl().easySetopt(curl, CURLOPT_URL, wireAddress.c_str());
    Curl().easySetopt(curl, CURLOPT_HTTPGET, 1L);
    Curl().easySetopt(curl, CURLOPT_USERAGENT, options.userAgent.c_str());
    Curl().easySetopt(curl, CURLOPT_HTTPHEADER, headers);
    Curl().easySetopt(curl, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    // The codings asked for are undone by the body callback (see CTransfer::decoder).
    Curl().easySetopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    // Web pages only: a redirect must not reach a local file or another protocol.
    Curl().easySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easySetopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easySetopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easySetopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    Curl().easySetopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                      static_cast<long>(limits.connectTimeout.count()));
    Curl().easySetopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.totalTimeout.count()));
    Curl().easySetopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    Curl().easySetopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.lowSpeedTime.count()));
    // Worker threads: no signals for resolver time-outs.
    Curl().easySetopt(curl, CURLOPT_NOSIGNAL, 1L);
    Curl().easySetopt(curl, CURLOPT_ERRORBUFFER, errorText);
    Curl().easySetopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    Curl().easySetopt(curl, CURLOPT_WRITEDATA, &transfer);
    Curl().easySetopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    Curl().easySetopt(curl, CURLOPT_HEADERDATA, &transfer);
    Curl().easySetopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    Curl().easySetopt(curl, CURLOPT_XFERINFODATA, &transfer);
    Curl().easySetopt(curl, CURLOPT_NOPROGRESS, 0L);
    Curl().easySetopt(curl, CURLOPT_PREREQFUNCTION, &OnRequest);
    Curl().easySetopt(curl, CURLOPT_PREREQDATA, &transfer);
    Curl().easySetopt(curl, CURLOPT_OPENSOCKETFUNCTION, &OnOpenSocket);
    Curl().easySetopt(curl, CURLOPT_OPENSOCKETDATA, &transfer);
}

// A failure that the address could not be loaded for.
void FailLoading(CFetchResult& result, const std::string& address, std::string reason) {
    result.error = "Can't load " + address + ": " + reason;
    result.reason = std::move(reason);
}

}  // namespace

CFetcher::CFetcher() : m_curl(nullptr), m_headers(nullptr) {
    m_curl = Curl().easyInit();
    // Every page is asked for fresh from its server, never from a cache on the way.
    m_headers = Curl().slistAppend(nullptr, "Cache-Control: no-cache");
    if (m_headers != nullptr) {
        curl_slist* both = Curl().slistAppend(m_headers, "Pragma: no-cache");
        if (both != nullptr) {
            m_headers = both;
        }
    }
    if (m_curl == nullptr || m_headers == nullptr) {
        Curl().slistFreeAll(m_headers);
        Curl().easyCleanup(m_curl);
        throw std::bad_alloc();
    }
}

CFetcher::~CFetcher() {
    Curl().easyCleanup(m_curl);
    Curl().slistFreeAll(m_headers);
}

CFetchResult CFetcher::Fetch(std::string& address, const CFetchOptions& options) {
    EnsureScheme(address);
    CFetchResult result;
    result.finalUrl = address;

    CURL* curl = m_curl;
    CTransfer transfer;
    transfer.curl = curl;
    transfer.options = &options;
    if (transfer.CancelRequested()) {
        result.error = result.reason = "Cancelled";
        return result;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    const std::string wireAddress = ToWireAddress(address);
    SetOptions(curl, wireAddress, options, m_headers, transfer, errorText);
    const CURLcode code = Curl().easyPerform(curl);

    result.status = ResponseStatus(curl);
    result.contentType = ResponseContentType(curl);
    long redirects = 0;
    Curl().easyGetinfo(curl, CURLINFO_REDIRECT_COUNT, &redirects);
    char* effective = nullptr;
    Curl().easyGetinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
    if (redirects > 0 && effective != nullptr) {
        result.finalUrl = effective;
    }
    // The handle keeps its connections but forgets this call's buffers and callbacks.
    Curl().easyReset(curl);

    const bool stoppedAtCap = code == CURLE_WRITE_ERROR && transfer.collector.CapReached();
    // A compressed body that reached its own end is whole, even if the server announced
    // more bytes and closed the connection early.
    const bool wholeThoughShort =
        code == CURLE_PARTIAL_FILE && transfer.decoder.Encoded() && transfer.decoder.Ended();
    if (transfer.cancelled) {
        result.error = result.reason = "Cancelled";
    } else if (transfer.refusedRedirect) {
        FailLoading(result, address, "redirect to " + transfer.refusedTarget + " not followed");
        result.finalUrl = transfer.refusedTarget;
    } else if (transfer.refusedLocal) {
        FailLoading(result, address, "redirect to a local address refused");
    } else if (transfer.headerLimitHit) {
        FailLoading(result, address, "response headers too long");
    } else if (transfer.badEncoding) {
        FailLoading(result, address,
                    "bad or unknown content encoding '" + transfer.contentEncoding + "'");
    } else if (code != CURLE_OK && !stoppedAtCap && !wholeThoughShort && !transfer.rejected) {
        // The report keeps libcurl's details; the log line takes its short text.
        FailLoading(result, address, Curl().easyStrerror(code));
        if (errorText[0] != '\0') {
            result.error = "Can't load " + address + ": " + errorText;
        }
        result.hostUnreachable = IsUnreachable(code) && redirects == 0;
        result.badAddress = code == CURLE_URL_MALFORMAT && redirects == 0;
    } else if (result.status == kNotFound) {
        result.error = "Error 404 on " + address;
        result.reason = "Error 404";
    } else if (!IsPageContentType(result.contentType)) {
        result.reason = "Not a page: " + result.contentType;
        result.error = result.reason + " at " + address;
    } else {
        transfer.collector.Finish();
        result.body = transfer.collector.TakeBody();
        TakePageBytes(result.body);
    }
    return result;
}

}  // namespace lze
