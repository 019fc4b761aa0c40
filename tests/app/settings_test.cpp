/*
 * Checks the settings layer over an in-memory profile store. The tests cover defaults from an
 * empty profile, reading stored values, setters that write through, setting a value by key name
 * from text, listing, and the start-up sequence that loads language, settings and word lists. The
 * fixture pairs a CMemoryProfileStore, whose WriteCount shows what was written, with word lists
 * rooted in a scratch lists folder and a fresh CSettingsRecord. FindSettingField and SettingFields
 * supply the field metadata, and SettingValueText renders a record field as the text the tests
 * compare against.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/memory_profile_store.h"
#include "app/settings_fields.h"
#include "app/settings_loader.h"
#include "app/start_up.h"
#include "scratch_folder.h"

namespace lze {
namespace {

using test::CScratchFolder;

class SettingsTest : public ::testing::Test {
  protected:
    CScratchFolder folder;
    CMemoryProfileStore store;
    // lists is built from store and folder, which are declared above it and so exist first. SetUp
    // then creates the lists folder before any test body runs.
    CWordLists lists{store, folder.Path() + "lists"};
    CSettingsRecord record;

    void SetUp() override { std::filesystem::create_directory(folder.PathOf("lists")); }

    // Renders one field of record as text by key. An unknown key gives a marker that no expected
    // value equals, so a misspelt row fails instead of dereferencing null.
    std::string Value(std::string_view key) {
        const CSettingField* field = FindSettingField(key);
        return field != nullptr ? SettingValueText(record, *field) : "(no such key)";
    }
};

struct DefaultRow {
    const char* key;
    std::string value;
};

// This prefix in a default row stands for lists.GetRootFolder(), which is only known at run time.
constexpr std::string_view kRoot = "(root)";

class SettingsDefaultsTest : public SettingsTest,
                             public ::testing::WithParamInterface<DefaultRow> {};

// An empty profile starts in English, pop-ups blocked, images on, page content off and meta
// tags on, 500 keywords per page, frequency 1, lengths 20 and 50, depth 0, and every
// heading/title/alt switch on except the title attribute.
TEST_P(SettingsDefaultsTest, EmptyProfileGivesTheFirstRunDefault) {
    LoadSettingsRecord(store, lists, record);
    std::string expected = GetParam().value;
    // For example, "(root)autosave.txt" becomes the lists root followed by autosave.txt; the root
    // ends in '/', as the autosave test below spells out.
    if (expected.starts_with(kRoot)) {
        expected.replace(0, kRoot.size(), lists.GetRootFolder());
    }
    EXPECT_EQ(Value(GetParam().key), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, SettingsDefaultsTest,
    ::testing::Values(
        DefaultRow{"m_iLanguage", "0"}, DefaultRow{"bAutosave", "0"},
        DefaultRow{"sAutoSaveFileName", "(root)autosave.txt"},
        DefaultRow{"bSaveURLToAutoSaveFile", "1"}, DefaultRow{"bAreKeywordsCheckedByDefault", "1"},
        DefaultRow{"bIsKeywordListEditable", "0"}, DefaultRow{"bIsPopupsAllowed", "0"},
        DefaultRow{"bIsImagesAllowed", "1"}, DefaultRow{"bShouldExtractKeywordsFromMetaTags", "1"},
        DefaultRow{"bShouldExtractKeywordsFromHTML", "0"},
        DefaultRow{"iMaxNumberOfHarvestedKeywordsPerPage", "500"},
        DefaultRow{"iMaxNumberOfProcessedUrlsPerSite", "100"}, DefaultRow{"iMaxWordLength", "20"},
        DefaultRow{"iMaxPhraseLength", "50"}, DefaultRow{"iMinKeywordFrequency", "1"},
        DefaultRow{"bShouldExtract1WordKeywords", "1"},
        DefaultRow{"bShouldExtract2WordKeywords", "1"},
        DefaultRow{"bShouldExtract3WordKeywords", "1"}, DefaultRow{"iHarvestingLevel", "0"},
        DefaultRow{"iMaxPagesPerRun", "0"}, DefaultRow{"bSkipDeadHosts", "1"},
        DefaultRow{"bObeyRobotsTxt", "1"}, DefaultRow{"bGrabAlt", "1"}, DefaultRow{"bGrabH1", "1"},
        DefaultRow{"bGrabH2", "1"}, DefaultRow{"bGrabH3", "1"}, DefaultRow{"bGrabH4", "1"},
        DefaultRow{"bGrabH5", "1"}, DefaultRow{"bGrabTagTitle", "0"}, DefaultRow{"bGrabTitle", "1"},
        DefaultRow{"sSearchHostGoogle", "www.google.com"},
        DefaultRow{"sSearchHostYahoo", "search.yahoo.com"},
        DefaultRow{"sSearchHostMsn", "search.msn.com"},
        DefaultRow{"sSearchHostRambler", "nova.rambler.ru"},
        DefaultRow{"sSearchHostYandex", "yandex.ru"},
        DefaultRow{"sPageRankHost", "toolbarqueries.google.com"}),
    [](const auto& row) { return std::string(row.param.key); });

// 36 equals the number of default rows above, so a field added without a row changes this count.
// Each key must also occur exactly once.
TEST_F(SettingsTest, EveryFieldHasADefaultRowAndOneKey) {
    std::map<std::string, int> seen;
    for (const CSettingField& field : SettingFields()) {
        ++seen[std::string(field.key)];
    }
    EXPECT_EQ(seen.size(), 36u);
    for (const auto& [key, count] : seen) {
        EXPECT_EQ(count, 1) << key;
    }
}

TEST_F(SettingsTest, AutosaveFileDefaultsToTheProgramFolder) {
    LoadSettingsRecord(store, lists, record);
    EXPECT_EQ(record.sAutoSaveFileName, folder.Path() + "lists/autosave.txt");
}

TEST_F(SettingsTest, LoadingReadsWithoutWritingSettings) {
    LoadSettingsRecord(store, lists, record);
    // No write at all: loading fills the record but leaves the store untouched.
    EXPECT_EQ(store.WriteCount(), 0) << "the explicit folder is not stored either";
}

TEST_F(SettingsTest, StoredValuesAreRead) {
    store.WriteInt(kSettingsSection, "iMaxWordLength", 7);
    store.WriteInt(kSettingsSection, "bGrabH3", 0);
    store.WriteInt(kSettingsSection, "bGrabTagTitle", 5);  // any non-zero is true
    store.WriteInt(kSettingsSection, "bIsPopupsAllowed", -1);
    store.WriteString(kSettingsSection, "iMaxPhraseLength", "12abc");  // unreadable: default
    store.WriteString(kSettingsSection, "sAutoSaveFileName", "/tmp/auto save.txt");
    store.WriteString(kSettingsSection, "sSearchHostGoogle", "127.0.0.1:8080");
    LoadSettingsRecord(store, lists, record);
    EXPECT_EQ(record.iMaxWordLength, 7);
    EXPECT_FALSE(record.bGrabH3);
    EXPECT_TRUE(record.bGrabTagTitle);
    // -1 is non-zero, so it also reads as true.
    EXPECT_TRUE(record.bIsPopupsAllowed);
    // The unreadable "12abc" left the default, 50.
    EXPECT_EQ(record.iMaxPhraseLength, 50);
    EXPECT_EQ(record.sAutoSaveFileName, "/tmp/auto save.txt");
    EXPECT_EQ(record.sSearchHostGoogle, "127.0.0.1:8080");
}

TEST_F(SettingsTest, StoredAutosaveDoesNotRestartAutosave) {
    store.WriteInt(kSettingsSection, "bAutosave", 1);
    record.bAutosave = true;
    LoadSettingsRecord(store, lists, record);
    // After loading, autosave is always off, even though the stored key and the record both said
    // on.
    EXPECT_FALSE(record.bAutosave);
    EXPECT_EQ(store.ReadInt(kSettingsSection, "bAutosave", -1), 1) << "the key is left alone";
}

TEST_F(SettingsTest, SettersWriteThrough) {
    SetSetting(store, record, &CSettingsRecord::bGrabH2, false);
    SetSetting(store, record, &CSettingsRecord::iHarvestingLevel, 3);
    // The language field is written to the app section, not to Settings, as the two checks below
    // confirm.
    SetSetting(store, record, &CSettingsRecord::m_iLanguage, 1);
    SetSetting(store, record, &CSettingsRecord::sAutoSaveFileName, std::string("/x/a.txt"));
    EXPECT_FALSE(record.bGrabH2);
    EXPECT_EQ(store.ReadInt(kSettingsSection, "bGrabH2", -1), 0);
    EXPECT_EQ(record.iHarvestingLevel, 3);
    EXPECT_EQ(store.ReadInt(kSettingsSection, "iHarvestingLevel", -1), 3);
    EXPECT_EQ(store.ReadInt(kAppSection, "m_iLanguage", -1), 1);
    EXPECT_FALSE(store.Contains(kSettingsSection, "m_iLanguage"));
    EXPECT_EQ(store.ReadString(kSettingsSection, "sAutoSaveFileName", ""), "/x/a.txt");

    // ToggleSetting flips the field, writes it and returns the new value: false becomes true and 1
    // is stored.
    EXPECT_TRUE(ToggleSetting(store, record, &CSettingsRecord::bGrabH2));
    EXPECT_EQ(store.ReadInt(kSettingsSection, "bGrabH2", -1), 1);
    // Five writes: one for each of the four setters and one for the toggle.
    EXPECT_EQ(store.WriteCount(), 5);
}

struct SetRow {
    const char* name;
    std::string key;
    std::string value;
    std::string stored;  // empty: refused
};

class SetSettingByNameTest : public SettingsTest, public ::testing::WithParamInterface<SetRow> {};

TEST_P(SetSettingByNameTest, SetsAndWritesOrRefuses) {
    const SetRow& row = GetParam();
    // A copy taken before the call, so a refused set can be shown to leave the field as it was.
    const CSettingsRecord before = record;
    std::string error;
    const bool ok = SetSettingByName(store, record, row.key, row.value, error);
    const CSettingField* field = FindSettingField(row.key);
    // A refused set returns false with an error text, writes nothing and changes no field.
    if (row.stored.empty()) {
        EXPECT_FALSE(ok);
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(store.WriteCount(), 0);
        EXPECT_EQ(ListSettings(record).size(), ListSettings(before).size());
        if (field != nullptr) {
            EXPECT_EQ(SettingValueText(record, *field), SettingValueText(before, *field));
        }
        return;
    }
    ASSERT_TRUE(ok) << error;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(SettingValueText(record, *field), row.stored);
    // The record's text and the stored text must both equal the normalized form; for example, "+4"
    // is stored as 4 and the bool value 7 as 1.
    EXPECT_EQ(store.ReadString(field->section, field->key, "(missing)"), row.stored);
}

// Integers take at most one sign, then digits only, and must fit an int; 2147483648 is one past
// the int maximum and is refused. Integers get no range check. Strings are kept with their spaces.
// Keys match exactly and are case-sensitive, and the root folder key is not a record field.
INSTANTIATE_TEST_SUITE_P(
    Rows, SetSettingByNameTest,
    ::testing::Values(
        SetRow{"Integer", "iMaxWordLength", "33", "33"},
        SetRow{"NegativeIntegerUnchecked", "iHarvestingLevel", "-3", "-3"},
        SetRow{"PlusSign", "iMinKeywordFrequency", "+4", "4"},
        SetRow{"BooleanStoredAsOne", "bGrabH1", "7", "1"},
        SetRow{"BooleanZero", "bGrabTitle", "0", "0"},
        SetRow{"LanguageInItsSection", "m_iLanguage", "1", "1"},
        SetRow{"StringAsItStands", "sAutoSaveFileName", " /a b/c.txt ", " /a b/c.txt "},
        SetRow{"CyrillicString", "sPageRankHost", "пример.рф", "пример.рф"},
        SetRow{"UnknownKey", "bNoSuchThing", "1", ""}, SetRow{"KeyCaseMatters", "bgrabh1", "1", ""},
        SetRow{"RootFolderIsNotARecordField", "Root Folder", "/tmp", ""},
        SetRow{"TrailingLetters", "iMaxWordLength", "12x", ""},
        SetRow{"LeadingSpace", "iMaxWordLength", " 12", ""}, SetRow{"Empty", "bGrabH1", "", ""},
        SetRow{"Word", "bGrabH1", "true", ""}, SetRow{"Fraction", "iMaxWordLength", "1.5", ""},
        SetRow{"TooLarge", "iMaxWordLength", "2147483648", ""},
        SetRow{"DoubleSign", "iMaxWordLength", "+-1", ""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(SettingsTest, ListingShowsEveryKeyWithItsValue) {
    SetSetting(store, record, &CSettingsRecord::iMaxWordLength, 9);
    const std::vector<CSettingValue> values = ListSettings(record);
    // One entry per field, with the language key of the app section first.
    ASSERT_EQ(values.size(), SettingFields().size());
    EXPECT_EQ(values.front().section, "CLumoraZadozidEzerivuveApp");
    EXPECT_EQ(values.front().key, "m_iLanguage");
    bool found = false;
    for (const CSettingValue& value : values) {
        if (value.key == "iMaxWordLength") {
            found = true;
            EXPECT_EQ(value.section, "Settings");
            EXPECT_EQ(value.value, "9");
        }
    }
    EXPECT_TRUE(found);
}

// Start-up: the language comes first, so the stop-word failure is already in it.
TEST_F(SettingsTest, StartUpInTheStoredLanguage) {
    struct Row {
        int stored;
        bool russian;
        std::string message;
    };
    // The row for 7 shows that any non-zero stored language selects Russian and is kept as stored
    // in the record.
    for (const Row& row : {Row{0, false, "Can't load stop words"},
                           Row{1, true, "Не получается загрузить стоп-слова"},
                           Row{7, true, "Не получается загрузить стоп-слова"}}) {
        // Each row uses a fresh profile, dictionary and record so earlier rows cannot leak into
        // later ones.
        CMemoryProfileStore profile;
        profile.WriteInt(kAppSection, kLanguageKey, row.stored);
        CLanguageDictionary language;
        CSettingsRecord loaded;
        // The lists folder holds no stop-word file here, so exactly one message is expected,
        // already in the chosen language. A missing filter file adds no message.
        const auto messages = LoadApplicationState(profile, lists, language, loaded);
        EXPECT_EQ(language.IsRussian(), row.russian) << row.stored;
        EXPECT_EQ(loaded.m_iLanguage, row.stored);
        EXPECT_EQ(messages, std::vector<std::string>{row.message}) << row.stored;
        EXPECT_EQ(language.Translate("Copy"), row.russian ? "Копировать" : "Copy");
    }
}

TEST_F(SettingsTest, StartUpLoadsTheWordLists) {
    // Stop words come back lowercased and without line ends, while filters keep their case.
    folder.WriteFile("lists/stopwords.txt", "The\r\nOf\r\n");
    folder.WriteFile("lists/filters.txt", "Foo\n");
    CLanguageDictionary language;
    const auto messages = LoadApplicationState(store, lists, language, record);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(record.m_stopWords, (StringList{"the", "of"}));
    EXPECT_EQ(record.m_filters, StringList{"Foo"});
}

}  // namespace
}  // namespace lze
