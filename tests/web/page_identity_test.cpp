/*
 * Checks that PageIdentity turns the ways an address can be written into one spelling per page:
 * each kCases row gives an input address and the exact string it must become, and the
 * instantiation names each generated test after its row.
 */
#include <gtest/gtest.h>

#include "web/page_identity.h"

namespace lze {
namespace {

struct IdentityCase {
    const char* name;
    const char* address;
    const char* identity;
};

class PageIdentityTest : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(PageIdentityTest, OneSpellingPerPage) {
    EXPECT_EQ(PageIdentity(GetParam().address), GetParam().identity);
}

const IdentityCase kCases[] = {
    {"AsWrittenWhenAlreadyPlain", "http://s.com/a?q=1", "http://s.com/a?q=1"},
    {"EmptyPathIsTheRoot", "http://s.com", "http://s.com/"},
    {"TypedWithoutSchemeIsHttp", "s.com", "http://s.com/"},
    {"TypedWithPortWithoutScheme", "localhost:8080/a", "http://localhost:8080/a"},
    {"SchemeAndHostAreCaseless", "HTTP://S.Com/Dir/A.html", "http://s.com/Dir/A.html"},
    {"DefaultHttpPortLeftOut", "http://s.com:80/a", "http://s.com/a"},
    {"DefaultHttpsPortLeftOut", "https://s.com:443/", "https://s.com/"},
    {"EmptyPortLeftOut", "http://s.com:/a", "http://s.com/a"},
    {"OtherPortKept", "http://s.com:8080/a", "http://s.com:8080/a"},
    {"HttpsPortOnHttpKept", "http://s.com:443/", "http://s.com:443/"},
    {"FragmentLeftOut", "http://s.com/a#top", "http://s.com/a"},
    {"QueryCaseKept", "http://s.com/?Q=A", "http://s.com/?Q=A"},
};

INSTANTIATE_TEST_SUITE_P(PageIdentity, PageIdentityTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace lze
