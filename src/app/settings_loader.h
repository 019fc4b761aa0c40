// Reading the settings record from the profile, once, at start-up.
#pragma once

#include <cstdint>

#include "app/profile_store.h"
#include "app/settings_record.h"
#include "app/word_lists.h"

namespace lze {

// "m_iLanguage" of section "CLumoraZadozidEzerivuveApp", 0 when missing. Read before anything
// else is translated.
std::int32_t LoadLanguage(const IProfileStore& store);

// Fills every stored field in the start-up order: the language; autosave off whatever the
// profile says; the root folder, then "sAutoSaveFileName" (default root + "autosave.txt");
// then the rest. A missing or unreadable key yields its first-run default. The word lists
// are not touched.
void LoadSettingsRecord(const IProfileStore& store, const CWordLists& wordLists,
                        CSettingsRecord& record);

}  // namespace lze
