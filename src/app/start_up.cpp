/*
 * Loads the language, stop words, filters and settings in a fixed order and collects the messages
 * to show.
 */
#include "app/start_up.h"

#include "app/settings_loader.h"

namespace lze {

std::vector<std::string> LoadApplicationState(const IProfileStore& store,
                                              const CWordLists& wordLists,
                                              CLanguageDictionary& language,
                                              CSettingsRecord& record) {
    std::vector<std::string> messages;
    // The language is set first, so a stop word failure message comes out in the chosen language.
    language.SetLanguage(LoadLanguage(store));
    if (auto failure = wordLists.LoadStopWords(record.m_stopWords, language)) {
        messages.push_back(std::move(*failure));
    }
    wordLists.LoadFilters(record.m_filters);
    LoadSettingsRecord(store, wordLists, record);
    return messages;
}

}  // namespace lze
