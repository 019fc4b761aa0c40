// The program folder and the two word-list files in it: "stopwords.txt" and "filters.txt".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/language_dictionary.h"
#include "app/profile_store.h"
#include "engine/text.h"

namespace lze {

// Failures that the user is told of come back as the translated message text (the window
// shows it in an error box with the same text as caption, the command line prints it);
// nullopt means success. Lists hold Windows-1251; the files are UTF-8 (file_text.h).
class CWordLists {
  public:
    // folderOverride, when not empty, is the program folder for this run (the command line's
    // --data-dir, tests); it is neither validated against nor written to the profile.
    explicit CWordLists(IProfileStore& store, std::string folderOverride = {});

    // The program folder with a trailing '/'. The stored "Root Folder" serves while it names an
    // existing folder, else the per-user data folder (user_folders.h) does; a missing folder
    // is created and seeded with the default lists. "Root Folder" is written at every call.
    std::string GetRootFolder() const;

    // On success the list is replaced by the file's entries; on failure it keeps its content
    // and the text of "Can't load stop words" comes back.
    std::optional<std::string> LoadStopWords(StringList& stopWords,
                                             const CLanguageDictionary& language) const;
    // Writes every entry followed by CR LF, replacing the file in one step; on failure the
    // text of "Can't save stop words" comes back. The list is never changed.
    std::optional<std::string> SaveStopWords(const StringList& stopWords,
                                             const CLanguageDictionary& language) const;
    // Silent: on failure the list keeps its content.
    void LoadFilters(StringList& filters) const;

    // Editor round trips. The stop word editor's text replaces the list (normalized by
    // SplitList) and is saved; the filter editor's text is saved as it stands and the list
    // is read back from the file, so the filters in use are always those of the file.
    std::optional<std::string> ApplyEditedStopWords(StringList& stopWords,
                                                    std::string_view editedText,
                                                    const CLanguageDictionary& language) const;
    void ApplyEditedFilters(StringList& filters, const std::string& editedText) const;

    // The editor text of a list: every entry followed by CR LF.
    static std::string JoinEntries(const StringList& entries);

    std::string StopWordsPath() const;
    std::string FiltersPath() const;

  private:
    IProfileStore& m_store;
    std::string m_folderOverride;
};

}  // namespace lze
