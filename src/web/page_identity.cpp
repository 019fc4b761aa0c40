/*
 * Reduces an address to one spelling by splitting it, normalizing its scheme and authority,
 * dropping the default port and rebuilding it.
 */
#include "web/page_identity.h"

#include "engine/host_name.h"
#include "engine/url.h"
#include "fetch/wire_address.h"

namespace lze {

namespace {

void DropSuffix(std::string& text, std::string_view suffix) {
    // The size test leaves a text equal to the suffix whole.
    if (text.size() > suffix.size() && text.ends_with(suffix)) {
        text.resize(text.size() - suffix.size());
    }
}

}  // namespace

std::string PageIdentity(std::string_view address) {
    std::string full(address);
    EnsureScheme(full);
    CUrlParts parts = SplitUrl(full);
    if (!parts.hasAuthority) {
        // With no authority there is nothing to normalize, so the input is returned as given,
        // without the added scheme.
        return std::string(address);
    }
    LowerAsciiInPlace(parts.scheme);
    parts.authority = CanonicalAuthority(parts.authority);
    if (parts.scheme == "http") {
        DropSuffix(parts.authority, ":80");
    } else if (parts.scheme == "https") {
        DropSuffix(parts.authority, ":443");
    }
    // "host:" names the default port too.
    DropSuffix(parts.authority, ":");
    if (parts.path.empty()) {
        parts.path.push_back('/');
    }
    return parts.ToString(false);
}

}  // namespace lze
