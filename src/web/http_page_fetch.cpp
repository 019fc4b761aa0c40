/*
 * Wraps FetchUrl into the two callables the front ends fetch with. The page fetch returns a
 * CFetchedPage with the final address and the charset taken from the content type, and the robots
 * fetch returns a CRobotsAnswer.
 */
#include "web/http_page_fetch.h"

#include "engine/charset.h"
#include "fetch/load_url.h"

namespace lze {

PageFetchFn HttpPageFetch(CFetchOptions options) {
    return [options = std::move(options)](const std::string& wireAddress,
                                          const RedirectCheck& mayRedirectTo) {
        std::string address = wireAddress;
        CFetchOptions call = options;
        // An empty guard keeps the redirect check the options already carry. A given one replaces
        // it for this call only, because call is a copy.
        if (mayRedirectTo) {
            call.mayRedirectTo = mayRedirectTo;
        }
        CFetchResult result = FetchUrl(address, call);
        CFetchedPage page;
        // A fetch that reports no final address is filed under the address it was asked for.
        page.address = result.finalUrl.empty() ? address : result.finalUrl;
        page.body = std::move(result.body);
        page.charset = CharsetOfContentType(result.contentType);
        page.hostUnreachable = result.hostUnreachable;
        page.status = result.status;
        page.error = std::move(result.error);
        page.reason = std::move(result.reason);
        return page;
    };
}

RobotsFetchFn HttpRobotsFetch(CFetchOptions options) {
    return [options = std::move(options)](const std::string& robotsUrl) {
        std::string address = robotsUrl;
        CFetchResult result = FetchUrl(address, options);
        CRobotsAnswer answer;
        // A host that could not be reached counts as no answer, whatever came before.
        answer.status = result.hostUnreachable ? 0 : result.status;
        answer.badAddress = result.badAddress;
        answer.body = std::move(result.body);
        // Trimming here bounds the body that is stored per origin.
        if (answer.body.size() > kRobotsTxtMaxBytes) {
            answer.body.resize(kRobotsTxtMaxBytes);
        }
        return answer;
    };
}

}  // namespace lze
