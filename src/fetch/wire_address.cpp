/*
 * Turns an address into the form sent on the wire. HasScheme looks for a scheme before "://", and
 * EnsureScheme adds the default prefix when there is none. ToWireAddress drops the fragment,
 * converts the scheme and authority to UTF-8, and percent-encodes the path and query byte by byte.
 */
#include "fetch/wire_address.h"

#include <cctype>

#include "engine/charset.h"

namespace lze {

namespace {

bool IsSchemeChar(unsigned char c) {
    return std::isalnum(c) != 0 || c == '+' || c == '-' || c == '.';
}

bool IsHexDigit(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Characters that may stand unescaped in a path or query (RFC 3986 unreserved and reserved).
bool IsUriChar(unsigned char c) {
    if (std::isalnum(c) != 0) {
        return true;
    }
    static constexpr std::string_view kAllowed = "-._~:/?#[]@!$&'()*+,;=";
    return c < 0x80 && kAllowed.find(static_cast<char>(c)) != std::string_view::npos;
}

void AppendPercentEncoded(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0F];
}

void AppendEncodedPathAndQuery(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // A '%' before two hex digits stays as an escape, its digits copied next as alphanumerics;
        // any other becomes "%25", so "100%" goes out as "100%25".
        if (c == '%') {
            const bool escape =
                i + 2 < text.size() && IsHexDigit(text[i + 1]) && IsHexDigit(text[i + 2]);
            if (escape) {
                out += '%';
            } else {
                out += "%25";
            }
        } else if (c >= 0x80) {
            // A byte from 0x80 up is read as Windows-1251, and each of its UTF-8 bytes is
            // percent-encoded.
            for (const char byte : Windows1251ToUtf8(text.substr(i, 1))) {
                AppendPercentEncoded(out, static_cast<unsigned char>(byte));
            }
        } else if (IsUriChar(c)) {
            out += static_cast<char>(c);
        } else {
            AppendPercentEncoded(out, c);
        }
    }
}

}  // namespace

bool HasScheme(std::string_view address) {
    if (address.empty() || std::isalpha(static_cast<unsigned char>(address[0])) == 0) {
        return false;
    }
    std::size_t i = 1;
    while (i < address.size() && IsSchemeChar(static_cast<unsigned char>(address[i]))) {
        ++i;
    }
    // Only a leading letter run followed by "://" counts, so "localhost:8080/" has no scheme.
    return address.substr(i, 3) == "://";
}

bool EnsureScheme(std::string& address) {
    if (HasScheme(address)) {
        return false;
    }
    address.insert(0, kDefaultSchemePrefix);
    return true;
}

std::string ToWireAddress(std::string_view address) {
    std::string wire;
    wire.reserve(address.size() + address.size() / 2);
    address = address.substr(0, address.find('#'));
    std::size_t authorityEnd = 0;
    // Without a scheme authorityEnd stays 0, and the whole address is encoded as path and query.
    if (HasScheme(address)) {
        const std::size_t authorityStart = address.find("://") + 3;
        authorityEnd = address.find_first_of("/?", authorityStart);
        if (authorityEnd == std::string_view::npos) {
            authorityEnd = address.size();
        }
        // Host names go to the resolver as UTF-8 (international names), not percent-encoded.
        wire += Windows1251ToUtf8(address.substr(0, authorityEnd));
    }
    AppendEncodedPathAndQuery(wire, address.substr(authorityEnd));
    return wire;
}

}  // namespace lze
