#include "web/http_page_fetch.h"

#include "fetch/load_url.h"

namespace lze {

PageFetchFn HttpPageFetch(CFetchOptions options) {
    return [options = std::move(options)](const std::string& wireAddress,
                                          const RedirectCheck& mayRedirectTo) {
        std::string address = wireAddress;
        CFetchOptions call = options;
        if (mayRedirectTo) {
            call.mayRedirectTo = mayRedirectTo;
        }
        CFetchResult result = FetchUrl(address, call);
        CFetchedPage page;
        page.address = result.finalUrl.empty() ? address : result.finalUrl;
        page.body = std::move(result.body);
        page.hostUnreachable = result.hostUnreachable;
        return page;
    };
}

}  // namespace lze
