/*
 * Unit tests for the shared pieces of result-page parsing: redirect unwrapping, cleaning sets for
 * titles and descriptions, reading totals, building ads and addresses, the harvestable-address
 * filter, the CResultPage view with its lowered copy, the RunScan loop, the organic scan, the
 * check marker, slot storage and the engine table. Most groups are parameterised tables whose rows
 * carry a name that RowName turns into the test's name.
 */
#include "search/result_page_frame.h"

#include <gtest/gtest.h>

#include <limits>

#include "search/search_engines.h"

namespace lze {
namespace {

struct CTextRow {
    const char* name;
    std::string input;
    std::string expected;
};

// Generic over the parameter info, so each table instantiates it with its own TestParamInfo type.
std::string RowName(const auto& info) {
    return info.param.name;
}

// ---- Redirect unwrapping

class UnwrapRedirectTest : public testing::TestWithParam<CTextRow> {};

TEST_P(UnwrapRedirectTest, YieldsTarget) {
    EXPECT_EQ(UnwrapRedirect(GetParam().input), GetParam().expected);
}

// With "q=" right after "?", the target runs to the next "&" and must decode to an address, or the
// raw link stays; with "&q=", the first one counts and its target ends at the first "&e=" after
// it, or at the end of the link. Targets are percent-decoded and the prefix matches in any case. A
// Yahoo click redirect yields the decoded text after "**", only on the exact rds.yahoo.com host
// and only when that text is an address; other absolute links are unchanged.
INSTANTIATE_TEST_SUITE_P(
    Links, UnwrapRedirectTest,
    testing::Values(
        CTextRow{"TargetBetweenQAndE", "/url?sa=t&q=http://a.com/x&e=42", "http://a.com/x"},
        CTextRow{"NoEYieldsRestAfterQ", "/url?sa=t&q=http://a.com/x&usg=1", "http://a.com/x&usg=1"},
        CTextRow{"NoQYieldsRawLink", "/url?sa=t&ct=res", "/url?sa=t&ct=res"},
        // "q=" right after "?" is the first-parameter form: its target ends at the next "&".
        CTextRow{"LeadingQIsTheTarget", "/url?q=http://a.com/&e=1", "http://a.com/"},
        CTextRow{"FirstQCounts", "/url?&q=http://a.com/&q=http://b.com/&e=1",
                 "http://a.com/&q=http://b.com/"},
        CTextRow{"EBeforeQIsIgnored", "/url?&e=1&q=http://a.com/", "http://a.com/"},
        CTextRow{"EmptyTarget", "/url?&q=&e=1", ""},
        CTextRow{"AbsoluteLinkUnchanged", "http://a.com/url?&q=x&e=1", "http://a.com/url?&q=x&e=1"},
        CTextRow{"RelativeLinkUnchanged", "/search?q=related:a.com", "/search?q=related:a.com"},
        CTextRow{"Empty", "", ""},
        CTextRow{"AmpersandQTargetDecoded", "/url?sa=t&q=http://a.com/x%3Fy%3D1&e=2",
                 "http://a.com/x?y=1"},
        CTextRow{"FirstParameterEncodedTarget",
                 "/url?q=http://www.youtube.com/watch%3Fv%3DAbC-12_x&sa=X&oi=video_result",
                 "http://www.youtube.com/watch?v=AbC-12_x"},
        CTextRow{"FirstParameterToTheEnd", "/url?q=http://a.com/X", "http://a.com/X"},
        // Its own "&" is encoded, so the first raw "&" ends the target.
        CTextRow{"FirstParameterEncodedAmpersand", "/url?q=http://a.com/p%3Fa%3D1%26b%3D2&sa=X",
                 "http://a.com/p?a=1&b=2"},
        CTextRow{"FirstParameterBeforeAmpersandQ", "/url?q=http://a.com/&sa=X&q=http://b.com/",
                 "http://a.com/"},
        CTextRow{"FirstParameterEmptyStaysRaw", "/url?q=&sa=X", "/url?q=&sa=X"},
        CTextRow{"FirstParameterNotAnAddressStaysRaw", "/url?q=%2Fintl%2Fen&sa=X",
                 "/url?q=%2Fintl%2Fen&sa=X"},
        CTextRow{"PrefixInCapitals", "/URL?Q=http://A.com/Path&SA=X", "http://A.com/Path"},
        CTextRow{
            "YahooClickRedirect",
            "http://rds.yahoo.com/_ylt=A0oG;_ylu=X3o-/SIG=11d/EXP=1/**http%3a//www.Python.org/",
            "http://www.Python.org/"},
        CTextRow{"YahooEncodedQuery",
                 "http://rds.yahoo.com/_ylt=A/**http%3A//a.com/p%3Fq%3Dx%26r%3Dy",
                 "http://a.com/p?q=x&r=y"},
        CTextRow{"YahooHostInCapitals", "HTTP://RDS.YAHOO.COM/_ylt=A/**http%3A//a.com/",
                 "http://a.com/"},
        CTextRow{"YahooWithoutStarsStaysRaw", "http://rds.yahoo.com/_ylt=A/SIG=1/",
                 "http://rds.yahoo.com/_ylt=A/SIG=1/"},
        CTextRow{"YahooEmptyTargetStaysRaw", "http://rds.yahoo.com/_ylt=A/**",
                 "http://rds.yahoo.com/_ylt=A/**"},
        CTextRow{"YahooTargetNotAnAddressStaysRaw", "http://rds.yahoo.com/_ylt=A/**73k",
                 "http://rds.yahoo.com/_ylt=A/**73k"},
        CTextRow{"StarsOnOtherHostUnchanged", "http://a.com/**http%3a//b.com/",
                 "http://a.com/**http%3a//b.com/"},
        CTextRow{"LookalikeYahooHostUnchanged", "http://rds.yahoo.com.example/**http%3a//b.com/",
                 "http://rds.yahoo.com.example/**http%3a//b.com/"}),
    RowName<testing::TestParamInfo<CTextRow>>);

// ---- Cleaning sets

struct CCleaningRow {
    const char* name;
    ECleaning cleaning;
    std::string input;
    std::string expected;
};

class CleaningTest : public testing::TestWithParam<CCleaningRow> {};

// Clean edits the text in place; all five sets run on one markup sample, so each row shows which
// steps that set has.
TEST_P(CleaningTest, AppliesItsStepsInOrder) {
    std::string text = GetParam().input;
    Clean(text, GetParam().cleaning);
    EXPECT_EQ(text, GetParam().expected);
}

const std::string kMarkup = "<b>a</b>&nbsp; b<br>c</h3><p>d  e";

// FullTitle drops bold tags and folds "&nbsp;" and double spaces; BoldOnlyTitle drops only the
// bold tags; Description1 also turns <br> into a newline, Description2 further drops the heading
// and paragraph tags, and Description3 drops bold and breaks lines but leaves the spacing.
// "&nbsp;" is replaced before spaces are folded: "a &nbsp;b" becomes "a  b" and then "a b".
INSTANTIATE_TEST_SUITE_P(
    Sets, CleaningTest,
    testing::Values(
        CCleaningRow{"FullTitle", ECleaning::FullTitle, kMarkup, "a b<br>c</h3><p>d e"},
        CCleaningRow{"BoldOnlyTitle", ECleaning::BoldOnlyTitle, kMarkup,
                     "a&nbsp; b<br>c</h3><p>d  e"},
        CCleaningRow{"Description1", ECleaning::Description1, kMarkup, "a b\nc</h3><p>d e"},
        CCleaningRow{"Description2", ECleaning::Description2, kMarkup, "a b\ncd e"},
        CCleaningRow{"Description3", ECleaning::Description3, kMarkup, "a&nbsp; b\nc</h3><p>d  e"},
        // One left-to-right pass each: three spaces keep two, a split tag stays split.
        CCleaningRow{"DoubleSpacesOnePass", ECleaning::FullTitle, "a   b", "a  b"},
        CCleaningRow{"NbspAfterSpaceBecomesOneSpace", ECleaning::FullTitle, "a &nbsp;b", "a b"},
        CCleaningRow{"TagsFormedByRemovalStay", ECleaning::BoldOnlyTitle, "<<b>b>x", "<b>x"}),
    RowName<testing::TestParamInfo<CCleaningRow>>);

// ---- Totals

struct CTotalRow {
    const char* name;
    std::string input;
    std::int64_t expected;
};

class ReadTotalTest : public testing::TestWithParam<CTotalRow> {};

// Every listed separator is skipped among the digits, "<b>" included, so a bold opening ahead of
// the number does not stop the reading.
TEST_P(ReadTotalTest, ReadsSignedDecimal) {
    EXPECT_EQ(ReadTotal(GetParam().input, {",", ".", "&nbsp;", "<b>"}), GetParam().expected);
}

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// Leading white space and one sign are accepted, and reading stops at the first other character,
// so "12 345" gives 12 because a plain space is not a separator. No digits give 0, and values past
// the int64 range are held at its largest or smallest value.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadTotalTest,
    testing::Values(
        CTotalRow{"CommaGroups", "1,234,000", 1234000},
        CTotalRow{"DotGroups", "1.234.000", 1234000}, CTotalRow{"NbspGroups", "1&nbsp;234", 1234},
        CTotalRow{"BoldOpening", "<b>5,760,000", 5760000},
        CTotalRow{"LeadingWhiteSpace", " \t\n42", 42}, CTotalRow{"Sign", "-17", -17},
        CTotalRow{"PlusSign", "+17", 17}, CTotalRow{"StopsAtOtherCharacter", "12 345", 12},
        CTotalRow{"NoDigits", "about", 0}, CTotalRow{"Empty", "", 0}, CTotalRow{"SignOnly", "-", 0},
        CTotalRow{"Largest", "9223372036854775807", kMax},
        CTotalRow{"Smallest", "-9223372036854775808", kMin},
        CTotalRow{"TooLargeIsHeld", "99999999999999999999", kMax},
        CTotalRow{"TooSmallIsHeld", "-99999999999999999999", kMin}),
    RowName<testing::TestParamInfo<CTotalRow>>);

// ---- Ads, addresses, scans, slots

TEST(MakeAd, AbsoluteAddressGetsSchemeOnlyWhenMissing) {
    EXPECT_EQ(MakeAd("t", "d", "www.a.com")->m_strAbsoluteUrl, "http://www.a.com");
    EXPECT_EQ(MakeAd("t", "d", "http://a.com/")->m_strAbsoluteUrl, "http://a.com/");
    // "http://" anywhere counts, as a redirect host in front of it does.
    EXPECT_EQ(MakeAd("t", "d", "r.com/?u=http://a.com")->m_strAbsoluteUrl, "r.com/?u=http://a.com");
    EXPECT_EQ(MakeAd("t", "d", "")->m_strAbsoluteUrl, "http://");
}

// Organic addresses lose at most one quote at each end, so doubled quotes keep one and a lone
// quote leaves nothing; an ad's Address keeps its quotes.
TEST(RecordAddress, OrganicLosesOneQuoteAtEachEnd) {
    const std::pair<std::string, std::string> rows[] = {
        {"\"http://a.com/\"", "http://a.com/"},
        {"\"http://a.com/", "http://a.com/"},
        {"http://a.com/\"", "http://a.com/"},
        {"\"\"a\"\"", "\"a\""},
        {"\"", ""},
        {"", ""},
    };
    for (const auto& [url, address] : rows) {
        EXPECT_EQ(CSearchResult("", "", url).Address(), address) << url;
    }
    EXPECT_EQ(CAdvertisement("", "", "\"v\"", "").Address(), "\"v\"");
}

struct CAddressRow {
    const char* name;
    std::string address;
    bool harvestable;
};

class HarvestableAddressTest : public testing::TestWithParam<CAddressRow> {};

// Harvestable means http or https with a host, or a bare dotted host with no empty label and an
// optional numeric port, in both cases free of spaces, markup and control bytes; other schemes,
// relative links and words such as a page size are refused.
TEST_P(HarvestableAddressTest, OnlyAbsoluteOrDottedHostWithoutMarkup) {
    EXPECT_EQ(IsHarvestableAddress(GetParam().address), GetParam().harvestable);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, HarvestableAddressTest,
    testing::Values(CAddressRow{"AbsoluteWithQuery", "http://a.com/x?y=1&z=2", true},
                    CAddressRow{"Https", "https://A.com/Path", true},
                    CAddressRow{"SchemeInCapitals", "HTTP://A.COM/X", true},
                    CAddressRow{"AbsoluteHostWithoutDot", "http://localhost:8080/x", true},
                    CAddressRow{"SchemeWithoutHost", "http://", false},
                    CAddressRow{"SchemeThenPath", "http:///x", false},
                    CAddressRow{"OtherScheme", "ftp://a.com/", false},
                    CAddressRow{"ScriptLink", "javascript:void(0)", false},
                    CAddressRow{"BareHost", "www.a.com", true},
                    CAddressRow{"BareHostWithPath", "www.Urban.org/Rebuild/index.cfm", true},
                    CAddressRow{"BareHostWithPort", "site.localhost:8080/a.html", true},
                    CAddressRow{"CyrillicHost", "\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4", true},
                    CAddressRow{"PageSize", "73k", false}, CAddressRow{"Word", "cached", false},
                    CAddressRow{"RelativeLink", "/search?q=related:a.com", false},
                    CAddressRow{"RelativeRedirect", "/url?sa=t&ct=res", false},
                    CAddressRow{"EmptyLabel", "a..com", false},
                    CAddressRow{"DotAtEnd", "a.", false}, CAddressRow{"DotAtStart", ".com", false},
                    CAddressRow{"PortNotNumber", "a.com:x/", false},
                    CAddressRow{"SpaceInPath", "www.a.com/a b", false},
                    CAddressRow{"SpaceInAbsolute", "http://a.com/a b", false},
                    CAddressRow{"Empty", "", false},
                    CAddressRow{"Markup", "<a id=an2 href=/url?q=x>next ad", false},
                    CAddressRow{"BoldInPath", "www.a.com/<b>x</b>", false},
                    CAddressRow{"ControlByte", "www.a.com\n", false}),
    RowName<testing::TestParamInfo<CAddressRow>>);

// Find and the cuts look for markers in the lowered copy, while CutAddress copies from the
// original text at the same positions. Each cut returns the position just past its end marker: the
// address ends at the quote, so next points at ">" and next + 1 at the title, and the title's cut
// returns the full length.
TEST(ResultPage, MarkersInLowerCaseAddressesAsThePageWroteThem) {
    const CResultPage page("<A HREF=\"http://A.com/Path\">Title</A>");
    EXPECT_EQ(page.Lowered(), "<a href=\"http://a.com/path\">title</a>");
    const std::size_t href = page.Find(0, "href=\"");
    std::string address;
    const std::size_t next = page.CutAddress(href + 6, "\"", address);
    EXPECT_EQ(address, "http://A.com/Path");
    std::string title;
    EXPECT_EQ(page.CutText(next + 1, "</a>", title), page.Lowered().size());
    EXPECT_EQ(title, "title");
    // A missing end leaves the output as it was.
    EXPECT_EQ(page.CutAddress(href, "\x01", address), npos);
    EXPECT_EQ(address, "http://A.com/Path");
}

// RunScan calls the scanner from the start position, appends the record it returns and continues
// from the returned position, stopping at an empty step, at the optional cap, or at a step that
// does not move on, whose record is dropped. With cap 3 from position 1, the records are b, c and
// d.
TEST(RunScan, StopsAtCapAndAtAScannerThatDoesNotMoveOn) {
    auto everyByte = [](std::string_view page, std::size_t pos) -> CScanStep<CSearchResult> {
        if (pos >= page.size()) {
            return {};
        }
        return {pos + 1, std::make_unique<CSearchResult>("", "", std::string(1, page[pos]))};
    };
    CSearchResults capped;
    RunScan("abcdef", 1, capped, everyByte, 3);
    ASSERT_EQ(capped.m_results.size(), 3u);
    EXPECT_EQ(capped.m_results[2]->m_strUrl, "d");

    CSearchResults all;
    RunScan("abc", 0, all, everyByte);
    EXPECT_EQ(all.m_results.size(), 3u);

    auto stuck = [](std::string_view, std::size_t pos) -> CScanStep<CSearchResult> {
        return {pos, std::make_unique<CSearchResult>("", "", "")};
    };
    CSearchResults none;
    RunScan("abc", 0, none, stuck);
    EXPECT_TRUE(none.m_results.empty());
}

// The scan looks for the marker, then an href opened by a double quote, then the closing quote;
// any missing piece ends the scan without throwing and keeps the results found so far.
TEST(ScanOrganicResult, MissingMarkersEndTheScanQuietly) {
    const std::pair<const char*, std::size_t> rows[] = {
        {"<m><a href=\"x\"><m><a href=\"y\">", 2},
        {"<m><a href=\"x\"><m><a href=\"y", 1},  // second address has no closing quote
        {"<m><a href=\"x\"><m><a name=y>", 1},   // second result has no href
        {"<m><a href=\"x\"><m>", 1},             // page ends after the marker
        {"<a href=\"x\">", 0},                   // no marker at all
        {"<m><a href='x'>", 0},                  // single quotes are not read
    };
    for (const auto& [page, count] : rows) {
        CSearchResults results;
        ScanOrganicResults(CResultPage(page), 0, "<m>", results);
        EXPECT_EQ(results.m_results.size(), count) << page;
    }
}

// The marker may appear anywhere in the page; the message is built from the engine name given as
// the third argument.
TEST(RequireCheckMarker, ThrowsWithTheEnginesMessage) {
    EXPECT_NO_THROW(RequireCheckMarker("..google..", "google", "Google"));
    try {
        RequireCheckMarker("nothing", "google", "Google");
        FAIL() << "no throw";
    } catch (const CInvalidResultPage& error) {
        EXPECT_STREQ(error.what(), "Invalid Google web page format");
    }
}

// The second store replaces all three collections in slot 1: the organic total becomes 7 and the
// earlier result is gone, and the top ads, given nothing, hold total -1 like the other ad
// collections.
TEST(StoreInSlot, ReplacesTheCollectionsOfAnOccupiedSlot) {
    CResultSlots slots;
    CParsedPage first;
    first.organic->Add(std::make_unique<CSearchResult>("", "", "first"));
    StoreInSlot(std::move(first), 5, 1, slots);
    CParsedPage second;
    second.sideAds->Add(MakeAd("t", "d", "ad.com"));
    StoreInSlot(std::move(second), 7, 1, slots);
    ASSERT_EQ(slots.m_organic.size(), 1u);
    EXPECT_EQ(slots.m_organic.at(1)->m_nTotal, 7);
    EXPECT_TRUE(slots.m_organic.at(1)->m_results.empty());
    EXPECT_EQ(slots.m_sideAds.at(1)->m_ads.size(), 1u);
    EXPECT_EQ(slots.m_topAds.at(1)->m_nTotal, -1);
}

// Each engine's default host contains its marker, and a plain http address built from that host is
// recognised as a search-engine address.
TEST(SearchEngines, EveryDefaultHostHoldsItsMarker) {
    for (const CSearchEngineInfo& info : SearchEngines()) {
        EXPECT_NE(info.defaultHost.find(info.marker), std::string_view::npos) << info.name;
        EXPECT_TRUE(IsSearchEngineAddress("http://" + std::string(info.defaultHost) + "/"));
    }
    EXPECT_FALSE(IsSearchEngineAddress("http://www.example.com/search?q=x"));
    // The address test is case-sensitive, as every comparison of the engine is.
    EXPECT_FALSE(IsSearchEngineAddress("http://WWW.GOOGLE.COM/"));
}

}  // namespace
}  // namespace lze
