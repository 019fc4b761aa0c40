// Addresses: splitting by RFC 3986, reference resolution, host parts.
#pragma once

#include <string>
#include <string_view>

namespace lze {

struct CUrlParts {
    std::string scheme;  // as written, without ':'
    bool hasAuthority = false;
    std::string authority;
    std::string path;
    bool hasQuery = false;
    std::string query;
    bool hasFragment = false;
    std::string fragment;

    // Recomposes the parts (RFC 3986 section 5.3); withFragment false leaves the fragment out.
    std::string ToString(bool withFragment = true) const;
    // The host of the authority: no user information, no port; lower-case is not applied.
    std::string Host() const;
};

// Splits any URI reference (the regular expression of RFC 3986 appendix B never fails).
CUrlParts SplitUrl(std::string_view reference);

// RFC 3986 section 5.2.4.
std::string RemoveDotSegments(std::string_view path);

// RFC 3986 section 5.2.2, strict: the reference resolved against an absolute base.
CUrlParts ResolveReference(const CUrlParts& base, const CUrlParts& reference);

// ASCII case-insensitive equality (host names, schemes).
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// ASCII letters to lower case; other bytes stay (host names, schemes).
void LowerAsciiInPlace(std::string& text);

// Every "%" followed by two hexadecimal digits becomes the byte they give; everything else,
// "+" included, stays as it is.
std::string PercentDecode(std::string_view text);

}  // namespace lze
