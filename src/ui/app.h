// The application object: the single root of the window program. It owns the profile store,
// the settings record, the word lists and the interface language, and brings the window up in
// a fixed order.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "app/language_dictionary.h"
#include "app/profile_store.h"
#include "app/settings_fields.h"
#include "app/settings_record.h"
#include "app/word_lists.h"

namespace lze {

class CMainFrame;

class CLumoraZadozidEzerivuveApp {
  public:
    // The per-user profile (user_folders.h) and its data folder.
    CLumoraZadozidEzerivuveApp();
    CLumoraZadozidEzerivuveApp(std::unique_ptr<IProfileStore> store, std::string dataFolder);
    ~CLumoraZadozidEzerivuveApp();
    CLumoraZadozidEzerivuveApp(const CLumoraZadozidEzerivuveApp&) = delete;
    CLumoraZadozidEzerivuveApp& operator=(const CLumoraZadozidEzerivuveApp&) = delete;

    // Start-up: language, word lists, settings, then the frame and view (which opens the
    // start page), then the first argument that is not an option as "http://" + argument.
    // `arguments` excludes the program name. Returns false when the program should end.
    bool InitInstance(const QStringList& arguments);

    // Every fixed on-screen text passes through here.
    QString Translate(const char* english) const;

    // Readers take the record as it stands; writers go through Set, which writes the key at once.
    const CSettingsRecord& Settings() const { return m_settings; }
    template <typename Field, typename Value>
    void Set(Field field, Value value) {
        SetSetting(*m_pStore, m_settings, field, value);
    }

    const StringList& StopWords() const { return m_settings.m_stopWords; }
    const StringList& Filters() const { return m_settings.m_filters; }
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    IProfileStore& Store() const { return *m_pStore; }
    const CWordLists& WordLists() const { return m_wordLists; }
    const CLanguageDictionary& Dictionary() const { return m_dictionary; }

    // Word lists as their editors show them: every entry followed by CR LF, UTF-8.
    // Reloading reads the file again; a stop word file that cannot be read keeps the list
    // and returns the translated message.
    std::optional<QString> ReloadStopWords();
    void ReloadFilters();
    QString StopWordsText() const;
    QString FiltersText() const;
    // The editors' texts back into the lists and their files; a failed stop word save
    // returns the translated message.
    std::optional<QString> ApplyEditedStopWords(const QString& text);
    void ApplyEditedFilters(const QString& text);

    // Stores the language for the next start (0 English, 1 Russian); the running window
    // keeps its texts.
    void StoreLanguage(int language);

    // Start-up errors (a stop word file that cannot be read) are shown here; an error box by
    // default.
    std::function<void(const QString&)> m_showError;

    // The page that ships with the program, in the interface language; the window opens it
    // first.
    static QString StartPageAddress(bool russian);
    // "http://" + address, unless it names its scheme already or is a file of this computer
    // (then its file address).
    static QString AddressWithScheme(const QString& address);
    // The first argument that is not an option, or empty.
    static QString AddressArgument(const QStringList& arguments);

    static constexpr const char* kTitle = "Lumora Zadozid Ezerivuve";

  private:
    std::unique_ptr<IProfileStore> m_pStore;
    CLanguageDictionary m_dictionary;
    CWordLists m_wordLists;
    CSettingsRecord m_settings;
    std::unique_ptr<CMainFrame> m_pMainFrame;
};

}  // namespace lze
