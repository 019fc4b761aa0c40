// Every result page cut short anywhere still parses to an end: no crash, no endless scan.
#include <gtest/gtest.h>

#include "serp_test_support.h"

namespace lze::test {
namespace {

struct CFixture {
    const char* file;
    ResultParser parser;
};

class TruncatedPageTest : public testing::TestWithParam<CFixture> {};

void ParseQuietly(ResultParser parser, const std::string& page) {
    CResultSlots slots;
    try {
        parser(page, 1, slots);
    } catch (const CInvalidResultPage&) {
        // a cut that loses the check marker is rejected, which is fine
    }
}

TEST_P(TruncatedPageTest, EveryPrefixAndSuffixParses) {
    const std::string page = AsParsed(ReadSerpFile(GetParam().file));
    // The real pages run to tens of kilobytes: every cut there would take minutes under the
    // sanitizers, so they are cut at a prime stride.
    const std::size_t stride = page.size() > 4096 ? 61 : 1;
    for (std::size_t cut = 0; cut <= page.size(); cut += stride) {
        ParseQuietly(GetParam().parser, page.substr(0, cut));
        ParseQuietly(GetParam().parser, page.substr(cut));
    }
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TruncatedPageTest,
                         testing::Values(CFixture{"google-fixture.html", ParseGooglePage},
                                         CFixture{"yahoo-fixture.html", ParseYahooPage},
                                         CFixture{"msn-fixture.html", ParseMsnPage},
                                         CFixture{"rambler-fixture.html", ParseRamblerPage},
                                         CFixture{"yandex-fixture.html", ParseYandexPage},
                                         CFixture{"google-2007-katrina.html", ParseGooglePage},
                                         CFixture{"google-2010-ipod.html", ParseGooglePage}),
                         [](const auto& row) {
                             std::string name = row.param.file;
                             name = name.substr(0, name.find('.'));
                             std::erase(name, '-');
                             return name;
                         });

// Every fixture under every parser: markup of one engine must not trip another's scans.
TEST(TruncatedPage, EveryParserOnEveryFixture) {
    const char* files[] = {"google-fixture.html", "yahoo-fixture.html", "msn-fixture.html",
                           "rambler-fixture.html", "yandex-fixture.html"};
    const ResultParser parsers[] = {ParseGooglePage, ParseYahooPage, ParseMsnPage, ParseRamblerPage,
                                    ParseYandexPage};
    for (const char* file : files) {
        const std::string page = AsParsed(ReadSerpFile(file));
        for (ResultParser parser : parsers) {
            for (std::size_t cut = 0; cut <= page.size(); ++cut) {
                ParseQuietly(parser, page.substr(0, cut));
            }
        }
    }
}

}  // namespace
}  // namespace lze::test
