#include "fetch/wire_address.h"

#include <gtest/gtest.h>

#include <string>

namespace lze {
namespace {

struct CSchemeRow {
    const char* name;
    const char* address;
    const char* expected;
};

class EnsureSchemeTest : public ::testing::TestWithParam<CSchemeRow> {};

TEST_P(EnsureSchemeTest, PrefixesOnlyAddressesWithoutAScheme) {
    std::string address = GetParam().address;
    const bool changed = EnsureScheme(address);
    EXPECT_EQ(address, GetParam().expected);
    // changed must be true exactly when the text differs, so an address that already has a scheme
    // reports false.
    EXPECT_EQ(changed, address != GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EnsureSchemeTest,
    ::testing::Values(
        CSchemeRow{"BareHost", "www.site.ru", "http://www.site.ru"},
        CSchemeRow{"HostWithPort", "localhost:8080/page", "http://localhost:8080/page"},
        CSchemeRow{"Http", "http://site.ru/", "http://site.ru/"},
        CSchemeRow{"HttpsKept", "https://site.ru/", "https://site.ru/"},
        CSchemeRow{"UpperCaseScheme", "HTTP://site.ru/", "HTTP://site.ru/"},
        // Refused later by the fetch, not turned into a host name.
        CSchemeRow{"OtherScheme", "ftp://site.ru/", "ftp://site.ru/"},
        CSchemeRow{"SchemeLaterOnly", "site.ru/?u=http://x", "http://site.ru/?u=http://x"},
        CSchemeRow{"Empty", "", "http://"}),
    [](const auto& row) { return std::string(row.param.name); });

struct CWireRow {
    const char* name;
    std::string address;
    const char* wire;
};

class WireAddressTest : public ::testing::TestWithParam<CWireRow> {};

TEST_P(WireAddressTest, EncodesWhatTheRequestLineCannotCarry) {
    EXPECT_EQ(ToWireAddress(GetParam().address), GetParam().wire);
}

// Spaces, control characters and unsafe characters become %XX, and a % without two hex digits
// after it becomes %25 while valid escapes stay. The fragment is dropped. Bytes above 0x7F become
// UTF-8, percent-escaped in the path and query but left raw in the host.
INSTANTIATE_TEST_SUITE_P(
    Rows, WireAddressTest,
    ::testing::Values(
        CWireRow{"PlainUnchanged", "http://site.ru/a/b.html?x=1&y=2",
                 "http://site.ru/a/b.html?x=1&y=2"},
        CWireRow{"Space", "http://site.ru/a b?q=c d", "http://site.ru/a%20b?q=c%20d"},
        // "привет" in Windows-1251 goes out as UTF-8.
        CWireRow{"Cyrillic", "http://site.ru/?q=\xEF\xF0\xE8\xE2\xE5\xF2",
                 "http://site.ru/?q=%D0%BF%D1%80%D0%B8%D0%B2%D0%B5%D1%82"},
        CWireRow{"ExistingEscapesKept", "http://site.ru/%D0%BF%20x", "http://site.ru/%D0%BF%20x"},
        CWireRow{"LonePercent", "http://site.ru/100%?a=%zz%4", "http://site.ru/100%25?a=%25zz%254"},
        CWireRow{"UnsafeCharacters", "http://site.ru/\"<>\\^`{|}",
                 "http://site.ru/%22%3C%3E%5C%5E%60%7B%7C%7D"},
        CWireRow{"Controls", "http://site.ru/a\tb\r\n\x7F", "http://site.ru/a%09b%0D%0A%7F"},
        CWireRow{"FragmentLeftOut", "http://site.ru/page?x=1#part two", "http://site.ru/page?x=1"},
        CWireRow{"CyrillicHostAsUtf8", "http://\xF1\xE0\xE9\xF2.\xF0\xF4/\xEF",
                 "http://\xD1\x81\xD0\xB0\xD0\xB9\xD1\x82.\xD1\x80\xD1\x84/%D0%BF"},
        CWireRow{"PortAndNoPath", "http://127.0.0.1:8080", "http://127.0.0.1:8080"}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace lze
