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

std::string RowName(const auto& info) {
    return info.param.name;
}

// ---- Redirect unwrapping

class UnwrapRedirectTest : public testing::TestWithParam<CTextRow> {};

TEST_P(UnwrapRedirectTest, YieldsTarget) {
    EXPECT_EQ(UnwrapRedirect(GetParam().input), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Links, UnwrapRedirectTest,
    testing::Values(
        CTextRow{"TargetBetweenQAndE", "/url?sa=t&q=http://a.com/x&e=42", "http://a.com/x"},
        CTextRow{"NoEYieldsRestAfterQ", "/url?sa=t&q=http://a.com/x&usg=1", "http://a.com/x&usg=1"},
        CTextRow{"NoQYieldsRawLink", "/url?sa=t&ct=res", "/url?sa=t&ct=res"},
        // "q=" right after "?" is not "&q=": the link stays raw.
        CTextRow{"LeadingQIsNotAmpersandQ", "/url?q=http://a.com/&e=1", "/url?q=http://a.com/&e=1"},
        CTextRow{"FirstQCounts", "/url?&q=http://a.com/&q=http://b.com/&e=1",
                 "http://a.com/&q=http://b.com/"},
        CTextRow{"EBeforeQIsIgnored", "/url?&e=1&q=http://a.com/", "http://a.com/"},
        CTextRow{"EmptyTarget", "/url?&q=&e=1", ""},
        CTextRow{"AbsoluteLinkUnchanged", "http://a.com/url?&q=x&e=1", "http://a.com/url?&q=x&e=1"},
        CTextRow{"RelativeLinkUnchanged", "/search?q=related:a.com", "/search?q=related:a.com"},
        CTextRow{"Empty", "", ""}),
    RowName<testing::TestParamInfo<CTextRow>>);

// ---- Cleaning sets

struct CCleaningRow {
    const char* name;
    ECleaning cleaning;
    std::string input;
    std::string expected;
};

class CleaningTest : public testing::TestWithParam<CCleaningRow> {};

TEST_P(CleaningTest, AppliesItsStepsInOrder) {
    std::string text = GetParam().input;
    Clean(text, GetParam().cleaning);
    EXPECT_EQ(text, GetParam().expected);
}

const std::string kMarkup = "<b>a</b>&nbsp; b<br>c</h3><p>d  e";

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

TEST_P(ReadTotalTest, ReadsSignedDecimal) {
    EXPECT_EQ(ReadTotal(GetParam().input, {",", ".", "&nbsp;", "<b>"}), GetParam().expected);
}

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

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
    EXPECT_EQ(CAdvertisement("", "", "\"v\"", "", 0).Address(), "\"v\"");
}

TEST(RecordAddress, HarvestableOnlyWithoutMarkupOrControlBytes) {
    EXPECT_TRUE(IsHarvestableAddress("http://a.com/x?y=1&z=2"));
    EXPECT_TRUE(IsHarvestableAddress("/search?q=related:a.com"));
    EXPECT_FALSE(IsHarvestableAddress(""));
    EXPECT_FALSE(IsHarvestableAddress("<a id=an2 href=/url?q=x>next ad"));
    EXPECT_FALSE(IsHarvestableAddress("www.a.com/<b>x</b>"));
    EXPECT_FALSE(IsHarvestableAddress("www.a.com\n"));
}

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
        ScanOrganicResults(page, 0, "<m>", results);
        EXPECT_EQ(results.m_results.size(), count) << page;
    }
}

TEST(RequireCheckMarker, ThrowsWithTheEnginesMessage) {
    EXPECT_NO_THROW(RequireCheckMarker("..google..", "google", "Google"));
    try {
        RequireCheckMarker("nothing", "google", "Google");
        FAIL() << "no throw";
    } catch (const CInvalidResultPage& error) {
        EXPECT_STREQ(error.what(), "Invalid Google web page format");
    }
}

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
