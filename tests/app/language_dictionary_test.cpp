/*
 * Checks the English-to-Russian text dictionary with a table of Translate cases, a check of the
 * full entry list, and a test of switching language on one dictionary. Translation is an exact
 * lookup. Keys are case- and space-sensitive and can hold real control characters, and unknown or
 * empty text comes back unchanged. Language 0 selects English, and every other number, negative
 * ones included, selects Russian.
 */
#include "app/language_dictionary.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/charset.h"

namespace lze {
namespace {

// One Translate case: name becomes the test's name, and language is passed to the constructor.
struct TranslateRow {
    const char* name;
    int language;
    std::string text;
    std::string expected;
};

class TranslateTest : public ::testing::TestWithParam<TranslateRow> {};

TEST_P(TranslateTest, Translates) {
    const CLanguageDictionary dictionary(GetParam().language);
    EXPECT_EQ(dictionary.Translate(GetParam().text), GetParam().expected);
}

// The two "skipped" rows differ only in that one holds a real carriage return and line feed and
// the other holds backslash escapes; only the first is a key. The " on  " row maps a key with two
// trailing spaces to a value with one.
INSTANTIATE_TEST_SUITE_P(
    Rows, TranslateTest,
    ::testing::Values(
        TranslateRow{"RussianKnownText", 1, "Copy", "Копировать"},
        TranslateRow{"KeysAreCaseSensitive", 1, "copy", "copy"},
        TranslateRow{"KeysMatchSpacesExactly", 1, "Copy ", "Copy "},
        TranslateRow{"EnglishReturnsTheText", 0, "Copy", "Copy"},
        TranslateRow{"AnyNonZeroIsRussian", 7, "Copy", "Копировать"},
        TranslateRow{"NegativeIsRussian", -1, "Loading", "Загрузка"},
        TranslateRow{"UnknownTextUnchanged", 1, "Restart ", "Restart "},
        TranslateRow{"TitleMapsToItself", 1, "Lumora Zadozid Ezerivuve",
                     "Lumora Zadozid Ezerivuve"},
        TranslateRow{"ControlCharactersAreReal", 1, " skipped\r\n", " пропущено\r\n"},
        TranslateRow{"EscapedLineEndIsNotAKey", 1, " skipped\\r\\n", " skipped\\r\\n"},
        TranslateRow{"TabInKey", 1, "Settings\tF9", "Настройки\tF9"},
        TranslateRow{"QuoteInKey", 1, "Harvesting keywords from Google search results for \"",
                     "Собираются слова из поисковых результатов Google для \""},
        TranslateRow{"FileFilterPairs", 1, "Text Files (*.txt)\n*.txt\nAll files (*.*)\n*.*\n",
                     "Текстовые файлы (*.txt)\n*.txt\nВсе файлы (*.*)\n*.*\n"},
        TranslateRow{"SpacingOfOnKept", 1, " on  ", " на "}, TranslateRow{"EmptyText", 1, "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(LanguageDictionary, HoldsEveryKeyOnceInFillOrder) {
    const auto entries = CLanguageDictionary::Entries();
    // 106 is the number of entries, so adding or removing a key changes it. Entries() keeps fill
    // order, so the first, the last and index 8 pin that order.
    ASSERT_EQ(entries.size(), 106u);
    EXPECT_EQ(entries.front().first, "Loading");
    EXPECT_EQ(entries[8].first, " skipped\r\n");
    EXPECT_EQ(entries.back().first,
              "Enter filters - words and symbols that will be ignored during keyword harvesting");
    std::set<std::string_view> keys;
    for (const auto& [english, russian] : entries) {
        // insert reports false for a key already seen, so a duplicated English key fails and is
        // named in the message.
        EXPECT_TRUE(keys.insert(english).second) << "twice: " << english;
        EXPECT_FALSE(russian.empty()) << english;
        // Each Russian value must be non-empty, valid UTF-8.
        EXPECT_TRUE(IsValidUtf8(russian)) << english;
    }
}

TEST(LanguageDictionary, LanguageChangesOnlyWhenSet) {
    // A default-constructed dictionary is English until SetLanguage is called.
    CLanguageDictionary dictionary;
    EXPECT_FALSE(dictionary.IsRussian());
    dictionary.SetLanguage(1);
    EXPECT_TRUE(dictionary.IsRussian());
    EXPECT_EQ(dictionary.Translate("Information"), "Информация");
    dictionary.SetLanguage(0);
    EXPECT_EQ(dictionary.Translate("Information"), "Information");
}

}  // namespace
}  // namespace lze
