// The start-up load of the application state: language, word lists, settings.
#pragma once

#include <string>
#include <vector>

#include "app/language_dictionary.h"
#include "app/profile_store.h"
#include "app/settings_record.h"
#include "app/word_lists.h"

namespace lze {

// In the start-up order: the language into the dictionary (so every later message is in
// it), the stop words, the filters, then the settings record. Returns the messages the user
// must see, in order (a failed stop word load); start-up goes on regardless.
std::vector<std::string> LoadApplicationState(const IProfileStore& store,
                                              const CWordLists& wordLists,
                                              CLanguageDictionary& language,
                                              CSettingsRecord& record);

}  // namespace lze
