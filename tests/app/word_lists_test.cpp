/*
 * Tests the word lists' loading, saving and editing against files in a scratch folder, with the
 * profile kept in memory. Stop words are lower-cased and held in Windows-1251 in memory. Their
 * files are UTF-8 with CR LF after each entry. Filters keep their case but have their punctuation
 * rewritten. WordListsTest gives the lists folder explicitly, and that folder is never written to
 * the profile. RootFolderTest leaves the choice to the profile: the first call creates and seeds
 * the per-user data folder.
 */
#include "app/word_lists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/file_text.h"
#include "app/memory_profile_store.h"
#include "app/user_folders.h"
#include "engine/charset.h"
#include "engine/splitting.h"
#include "scratch_folder.h"

namespace lze {
namespace {

using test::CScratchFolder;

// The dictionary sets the language of the messages that failing calls return: the same failure
// reads in English with kEnglish and in Russian with kRussian.
const CLanguageDictionary kEnglish(0);
const CLanguageDictionary kRussian(1);

// A program folder given explicitly, as the command line's --data-dir gives it.
class WordListsTest : public ::testing::Test {
  protected:
    CScratchFolder folder;
    CMemoryProfileStore store;
    // Members are initialized in declaration order, so folder and store must stay above lists,
    // which uses both. The path has no trailing slash, yet GetRootFolder returns it with one
    // added.
    CWordLists lists{store, folder.Path() + "lists"};

