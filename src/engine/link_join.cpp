// The link join: what an HREF on a page turns into. Links resolve as a browser resolves them
// (RFC 3986); only http and https results on the page's own host are followed.
#include "engine/link_join.h"
#include "engine/char_refs.h"
#include "engine/host_name.h"
#include "engine/text.h"
#include "engine/url.h"

namespace lze {

namespace {

bool IsHttpScheme(std::string_view scheme) {
    return EqualsIgnoringCase(scheme, "http") || EqualsIgnoringCase(scheme, "https");
}

// Whether CleanHref would change the text.
bool NeedsCleaning(std::string_view href) {
    auto isEdge = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    if (!href.empty() && (isEdge(href.front()) || isEdge(href.back()))) {
        return true;
    }
    return href.find_first_of("\t\n\r") != std::string_view::npos;
}

// White space and control bytes at both ends go; TAB, LF and CR inside go too.
std::string CleanHref(std::string_view href) {
    auto isEdge = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!href.empty() && isEdge(href.front())) {
        href.remove_prefix(1);
    }
    while (!href.empty() && isEdge(href.back())) {
        href.remove_suffix(1);
    }
    std::string out;
    out.reserve(href.size());
    for (char c : href) {
        if (c != '\t' && c != '\n' && c != '\r') {
            out.push_back(c);
        }
    }
    return out;
}

// The parts of the page address that links resolve against. A page's links all come with the
// same address, so the last one is kept for the next call on this thread.
const CUrlParts& PageBase(std::string_view pageUrl) {
    thread_local std::string lastUrl;
    thread_local CUrlParts lastBase;
    thread_local bool known = false;
    if (!known || lastUrl != pageUrl) {
        lastBase = SplitUrl(pageUrl);
        if (lastBase.scheme.empty()) {
            lastBase = SplitUrl("http://" + std::string(pageUrl));
        }
        lastUrl.assign(pageUrl);
        known = true;
    }
    return lastBase;
}

}  // namespace

std::string GetHostName(std::string_view url) {
    CUrlParts parts = SplitUrl(url);
    if (parts.scheme.empty() || !parts.hasAuthority) {
        return {};
    }
    return parts.Host();
}

std::string ResolveLink(std::string_view host, std::string_view pageUrl, std::string_view link) {
    if (pageUrl.empty()) {
        return {};
    }
    const CUrlParts& base = PageBase(pageUrl);
    // Most links hold no reference and no white space: those are split as they stand.
    std::string cleaned;
    std::string_view href = link;
    if (link.find('&') != std::string_view::npos || NeedsCleaning(link)) {
        cleaned = CleanHref(DecodeCharacterReferences(link, ERefNames::Xml));
        href = cleaned;
    }
    const CUrlParts reference = SplitUrl(href);
    CUrlParts target = ResolveReference(base, reference);
    if (!IsHttpScheme(target.scheme) || !target.hasAuthority) {
        return {};
    }
    // A link that names a host must name the page's own host.
    if ((!reference.scheme.empty() || reference.hasAuthority) &&
        !SameHostName(target.Host(), host)) {
        return {};
    }
    // Scheme and host are caseless: "HTTP://Host/a" is the page "http://host/a" is.
    LowerAsciiInPlace(target.scheme);
    LowerCaseInPlace(target.authority);
    return target.ToString(false);
}

std::string ResolveBaseHref(std::string_view pageUrl, std::string_view href) {
    const std::string cleaned = CleanHref(DecodeCharacterReferences(href, ERefNames::Xml));
    if (pageUrl.empty() || cleaned.empty()) {
        return {};
    }
    const CUrlParts target = ResolveReference(PageBase(pageUrl), SplitUrl(cleaned));
    if (!IsHttpScheme(target.scheme) || !target.hasAuthority) {
        return {};
    }
    return target.ToString(false);
}

}  // namespace lze
