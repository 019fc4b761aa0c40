/*
 * Checks CanonicalHostName and SameHostName from engine/host_name.h. Each row of kCases runs
 * through CanonicalHostName as its own parameterized test, compared with its expected string. A
 * separate test checks that SameHostName treats a host's raw byte form and its IDNA form as equal,
 * while keeping different hosts apart.
 */
#include <gtest/gtest.h>

#include "engine/host_name.h"

namespace lze {
namespace {

// One table row; name becomes the test-name suffix, so it must be a unique identifier.
struct HostCase {
    const char* name;
    std::string host;
    std::string canonical;
};

class HostNameTest : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostNameTest, CanonicalForm) {
    EXPECT_EQ(CanonicalHostName(GetParam().host), GetParam().canonical);
}

// "пример.рф" in Windows-1251 is \xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4, in capitals
// \xCF\xD0\xC8\xCC\xC5\xD0.\xD0\xD4; its IDNA form is xn--e1afmkfd.xn--p1ai.
const std::string kLongLabelCapitals = std::string(70, '\xC0') + ".\xF0\xF4";
// When IDNA refuses the 70-byte label, the expected result is only lower-casing: each capital byte
// of kLongLabelCapitals maps to its lower-case byte here.
const std::string kLongLabel = std::string(70, '\xE0') + ".\xF0\xF4";

const HostCase kCases[] = {
    {"AsciiLowerCased", "WWW.Example.COM", "www.example.com"},
    {"CyrillicTakesItsIdnaForm", "\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4", "xn--e1afmkfd.xn--p1ai"},
    {"CyrillicCapitalsToo", "\xCF\xD0\xC8\xCC\xC5\xD0.\xD0\xD4", "xn--e1afmkfd.xn--p1ai"},
    {"IdnaFormInCapitals", "XN--E1AFMKFD.XN--P1AI", "xn--e1afmkfd.xn--p1ai"},
    {"PercentEncodedUtf8", "m%C3%BCnchen.de", "xn--mnchen-3ya.de"},
    {"PercentEncodedCapitals", "M%C3%9CNCHEN.de", "xn--mnchen-3ya.de"},
    {"AddressIsNoName", "127.0.0.1", "127.0.0.1"},
    // A label of 70 letters is too long for a name.
    {"RefusedByIdnaOnlyLowerCased", kLongLabelCapitals, kLongLabel},
};

// The lambda gives names such as HostName/HostNameTest.CanonicalForm/AsciiLowerCased.
INSTANTIATE_TEST_SUITE_P(HostName, HostNameTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(HostName, SameHostAcrossItsForms) {
    EXPECT_TRUE(SameHostName("\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4", "xn--e1afmkfd.xn--p1ai"));
    EXPECT_TRUE(SameHostName("Site.com", "site.COM"));
    // A subdomain counts as a different host, so there is no suffix matching.
    EXPECT_FALSE(SameHostName("site.com", "www.site.com"));
    // The first labels match but the top-level labels differ, so the hosts are not equal.
    EXPECT_FALSE(SameHostName("\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4", "xn--e1afmkfd.com"));
}

}  // namespace
}  // namespace lze
