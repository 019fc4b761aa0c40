// One spelling for each page a run may fetch, so that it fetches the page once however the
// addresses that lead to it are written.
#pragma once

#include <string>
#include <string_view>

namespace lze {

// The address with its scheme in lower case and its host in canonical form
// (CanonicalHostName: lower case, IDNA for names beyond ASCII), an empty path as "/", the scheme's
// default port left out and no fragment; an address typed without a scheme is taken as
// http, as the fetch takes it. "Example.com", "http://example.com:80/" and
// "HTTP://EXAMPLE.COM/#top" all give "http://example.com/". The path and query keep their
// case: servers may tell them apart.
std::string PageIdentity(std::string_view address);

}  // namespace lze
