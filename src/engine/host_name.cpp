/*
 * Brings a host name to one lower-case ASCII form, so that differently written spellings of one
 * host compare equal. Plain ASCII names return at once, while others go through libidn2.
 * CanonicalAuthority applies this only to the host part of an authority, and SameHostName compares
 * two canonical forms.
 */
#include "engine/host_name.h"

#include <idn2.h>

#include <algorithm>
#include <memory>

#include "engine/charset.h"
#include "engine/text.h"
#include "engine/url.h"

namespace lze {

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string CanonicalHostName(std::string_view host) {
    std::string ascii(host);
    LowerAsciiInPlace(ascii);
    // Most hosts are plain ASCII names: only a name with letters beyond it, or one in its
    // IDNA form already, which may be written in capitals, needs the library.
    const bool percentEncoded = ascii.find('%') != std::string::npos;
    if (IsAscii(ascii) && !percentEncoded && ascii.find("xn--") == std::string::npos) {
        return ascii;
    }
    const std::string utf8 = PercentDecode(Windows1251ToUtf8(host));
    char* converted = nullptr;
    if (idn2_to_ascii_8z(utf8.c_str(), &converted, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT) !=
        IDN2_OK) {
        return LowerCase(host);
    }
    // Frees the library's buffer on every return, including if building the string throws.
    const std::unique_ptr<char, decltype(&idn2_free)> owner(converted, idn2_free);
    std::string out(converted);
    LowerAsciiInPlace(out);
    return out;
}

std::string CanonicalAuthority(std::string_view authority) {
    const std::size_t at = authority.rfind('@');
    const std::size_t hostStart = at == std::string_view::npos ? 0 : at + 1;
    // A ':' marks the port only if it lies after the user part and after any ']': for "[::1]:80"
    // the host is "[::1]", while for "[::1]" the whole text is the host.
    std::size_t hostEnd = authority.rfind(':');
    const std::size_t bracket = authority.rfind(']');
    if (hostEnd == std::string_view::npos || hostEnd < hostStart ||
        (bracket != std::string_view::npos && hostEnd < bracket)) {
        hostEnd = authority.size();
    }
    return std::string(authority.substr(0, hostStart)) +
           CanonicalHostName(authority.substr(hostStart, hostEnd - hostStart)) +
           std::string(authority.substr(hostEnd));
}

bool SameHostName(std::string_view a, std::string_view b) {
    // Equal texts skip both conversions.
    return a == b || CanonicalHostName(a) == CanonicalHostName(b);
}

}  // namespace lze
