// Which kind of network an address of a connection belongs to, for the redirect rule: a page
// on the open web must not send the fetch into the user's own machine or network.
#pragma once

#include <string_view>

namespace lze {

enum class EAddressClass {
    Public,
    Loopback,   // 127.0.0.0/8, ::1
    LinkLocal,  // 169.254.0.0/16, fe80::/10
    Private,    // 10/8, 172.16/12, 192.168/16, 0.0.0.0/8, 100.64/10 (carrier NAT), fc00::/7, ::
};

// A numeric IPv4 or IPv6 address as libcurl reports it; IPv4-mapped IPv6 addresses are judged
// by their IPv4 part. Text that is no numeric address counts as public.
EAddressClass ClassifyAddress(std::string_view ip);

// One hop of a redirect chain, by the numeric addresses of the two connections: refused only
// when a public address sends the fetch to a loopback, link-local or private one. An address
// the user typed that is itself local may redirect within the local network.
bool RedirectHopAllowed(std::string_view fromIp, std::string_view toIp);

}  // namespace lze
