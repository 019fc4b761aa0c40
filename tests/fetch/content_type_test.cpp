/*
 * Checks IsPageContentType against header values. HTML, plain text and XHTML count as pages in any
 * letter case and with parameters, and so does an absent type. Binary media types, a value that is
 * no media type, and an image type whose parameter mentions text/html do not count as pages.
 */
#include "fetch/content_type.h"

#include <gtest/gtest.h>

#include <string>

namespace lze {
namespace {

struct CTypeRow {
    const char* name;
    const char* contentType;
    bool isPage;
};

class ContentTypeTest : public ::testing::TestWithParam<CTypeRow> {};

TEST_P(ContentTypeTest, TellsPagesFromOtherFiles) {
    EXPECT_EQ(IsPageContentType(GetParam().contentType), GetParam().isPage);
}

// The name field of each row becomes that case's test name through the last argument.
INSTANTIATE_TEST_SUITE_P(
    Rows, ContentTypeTest,
    ::testing::Values(CTypeRow{"Html", "text/html", true},
                      CTypeRow{"HtmlWithCharset", "text/html; charset=windows-1251", true},
                      CTypeRow{"UpperCase", "TEXT/HTML", true},
                      CTypeRow{"Plain", "text/plain", true},
                      CTypeRow{"Xhtml", "application/xhtml+xml; charset=utf-8", true},
                      CTypeRow{"NoneSent", "", true}, CTypeRow{"Png", "image/png", false},
                      CTypeRow{"Pdf", "application/pdf", false},
                      CTypeRow{"Zip", "application/zip", false},
                      CTypeRow{"OctetStream", "application/octet-stream", false},
                      CTypeRow{"NotAMediaType", "garbage", false},
                      CTypeRow{"HtmlOnlyInParameter", "image/png; x=text/html", false}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace lze
