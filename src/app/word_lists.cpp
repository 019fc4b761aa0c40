/*
 * Loads and saves the stop-word and filter lists kept as files in the program folder, converting
 * between file text and the Windows-1251 lists. Every path goes through GetRootFolder, which
 * resolves the folder anew on each call (override, stored setting, or default), may create it, and
 * may write the profile, so every load or save has those side effects. Loads replace a list only
 * after its file was read. Stop-word failures come back as translated messages; filter failures
 * are silent.
 */
#include "app/word_lists.h"

#include "app/atomic_file.h"
#include "app/file_handle.h"
#include "app/file_text.h"
#include "app/text_files.h"
#include "app/user_folders.h"
#include "engine/splitting.h"

namespace lze {

namespace {

// Throws CFileError.
std::string ReadListFile(const std::string& path) {
    CFileHandle file(path);
    file.OpenRead();
    std::string bytes = file.ReadAllAsString();
    file.Close();
    // The bytes are converted from the file's text to the Windows-1251 that the lists hold.
    return FileTextToWindows1251(bytes);
}

}  // namespace

CWordLists::CWordLists(IProfileStore& store, std::string folderOverride)
    : m_store(store), m_folderOverride(std::move(folderOverride)) {}

std::string CWordLists::GetRootFolder() const {
    if (!m_folderOverride.empty()) {
        const std::string root = WithTrailingSlash(m_folderOverride);
        // The result of EnsureDataFolder is ignored: the override is returned even when it could
        // not be made, and later reads then fail with CFileError.
        EnsureDataFolder(root);
        return root;
    }
    std::string root = WithTrailingSlash(m_store.ReadString(kSettingsSection, kRootFolderKey, ""));
    // A stored value that is empty or no longer a directory gives way to the default. For example,
    // a stored "/mnt/usb/lists/" whose drive is gone yields the per-user data folder, which is
    // then stored.
    if (root.empty() || !IsDirectory(root)) {
        root = DefaultDataFolder();
        EnsureDataFolder(root);
    }
    // The value is written even when unchanged, always with its trailing slash.
    m_store.WriteString(kSettingsSection, kRootFolderKey, root);
    return root;
}

std::string CWordLists::StopWordsPath() const {
    return GetRootFolder() + std::string(kStopWordsFileName);
}

std::string CWordLists::FiltersPath() const {
    return GetRootFolder() + std::string(kFiltersFileName);
}

std::optional<std::string> CWordLists::LoadStopWords(StringList& stopWords,
                                                     const CLanguageDictionary& language) const {
    std::string text;
    try {
        text = ReadListFile(StopWordsPath());
    } catch (const CFileError&) {
        return language.Translate("Can't load stop words");
    }
    // Clearing only after a successful read keeps the old list when the file is missing.
    stopWords.clear();
    SplitList(text, stopWords);
    return std::nullopt;
}

std::optional<std::string> CWordLists::SaveStopWords(const StringList& stopWords,
                                                     const CLanguageDictionary& language) const {
    try {
        // The list is joined with CR LF and converted back to file text before the single atomic
        // write.
        WriteFileAtomically(StopWordsPath(), Windows1251ToFileText(JoinEntries(stopWords)));
    } catch (const CFileError&) {
        return language.Translate("Can't save stop words");
    }
    return std::nullopt;
}

void CWordLists::LoadFilters(StringList& filters) const {
    std::string text;
    try {
        text = ReadListFile(FiltersPath());
    } catch (const CFileError&) {
        return;
    }
    filters.clear();
    SplitLines(filters, text, "\n");
}

std::optional<std::string> CWordLists::ApplyEditedStopWords(
    StringList& stopWords, std::string_view editedText, const CLanguageDictionary& language) const {
    // The list is replaced before saving, so a failed save returns the message while the edited
    // list stays in use.
    stopWords.clear();
    SplitList(editedText, stopWords);
    return SaveStopWords(stopWords, language);
}

void CWordLists::ApplyEditedFilters(StringList& filters, const std::string& editedText) const {
    // The list is cleared before the write, so if reading back fails the list stays empty:
    // LoadFilters leaves it as it finds it.
    filters.clear();
    SaveTextFile(FiltersPath(), editedText, true);
    LoadFilters(filters);
}

// The last entry gets a CR LF too: {"a","b"} gives "a\r\nb\r\n", and an empty list gives an empty
// string.
std::string CWordLists::JoinEntries(const StringList& entries) {
    std::string text;
    for (const std::string& entry : entries) {
        text += entry;
        text += "\r\n";
    }
    return text;
}

}  // namespace lze
