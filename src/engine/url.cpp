/*
 * URL references are split into scheme, authority, path, query and fragment, resolved against a
 * base, and cleared of dot segments, following RFC 3986. SplitUrl fills a CUrlParts whose
 * has-flags tell an empty part from an absent one. ResolveReference combines two CUrlParts, using
 * MergePaths and RemoveDotSegments for the path, and ToString joins the parts back into text.
 * Small ASCII case and percent-decoding helpers sit alongside.
 */
#include "engine/url.h"

namespace lze {

namespace {

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c;
}

// A base with an authority and an empty path gives "/" plus the reference. Otherwise the base path
// is kept up to and including its last '/', so base "/a/b/c" with "d" gives "/a/b/d"; with no '/'
// in the base path, the reference alone is returned.
std::string MergePaths(const CUrlParts& base, std::string_view referencePath) {
    if (base.hasAuthority && base.path.empty()) {
        // Appended: at -O3 GCC 12 takes "/" + ... for an overlapping copy and warns.
        return std::string("/").append(referencePath);
    }
    std::size_t slash = base.path.rfind('/');
    if (slash == std::string::npos) {
        return std::string(referencePath);
    }
    return base.path.substr(0, slash + 1) + std::string(referencePath);
}

}  // namespace

// Only A-Z fold; bytes from 0x80 up must match exactly.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

void LowerAsciiInPlace(std::string& text) {
    for (char& c : text) {
        c = AsciiLower(c);
    }
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

// "a%2Fb" gives "a/b", while "%zz" or a '%' with fewer than two bytes after it is copied
// literally. Decoded bytes are not decoded again, so "%2541" gives "%41".
std::string PercentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

CUrlParts SplitUrl(std::string_view ref) {
    CUrlParts parts;
    // scheme: ALPHA *( ALPHA / DIGIT / "+" / "-" / "." ) ":" before any of "/?#"
    std::size_t i = 0;
    // A scheme is taken only if the run of scheme characters ends at ':'; "a/b:c" has none because
    // '/' stops the run before the colon.
    if (!ref.empty() && IsAlpha(ref[0])) {
        std::size_t k = 1;
        while (k < ref.size() && (IsAlpha(ref[k]) || IsDigit(ref[k]) || ref[k] == '+' ||
                                  ref[k] == '-' || ref[k] == '.')) {
            ++k;
        }
        if (k < ref.size() && ref[k] == ':') {
            parts.scheme.assign(ref.substr(0, k));
            i = k + 1;
        }
    }
    if (ref.compare(i, 2, "//") == 0) {
        std::size_t end = ref.find_first_of("/?#", i + 2);
        if (end == std::string_view::npos) {
            end = ref.size();
        }
        parts.hasAuthority = true;
        parts.authority.assign(ref.substr(i + 2, end - i - 2));
        i = end;
    }
    std::size_t pathEnd = ref.find_first_of("?#", i);
    if (pathEnd == std::string_view::npos) {
        pathEnd = ref.size();
    }
    parts.path.assign(ref.substr(i, pathEnd - i));
    i = pathEnd;
    if (i < ref.size() && ref[i] == '?') {
        std::size_t end = ref.find('#', i);
        if (end == std::string_view::npos) {
            end = ref.size();
        }
        // hasQuery is set even for an empty query, so "x?" and "x" round-trip differently through
        // ToString.
        parts.hasQuery = true;
        parts.query.assign(ref.substr(i + 1, end - i - 1));
        i = end;
    }
    if (i < ref.size() && ref[i] == '#') {
        parts.hasFragment = true;
        parts.fragment.assign(ref.substr(i + 1));
    }
    return parts;
}

// Passing false for withFragment drops the fragment, and the scheme is written only when it is
// non-empty.
std::string CUrlParts::ToString(bool withFragment) const {
    std::string out;
    if (!scheme.empty()) {
        out.append(scheme).append(":");
    }
    if (hasAuthority) {
        out.append("//").append(authority);
    }
    out.append(path);
    if (hasQuery) {
        out.append("?").append(query);
    }
    if (withFragment && hasFragment) {
        out.append("#").append(fragment);
    }
    return out;
}

std::string CUrlParts::Host() const {
    std::string_view host = authority;
    // Userinfo up to the last '@' is dropped, a bracketed literal keeps its brackets, and
    // otherwise the port after the first ':' is cut: "u@host:8080" gives "host", and "[::1]:80"
    // gives "[::1]".
    std::size_t at = host.rfind('@');
    if (at != std::string_view::npos) {
        host.remove_prefix(at + 1);
    }
    if (!host.empty() && host.front() == '[') {
        std::size_t close = host.find(']');
        return std::string(
            host.substr(0, close == std::string_view::npos ? host.size() : close + 1));
    }
    std::size_t colon = host.find(':');
    return std::string(host.substr(0, colon));
}

std::string RemoveDotSegments(std::string_view input) {
    // The input is copied because the "/." and "/.." cases rewrite it in place.
    std::string in(input);
    std::string out;
    std::size_t i = 0;
    auto popLastSegment = [&out] {
        std::size_t slash = out.rfind('/');
        // This erases from the last '/' of the output, or all of it when there is none.
        out.erase(slash == std::string::npos ? 0 : slash);
    };
    while (i < in.size()) {
        std::string_view rest(in.data() + i, in.size() - i);
        if (rest.starts_with("../")) {
            i += 3;
        } else if (rest.starts_with("./")) {
            i += 2;
        } else if (rest.starts_with("/./")) {
            i += 2;
        } else if (rest == "/.") {
            // A trailing "/." becomes "/", which the next round appends, so "/a/." gives "/a/".
            in.replace(i, 2, "/");
        } else if (rest.starts_with("/../")) {
            // Tracing "/a/b/../c": "/a" and "/b" are appended, then "/../c" moves to "/c" and pops
            // "/b", leaving "/a/c".
            i += 3;
            popLastSegment();
        } else if (rest == "/..") {
            in.replace(i, 3, "/");
            popLastSegment();
        } else if (rest == "." || rest == "..") {
            i = in.size();
        } else {
            // A segment runs from its leading '/' up to the next '/'.
            std::size_t next = in.find('/', i + 1);
            if (next == std::string::npos) {
                next = in.size();
            }
            out.append(in, i, next - i);
            i = next;
        }
    }
    return out;
}

CUrlParts ResolveReference(const CUrlParts& base, const CUrlParts& r) {
    CUrlParts t;
    if (!r.scheme.empty()) {
        t = r;
        t.path = RemoveDotSegments(r.path);
    } else {
        if (r.hasAuthority) {
            t.hasAuthority = true;
            t.authority = r.authority;
            t.path = RemoveDotSegments(r.path);
            t.hasQuery = r.hasQuery;
            t.query = r.query;
        } else {
            // An empty reference path keeps the base path, and the base query as well unless the
            // reference has its own.
            if (r.path.empty()) {
                t.path = base.path;
                t.hasQuery = r.hasQuery ? true : base.hasQuery;
                t.query = r.hasQuery ? r.query : base.query;
            } else {
                t.path =
                    RemoveDotSegments(r.path.front() == '/' ? r.path : MergePaths(base, r.path));
                t.hasQuery = r.hasQuery;
                t.query = r.query;
            }
            t.hasAuthority = base.hasAuthority;
            t.authority = base.authority;
        }
        t.scheme = base.scheme;
    }
    t.hasFragment = r.hasFragment;
    t.fragment = r.fragment;
    return t;
}

}  // namespace lze