    // The tests write files straight into this subfolder, so it must exist before any of them
    // runs.
    void SetUp() override { std::filesystem::create_directory(folder.PathOf("lists")); }
    void WriteList(std::string_view name, std::string_view bytes) {
        folder.WriteFile("lists/" + std::string(name), bytes);
    }
    std::string ReadList(std::string_view name) {
        return folder.ReadFile("lists/" + std::string(name));
    }
};

struct ListRow {
    const char* name;
    std::string fileBytes;
    // Entries are in Windows-1251, the in-memory form, while fileBytes may be UTF-8 or
    // Windows-1251.
    StringList expected;  // Windows-1251
};

class StopWordFileTest : public WordListsTest, public ::testing::WithParamInterface<ListRow> {};

TEST_P(StopWordFileTest, Reads) {
    WriteList("stopwords.txt", GetParam().fileBytes);
    // The list starts non-empty, so a successful load is seen to replace its contents rather than
    // append to them.
    StringList stopWords = {"previous"};
    EXPECT_EQ(lists.LoadStopWords(stopWords, kEnglish), std::nullopt);
    EXPECT_EQ(stopWords, GetParam().expected);
}

// Take "a, b ,c\r\nd": the comma makes commas the only separators, so the pieces are trimmed to
// "a", "b" and "c\r\nd", and the CR LF inside the last one becomes a lone LF. The legacy row shows
// Windows-1251 bytes taken as they are, then lower-cased.
INSTANTIATE_TEST_SUITE_P(
    Formats, StopWordFileTest,
    ::testing::Values(
        ListRow{"LowerCasedTrimmedBlankLinesDropped",
                "The\r\nAND\r\n\r\n  of  \r\n",
                {"the", "and", "of"}},
        ListRow{"CommaAnywhereMakesCommasTheSeparators", "a, b ,c\r\nd", {"a", "b", "c\nd"}},
        ListRow{"TabJoinsWordsWithOneSpace", "big\tdata\r\n", {"big data"}},
        ListRow{"LfAndCrLineEnds", "one\ntwo\rthree", {"one", "two", "three"}},
        ListRow{"DuplicatesKeptInFileOrder", "b\r\na\r\nb\r\n", {"b", "a", "b"}},
        ListRow{"EmptyFileEmptiesTheList", "", {}},
        ListRow{"Utf8CyrillicLowerCasedInWindows1251",
                "Привет\r\nМИР\r\n",
                {"\xEF\xF0\xE8\xE2\xE5\xF2", "\xEC\xE8\xF0"}},
        ListRow{"LegacyWindows1251File", "\xCF\xD0\xC8\r\n", {"\xEF\xF0\xE8"}}),
    [](const auto& row) { return std::string(row.param.name); });

class FilterFileTest : public WordListsTest, public ::testing::WithParamInterface<ListRow> {};

TEST_P(FilterFileTest, Reads) {
    WriteList("filters.txt", GetParam().fileBytes);
    StringList filters = {"previous"};
    lists.LoadFilters(filters);
    EXPECT_EQ(filters, GetParam().expected);
}

// "Foo (bar), baz" becomes "Foo -bar baz": the opening parenthesis turns into a dash, and the
// closing one and the comma go. A file of blanks alone gives one empty entry, while an empty file
// gives none.
INSTANTIATE_TEST_SUITE_P(
    Formats, FilterFileTest,
    ::testing::Values(ListRow{"CaseKeptPunctuationRewrittenBlankLineSkipped",
                              "Foo (bar), baz\r\n\r\nqux",
                              {"Foo -bar baz", "qux"}},
                      ListRow{"OnlyBlanksGiveOneEmptyEntry", "  \r\n \n\t", {""}},
                      ListRow{"EmptyFileGivesNoEntry", "", {}},
                      ListRow{"TrailingLineEndAddsNothing", "a\r\nb\r\n", {"a", "b"}},
                      ListRow{"Utf8CyrillicKeepsItsCase", "Мир\n", {"\xCC\xE8\xF0"}}),
    [](const auto& row) { return std::string(row.param.name); });

// A failed load returns a message in the dictionary's language and leaves the list as it was.
TEST_F(WordListsTest, MissingStopWordsKeepTheListAndSayWhy) {
    StringList stopWords = {"kept"};
    EXPECT_EQ(lists.LoadStopWords(stopWords, kEnglish), "Can't load stop words");
    EXPECT_EQ(lists.LoadStopWords(stopWords, kRussian), "Не получается загрузить стоп-слова");
    EXPECT_EQ(stopWords, StringList{"kept"});
}

// LoadFilters reports nothing, and a missing file leaves the list untouched.
TEST_F(WordListsTest, MissingFiltersKeepTheListSilently) {
    StringList filters = {"kept"};
    lists.LoadFilters(filters);
    EXPECT_EQ(filters, StringList{"kept"});
}

// Each Windows-1251 entry is written back as UTF-8 followed by CR LF. An empty list gives an empty
// file. Afterwards the folder holds only the list file, so no other file is left behind.
TEST_F(WordListsTest, SavedStopWordsAreCrLfLinesInUtf8) {
    const StringList stopWords = {"the", "\xEC\xE8\xF0"};
    EXPECT_EQ(lists.SaveStopWords(stopWords, kEnglish), std::nullopt);
    EXPECT_EQ(ReadList("stopwords.txt"), "the\r\nмир\r\n");
    EXPECT_EQ(lists.SaveStopWords({}, kEnglish), std::nullopt);
    EXPECT_EQ(ReadList("stopwords.txt"), "");
    EXPECT_EQ(folder.List("lists"), std::vector<std::string>{"stopwords.txt"});
}

// A directory standing where the file should be makes the write fail. The folder listing then
// shows nothing new beside it.
TEST_F(WordListsTest, UnwritableStopWordsSayWhy) {
    std::filesystem::create_directory(folder.PathOf("lists/stopwords.txt"));
    const StringList stopWords = {"the"};
    EXPECT_EQ(lists.SaveStopWords(stopWords, kEnglish), "Can't save stop words");
    EXPECT_EQ(lists.SaveStopWords(stopWords, kRussian),
              kRussian.Translate("Can't save stop words"));
    EXPECT_NE(kRussian.Translate("Can't save stop words"), "Can't save stop words");
    EXPECT_EQ(folder.List("lists"), std::vector<std::string>{"stopwords.txt"});
}

// Edited text goes through the same normalizing as a file read: it is lower-cased, trimmed, and
// blank lines are dropped. Then it is saved, and reloading it gives the same list. JoinEntries
// puts CR LF after every entry, the last included.
TEST_F(WordListsTest, EditedStopWordsAreSavedNormalized) {
    StringList stopWords = {"old"};
    const std::string edited = "The\r\nAND  \r\n\r\n\xCC\xC8\xD0\r\n";  // МИР
    EXPECT_EQ(lists.ApplyEditedStopWords(stopWords, edited, kEnglish), std::nullopt);
    EXPECT_EQ(stopWords, (StringList{"the", "and", "\xEC\xE8\xF0"}));
    EXPECT_EQ(ReadList("stopwords.txt"), "the\r\nand\r\nмир\r\n");

    StringList reloaded;
    ASSERT_EQ(lists.LoadStopWords(reloaded, kEnglish), std::nullopt);
    EXPECT_EQ(reloaded, stopWords);
    EXPECT_EQ(CWordLists::JoinEntries(reloaded), "the\r\nand\r\n\xEC\xE8\xF0\r\n");
}

// The file keeps the text as typed, but the list is read back from that file, so it holds the
// parsed form.
TEST_F(WordListsTest, EditedFiltersAreSavedAsTypedAndReadBack) {
    StringList filters = {"old"};
    const std::string edited = "Foo (bar), baz\r\n\xCC\xE8\xF0\r\n";  // Мир
    lists.ApplyEditedFilters(filters, edited);
    EXPECT_EQ(ReadList("filters.txt"), "Foo (bar), baz\r\nМир\r\n");
    EXPECT_EQ(filters, (StringList{"Foo -bar baz", "\xCC\xE8\xF0"}));
}

// The list becomes whatever reading the file yields. A directory yields nothing, so the old
// entries are lost.
TEST_F(WordListsTest, UnwritableFiltersLeaveWhatTheFileHolds) {
    std::filesystem::create_directory(folder.PathOf("lists/filters.txt"));
    StringList filters = {"old"};
    lists.ApplyEditedFilters(filters, "new\r\n");
    EXPECT_TRUE(filters.empty()) << "nothing can be read back from the file";
}

TEST_F(WordListsTest, OverrideFolderIsNotStored) {
    EXPECT_EQ(lists.GetRootFolder(), folder.Path() + "lists/");
    EXPECT_FALSE(store.Contains(kSettingsSection, kRootFolderKey));
}

// The per-user data folder, with the profile deciding.
class RootFolderTest : public ::testing::Test {
  protected:
    CScratchFolder folder;
    CMemoryProfileStore store;
    // No folder is given here, so GetRootFolder decides the folder through the profile.
    CWordLists lists{store};
    std::string dataFolder = folder.Path() + "data/LumoraZadozidEzerivuve/";
};

// The first call creates the folder and stores it under the settings key. It then seeds
// stopwords.txt with the built-in list and filters.txt empty.
TEST_F(RootFolderTest, FirstUseCreatesAndSeedsTheDataFolder) {
    EXPECT_EQ(DefaultDataFolder(), dataFolder);
    EXPECT_EQ(lists.GetRootFolder(), dataFolder);
    EXPECT_EQ(store.ReadString(kSettingsSection, kRootFolderKey, ""), dataFolder);
    EXPECT_EQ(folder.ReadFile("data/LumoraZadozidEzerivuve/stopwords.txt"),
              std::string(kDefaultStopWordsFile));
    EXPECT_EQ(folder.ReadFile("data/LumoraZadozidEzerivuve/filters.txt"), "");
    EXPECT_EQ(folder.List("data/LumoraZadozidEzerivuve"),
              (std::vector<std::string>{"filters.txt", "stopwords.txt"}));
}

// Every call writes the folder to the profile: a second call adds exactly one write.
TEST_F(RootFolderTest, RootFolderIsWrittenAtEveryCall) {
    lists.GetRootFolder();
    const int writes = store.WriteCount();
    lists.GetRootFolder();
    EXPECT_EQ(store.WriteCount(), writes + 1);
}

// A stored folder that exists is used and stored back with a trailing slash, and the default
// folder is not made. Once it is removed, the default folder replaces it in the profile.
TEST_F(RootFolderTest, StoredFolderServesWhileItExists) {
    std::filesystem::create_directory(folder.PathOf("mine"));
    store.WriteString(kSettingsSection, kRootFolderKey, folder.Path() + "mine");
    EXPECT_EQ(lists.GetRootFolder(), folder.Path() + "mine/");
    EXPECT_EQ(store.ReadString(kSettingsSection, kRootFolderKey, ""), folder.Path() + "mine/");
    EXPECT_FALSE(std::filesystem::exists(dataFolder)) << "the default folder is not made";

    std::filesystem::remove(folder.PathOf("mine"));
    EXPECT_EQ(lists.GetRootFolder(), dataFolder) << "a vanished folder is replaced";
    EXPECT_EQ(store.ReadString(kSettingsSection, kRootFolderKey, ""), dataFolder);
}

// Seeding happens only when the folder is created, so a stop word file deleted afterwards stays
// missing.
TEST_F(RootFolderTest, DeletedStopWordsAreNotSeededAgain) {
    lists.GetRootFolder();
    std::filesystem::remove(dataFolder + "stopwords.txt");
    StringList stopWords;
    EXPECT_EQ(lists.LoadStopWords(stopWords, kEnglish), "Can't load stop words");
    EXPECT_TRUE(stopWords.empty());
}

// The seeded filters file is empty, so loading it replaces "previous" with nothing.
TEST_F(RootFolderTest, SeededStopWordsLoad) {
    StringList stopWords;
    ASSERT_EQ(lists.LoadStopWords(stopWords, kEnglish), std::nullopt);
    EXPECT_GE(stopWords.size(), 250u);
    const std::string andRussian = Utf8ToWindows1251("и");
    EXPECT_NE(std::find(stopWords.begin(), stopWords.end(), "the"), stopWords.end());
    EXPECT_NE(std::find(stopWords.begin(), stopWords.end(), andRussian), stopWords.end());
    StringList filters = {"previous"};
    lists.LoadFilters(filters);
    EXPECT_TRUE(filters.empty());
}

// The shipped list is written as the program writes it: lower-case UTF-8, CR LF after each
// entry, and the library carries exactly the shipped bytes.
TEST(DefaultWordLists, ShippedFilesAreInTheWrittenFormat) {
    // The source data file must match the built-in copy byte for byte. The round trip below (UTF-8
    // to Windows-1251, split, joined, back to UTF-8) must then give it unchanged, which holds only
    // if the file is already in the written format.
    std::ifstream in(std::string(LZE_SOURCE_DATA) + "/stopwords.txt", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_EQ(bytes.str(), std::string(kDefaultStopWordsFile));
    EXPECT_TRUE(kDefaultFiltersFile.empty());

    const std::string text = std::string(kDefaultStopWordsFile);
    ASSERT_TRUE(IsValidUtf8(text));
    StringList entries;
    SplitList(FileTextToWindows1251(text), entries);
    EXPECT_EQ(Windows1251ToFileText(CWordLists::JoinEntries(entries)), text);
}

}  // namespace
}  // namespace lze
