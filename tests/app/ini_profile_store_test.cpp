/*
 * Checks the INI-backed profile store against a real file in a scratch folder. The tests cover
 * where the default file lives under the config home, and that reading a missing file returns the
 * caller's defaults without creating it. They check that every write reaches disk at once, how
 * sections and keys appear in the file's text, how hand-edited values are parsed, and that a write
 * to an unwritable path is dropped without an error. Each test gets its own CScratchFolder, which
 * also points the config home into it.
 */
#include "app/ini_profile_store.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings_fields.h"
#include "app/settings_loader.h"
#include "app/user_folders.h"
#include "scratch_folder.h"

namespace lze {
namespace {

using test::CScratchFolder;

class IniProfileStoreTest : public ::testing::Test {
  protected:
    CScratchFolder folder;
    // This is built from the fixture's folder member, which is declared first and so is
    // constructed first; swapping the two members would read a path from an unconstructed folder.
    std::string iniPath = folder.PathOf("profile.ini");
};

TEST_F(IniProfileStoreTest, DefaultFileIsUnderTheConfigHome) {
    // The expected path sits under the scratch folder's config subfolder because CScratchFolder
    // set XDG_CONFIG_HOME there, so the default path follows that variable.
    EXPECT_EQ(DefaultProfilePath(),
              folder.Path() + "config/LumoraZadozidEzerivuve/LumoraZadozidEzerivuve.ini");
    CIniProfileStore store;
    EXPECT_EQ(store.Path(), DefaultProfilePath());
    // CScratchFolder only creates the scratch root, so this first write must create the config
    // subfolders as well as the file.
    store.WriteInt(kAppSection, kLanguageKey, 1);
    EXPECT_TRUE(std::filesystem::exists(DefaultProfilePath()));
}

TEST_F(IniProfileStoreTest, MissingFileGivesDefaultsAndIsNotCreatedByReading) {
    CIniProfileStore store(iniPath);
    EXPECT_EQ(store.ReadInt(kSettingsSection, "iMaxWordLength", 20), 20);
    EXPECT_EQ(store.ReadString(kSettingsSection, "sAutoSaveFileName", "x"), "x");
    // Reading alone leaves the file absent: only writes create it.
    EXPECT_FALSE(folder.FileExists("profile.ini"));
}

// Write-through: a second store on the same file sees each write at once.
TEST_F(IniProfileStoreTest, WritesReachTheFileAtOnce) {
    CIniProfileStore writer(iniPath);
    CIniProfileStore reader(iniPath);
    CSettingsRecord record;
    // SetSetting changes the record field and writes it to the store in one call.
    SetSetting(writer, record, &CSettingsRecord::iMaxWordLength, 31);
    SetSetting(writer, record, &CSettingsRecord::bGrabH4, false);
    // A path with Cyrillic letters and spaces must come back byte for byte.
    writer.WriteString(kSettingsSection, kRootFolderKey, "/home/u/Мои файлы/");
    writer.WriteString(kEnterTextDialogSection, kLastTextFileKey, "a, b, c");

    // reader existed before the writes and fresh is made after them; both must see the values, so
    // reads cannot come from a snapshot taken at construction.
    CIniProfileStore fresh(iniPath);
    for (const IProfileStore* store :
         {static_cast<const IProfileStore*>(&reader), static_cast<const IProfileStore*>(&fresh)}) {
        EXPECT_EQ(store->ReadInt(kSettingsSection, "iMaxWordLength", 0), 31);
        // A bool setting set to false is stored as the integer 0, so ReadInt sees it.
        EXPECT_EQ(store->ReadInt(kSettingsSection, "bGrabH4", -1), 0);
        EXPECT_EQ(store->ReadString(kSettingsSection, kRootFolderKey, ""), "/home/u/Мои файлы/");
        EXPECT_EQ(store->ReadString(kEnterTextDialogSection, kLastTextFileKey, ""), "a, b, c");
    }
}

TEST_F(IniProfileStoreTest, SectionsAreTheProfileSections) {
    CIniProfileStore store(iniPath);
    store.WriteInt(kSettingsSection, "bGrabH1", 1);
    store.WriteInt(kAppSection, kLanguageKey, 1);
    // Reads the raw file to check its layout: each value sits as key=value under its bracketed
    // section.
    const std::string text = folder.ReadFile("profile.ini");
    EXPECT_NE(text.find("[Settings]"), std::string::npos) << text;
    EXPECT_NE(text.find("bGrabH1=1"), std::string::npos) << text;
    EXPECT_NE(text.find("[CLumoraZadozidEzerivuveApp]"), std::string::npos) << text;
    EXPECT_NE(text.find("m_iLanguage=1"), std::string::npos) << text;
}

// Values typed into the file by hand.
TEST_F(IniProfileStoreTest, HandWrittenValues) {
    folder.WriteFile("profile.ini",
                     "[Settings]\n"
                     "bGrabH1=0\n"
                     "bGrabH2=9\n"
                     "iMaxWordLength=abc\n"
                     "iMaxPhraseLength= 40 \n"
                     "sAutoSaveFileName=/tmp/a,b.txt\n"
                     "[CLumoraZadozidEzerivuveApp]\n"
                     "m_iLanguage=7\n");
    CIniProfileStore store(iniPath);
    EXPECT_FALSE(store.ReadBool(kSettingsSection, "bGrabH1", true));
    // Any non-zero integer, here 9, reads as true.
    EXPECT_TRUE(store.ReadBool(kSettingsSection, "bGrabH2", false));
    // A value that is not a number falls back to the default, 20 here.
    EXPECT_EQ(store.ReadInt(kSettingsSection, "iMaxWordLength", 20), 20);
    // Spaces around the number are tolerated: " 40 " reads as 40.
    EXPECT_EQ(store.ReadInt(kSettingsSection, "iMaxPhraseLength", 50), 40);
    // A comma comes back followed by a space, so "a,b" reads as "a, b". The write test above keeps
    // "a, b, c" because it already has those spaces.
    EXPECT_EQ(store.ReadString(kSettingsSection, "sAutoSaveFileName", ""), "/tmp/a, b.txt");
    // LoadLanguage returns the stored 7 as it is, with no range check.
    EXPECT_EQ(LoadLanguage(store), 7);
}

TEST_F(IniProfileStoreTest, UnwritableFileIsIgnored) {
    // A directory at the file's path makes every write to it fail.
    std::filesystem::create_directory(iniPath);
    CIniProfileStore store(iniPath);
    store.WriteInt(kSettingsSection, "bGrabH1", 0);  // must neither throw nor crash
    SUCCEED();
}

}  // namespace
}  // namespace lze
