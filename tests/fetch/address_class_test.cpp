// The redirect rule: a page on the open web must not send the fetch into the user's own
// machine or network.
#include <gtest/gtest.h>

#include "fetch/address_class.h"

namespace lze {
namespace {

// One row per address: a test name, the address as text, and the class it must get.
struct ClassRow {
    const char* name;
    const char* ip;
    EAddressClass expected;
};

class AddressClassTest : public ::testing::TestWithParam<ClassRow> {};

TEST_P(AddressClassTest, ClassifiesTheNumericAddress) {
    EXPECT_EQ(ClassifyAddress(GetParam().ip), GetParam().expected) << GetParam().ip;
}

using E = EAddressClass;
// The rows cover both ends of the 172.16 to 172.31 block and the first address past it. An IPv4
// address mapped into IPv6 gets the class of the IPv4 address inside it, and a zone suffix after
// '%' does not change the class. Empty text and a host name are not numeric addresses, and both
// come out as Public.
INSTANTIATE_TEST_SUITE_P(
    Rows, AddressClassTest,
    ::testing::Values(ClassRow{"Loopback", "127.0.0.1", E::Loopback},
                      ClassRow{"LoopbackAnywhereInItsBlock", "127.255.0.9", E::Loopback},
                      ClassRow{"Ipv6Loopback", "::1", E::Loopback},
                      ClassRow{"TenBlock", "10.1.2.3", E::Private},
                      ClassRow{"OneSevenTwoBlockStart", "172.16.0.1", E::Private},
                      ClassRow{"OneSevenTwoBlockEnd", "172.31.255.255", E::Private},
                      ClassRow{"JustPastOneSevenTwoBlock", "172.32.0.1", E::Public},
                      ClassRow{"HomeRouter", "192.168.1.1", E::Private},
                      ClassRow{"CarrierNat", "100.64.0.1", E::Private},
                      ClassRow{"ThisNetwork", "0.0.0.0", E::Private},
                      ClassRow{"CloudMetadata", "169.254.169.254", E::LinkLocal},
                      ClassRow{"Ipv6LinkLocal", "fe80::1", E::LinkLocal},
                      ClassRow{"Ipv6LinkLocalWithZone", "fe80::1%eth0", E::LinkLocal},
                      ClassRow{"Ipv6UniqueLocal", "fd12:3456::1", E::Private},
                      ClassRow{"Ipv6Unspecified", "::", E::Private},
                      ClassRow{"MappedPrivateIpv4", "::ffff:10.0.0.1", E::Private},
                      ClassRow{"MappedLoopbackIpv4", "::ffff:127.0.0.1", E::Loopback},
                      ClassRow{"MappedPublicIpv4", "::ffff:8.8.8.8", E::Public},
                      ClassRow{"PublicIpv4", "8.8.8.8", E::Public},
                      ClassRow{"PublicIpv6", "2a00:1450::1", E::Public},
                      ClassRow{"NoAddressAtAll", "", E::Public},
                      ClassRow{"AName", "localhost", E::Public}),
    [](const auto& row) { return std::string(row.param.name); });

// One row per redirect hop: the numeric address before it, the address after it, and whether the
// hop may be taken.
struct HopRow {
    const char* name;
    const char* from;
    const char* to;
    bool allowed;
};

class RedirectHopTest : public ::testing::TestWithParam<HopRow> {};

// RedirectHopAllowed takes both addresses as text, and the rows check it against the stated
// allowed value.
TEST_P(RedirectHopTest, OnlyPublicToLocalIsRefused) {
    EXPECT_EQ(RedirectHopAllowed(GetParam().from, GetParam().to), GetParam().allowed);
}

// Only a hop from a Public address to a loopback, private or link-local one is refused. A fetch
// that began at a loopback or private address may go anywhere, including to loopback.
INSTANTIATE_TEST_SUITE_P(
    Rows, RedirectHopTest,
    ::testing::Values(HopRow{"PublicToPublic", "93.184.216.34", "8.8.8.8", true},
                      HopRow{"PublicToLoopback", "93.184.216.34", "127.0.0.1", false},
                      HopRow{"PublicToPrivate", "93.184.216.34", "192.168.0.1", false},
                      HopRow{"PublicToLinkLocal", "93.184.216.34", "169.254.169.254", false},
                      HopRow{"PublicToIpv6Loopback", "2a00:1450::1", "::1", false},
                      HopRow{"TypedLoopbackToLoopback", "127.0.0.1", "127.0.0.2", true},
                      HopRow{"TypedLoopbackToPublic", "127.0.0.1", "8.8.8.8", true},
                      HopRow{"PrivateToLoopback", "10.0.0.5", "127.0.0.1", true}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace lze
