/*
 * Classifies a numeric address text by parsing it first as IPv4 and then as IPv6, with IPv4-mapped
 * IPv6 addresses judged by their IPv4 part; the redirect rule compares the classes of the two ends
 * of a hop.
 */
#include "fetch/address_class.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <string>

namespace lze {

namespace {

EAddressClass ClassifyV4(const std::array<std::uint8_t, 4>& a) {
    if (a[0] == 127) {
        return EAddressClass::Loopback;
    }
    if (a[0] == 169 && a[1] == 254) {
        return EAddressClass::LinkLocal;
    }
    // The masks test prefixes on the second byte: 172.16/12 means a second byte of 16 to 31
    // (172.20 gives 20 & 0xF0 = 16, private; 172.32 gives 32, public), and 100.64/10 means 64 to
    // 127.
    if (a[0] == 10 || a[0] == 0 || (a[0] == 172 && (a[1] & 0xF0) == 16) ||
        (a[0] == 192 && a[1] == 168) || (a[0] == 100 && (a[1] & 0xC0) == 64)) {
        return EAddressClass::Private;
    }
    return EAddressClass::Public;
}

}  // namespace

EAddressClass ClassifyAddress(std::string_view ip) {
    std::string text(ip);
    // A zone index ("fe80::1%eth0") is no part of the address.
    if (const std::size_t percent = text.find('%'); percent != std::string::npos) {
        text.resize(percent);
    }
    std::array<std::uint8_t, 4> v4{};
    if (inet_pton(AF_INET, text.c_str(), v4.data()) == 1) {
        return ClassifyV4(v4);
    }
    std::array<std::uint8_t, 16> v6{};
    // Text that parses as neither family, a host name for one, counts as public.
    if (inet_pton(AF_INET6, text.c_str(), v6.data()) != 1) {
        return EAddressClass::Public;
    }
    bool zeroPrefix = true;  // the first 80 bits
    for (int i = 0; i < 10; ++i) {
        zeroPrefix = zeroPrefix && v6[i] == 0;
    }
    if (zeroPrefix && v6[10] == 0xFF && v6[11] == 0xFF) {
        return ClassifyV4({v6[12], v6[13], v6[14], v6[15]});
    }
    // With the first fifteen bytes zero, only ::1 is loopback; :: and every other such address
    // count as private.
    if (zeroPrefix && v6[10] == 0 && v6[11] == 0 && v6[12] == 0 && v6[13] == 0 && v6[14] == 0) {
        return v6[15] == 1 ? EAddressClass::Loopback : EAddressClass::Private;  // ::1 and ::
    }
    // fc00::/7: a first byte of fc or fd.
    if ((v6[0] & 0xFE) == 0xFC) {
        return EAddressClass::Private;
    }
    // fe80::/10: first byte fe, second byte 80 to bf.
    if (v6[0] == 0xFE && (v6[1] & 0xC0) == 0x80) {
        return EAddressClass::LinkLocal;
    }
    return EAddressClass::Public;
}

bool RedirectHopAllowed(std::string_view fromIp, std::string_view toIp) {
    return ClassifyAddress(fromIp) != EAddressClass::Public ||
           ClassifyAddress(toIp) == EAddressClass::Public;
}

}  // namespace lze
