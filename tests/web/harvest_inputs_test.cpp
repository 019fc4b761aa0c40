#include <gtest/gtest.h>

#include "web/harvest_inputs.h"

namespace lze {
namespace {

struct ListRow {
    const char* name;
    const char* text;
    StringList entries;
};

class WebPageListTest : public ::testing::TestWithParam<ListRow> {};

TEST_P(WebPageListTest, SplitsAtLineEndsOnly) {
    EXPECT_EQ(SplitWebPageList(GetParam().text), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WebPageListTest,
    ::testing::Values(ListRow{"OnePerLine",
                              "http://a.com/\r\nhttp://b.com/\n",
                              {"http://a.com/", "http://b.com/"}},
                      ListRow{"CommaInQueryBecomesEscape",
                              "http://a.com/?x=1,2\nhttp://b.com/",
                              {"http://a.com/?x=1%2C2", "http://b.com/"}},
                      ListRow{"SchemeAndHostLowerCasedAndTrimmed",
                              "  HTTP://A.com/Path  \n\n\n",
                              {"http://a.com/Path"}},
                      ListRow{"PathQueryAndFragmentKeepTheirCase",
                              "http://A.com/Wiki/Mountain_Bike?v=dQw4W&Q=1#Top",
                              {"http://a.com/Wiki/Mountain_Bike?v=dQw4W&Q=1#Top"}},
                      ListRow{"HostWithoutScheme", "WWW.A.COM/Docs/", {"www.a.com/Docs/"}},
                      ListRow{"UserInfoAndPortKeepTheirCase",
                              "FTP://User:PassWord@Host.RU:8080/X",
                              {"ftp://User:PassWord@host.ru:8080/X"}},
                      ListRow{"SchemeLikeTextInThePath",
                              "A.com/go?to=HTTP://B.com",
                              {"a.com/go?to=HTTP://B.com"}},
                      ListRow{"RepeatsStay", "a.com\nA.COM", {"a.com", "a.com"}},
                      ListRow{"BlanksOnly", " \r\n \n", {}}),
    [](const auto& row) { return std::string(row.param.name); });

class KeywordListTest : public ::testing::TestWithParam<ListRow> {};

TEST_P(KeywordListTest, SplitsAtCommasWhenThereAreAny) {
    EXPECT_EQ(SplitKeywordList(GetParam().text), GetParam().entries);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, KeywordListTest,
    ::testing::Values(
        ListRow{"OnePerLine", "Red Car\nblue  bike\n", {"red car", "blue bike"}},
        ListRow{"CommaSeparated", "red car, blue bike", {"red car", "blue bike"}},
        ListRow{"CommaAnywhereKeepsLineEndsInside", "one\ntwo, three", {"one\ntwo", "three"}},
        ListRow{"Empty", "", {}}),
    [](const auto& row) { return std::string(row.param.name); });

struct PrefixRow {
    const char* name;
    ESearchEngine engine;
    const char* host;
    const char* prefix;
};

class SearchPrefixTest : public ::testing::TestWithParam<PrefixRow> {};

TEST_P(SearchPrefixTest, BuildsFromTheEngineTableAndTheHost) {
    EXPECT_EQ(SearchPrefix(GetParam().engine, GetParam().host), GetParam().prefix);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SearchPrefixTest,
    ::testing::Values(PrefixRow{"Google", ESearchEngine::Google, "www.google.com",
                                "http://www.google.com/search?q="},
                      PrefixRow{"Yahoo", ESearchEngine::Yahoo, "search.yahoo.com",
                                "http://search.yahoo.com/search?p="},
                      PrefixRow{"Msn", ESearchEngine::Msn, "search.msn.com",
                                "http://search.msn.com/results.aspx?q="},
                      PrefixRow{"RamblerHasTheSetKeyFirst", ESearchEngine::Rambler,
                                "nova.rambler.ru", "http://nova.rambler.ru/srch?set=www&words="},
                      PrefixRow{"Yandex", ESearchEngine::Yandex, "yandex.ru",
                                "http://yandex.ru/yandsearch?text="},
                      PrefixRow{"HostWithPort", ESearchEngine::Google, "www.google.localhost:8080",
                                "http://www.google.localhost:8080/search?q="},
                      PrefixRow{"HostIsLowerCased", ESearchEngine::Yandex, "YANDEX.localhost",
                                "http://yandex.localhost/yandsearch?text="},
                      PrefixRow{"HostWithoutMarkerFallsBack", ESearchEngine::Google, "bing.com",
                                "http://www.google.com/search?q="},
                      PrefixRow{"OtherEnginesMarkerFallsBack", ESearchEngine::Msn, "www.google.com",
                                "http://search.msn.com/results.aspx?q="},
                      PrefixRow{"EmptyHostFallsBack", ESearchEngine::Yahoo, "",
                                "http://search.yahoo.com/search?p="},
                      PrefixRow{"PathInHostFallsBack", ESearchEngine::Google, "evil.com/google",
                                "http://www.google.com/search?q="},
                      PrefixRow{"UserInfoFallsBack", ESearchEngine::Google, "google@evil.com",
                                "http://www.google.com/search?q="}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SearchHostTest, ReportsAFallBack) {
    bool fellBack = false;
    EXPECT_EQ(SearchHost(ESearchEngine::Rambler, "rambler.localhost:9", &fellBack),
              "rambler.localhost:9");
    EXPECT_FALSE(fellBack);
    EXPECT_EQ(SearchHost(ESearchEngine::Rambler, "example.com", &fellBack), "nova.rambler.ru");
    EXPECT_TRUE(fellBack);
}

TEST(SearchEngineByNameTest, KnowsTheFiveCommandNames) {
    EXPECT_EQ(SearchEngineByName("google"), ESearchEngine::Google);
    EXPECT_EQ(SearchEngineByName("Yahoo"), ESearchEngine::Yahoo);
    EXPECT_EQ(SearchEngineByName("msn"), ESearchEngine::Msn);
    EXPECT_EQ(SearchEngineByName("rambler"), ESearchEngine::Rambler);
    EXPECT_EQ(SearchEngineByName("yandex"), ESearchEngine::Yandex);
    EXPECT_EQ(SearchEngineByName("bing"), std::nullopt);
    EXPECT_EQ(SearchEngineByName(""), std::nullopt);
}

struct EncodeRow {
    const char* name;
    std::string phrase;
    const char* wire;
};

class PhraseEncodingTest : public ::testing::TestWithParam<EncodeRow> {};

TEST_P(PhraseEncodingTest, IsUtf8PercentEncoded) {
    EXPECT_EQ(EncodeSearchPhrase(GetParam().phrase), GetParam().wire);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, PhraseEncodingTest,
    ::testing::Values(EncodeRow{"Unreserved", "abc-XYZ_0.9~", "abc-XYZ_0.9~"},
                      EncodeRow{"Space", "red car", "red%20car"},
                      EncodeRow{"QueryDelimiters", "a&b=c#d+e?f", "a%26b%3Dc%23d%2Be%3Ff"},
                      EncodeRow{"PercentItself", "100%", "100%25"},
                      EncodeRow{"LineEndInsideAPhrase", "a\nb", "a%0Ab"},
                      EncodeRow{"CyrillicFromWindows1251", "\xEA\xEE\xF2", "%D0%BA%D0%BE%D1%82"},
                      EncodeRow{"YoFromWindows1251", "\xB8", "%D1%91"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(SearchWireAddressTest, AppendsTheEncodedPhraseToThePrefix) {
    EXPECT_EQ(SearchWireAddress("http://nova.rambler.ru/srch?set=www&words=", "two words"),
              "http://nova.rambler.ru/srch?set=www&words=two%20words");
}

}  // namespace
}  // namespace lze
