// The link join: what an HREF on a page turns into, and the host part of an address.
#pragma once

#include <string>
#include <string_view>

namespace lze {

// Host part of an address as a URL parser splits it; empty when it does not parse.
std::string GetHostName(std::string_view url);

// The absolute address of an HREF on the page at pageUrl, or empty when the link is not to be
// followed.
std::string ResolveLink(std::string_view host, std::string_view pageUrl, std::string_view link);

// The address that the HREF of a page's <base> element makes the base of its links: the HREF
// resolved against the page's address; empty when that is no http or https address.
std::string ResolveBaseHref(std::string_view pageUrl, std::string_view href);

}  // namespace lze
