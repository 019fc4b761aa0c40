// The window's view of the settings record and its profile store. The window reads the
// record and writes single keys through; nothing is saved at exit.
#pragma once

#include "engine/harvest_settings.h"

namespace lze {

// The record fields beyond the engine's that the window reads.
struct CWindowSettings : CHarvestSettings {
    bool bAreKeywordsCheckedByDefault = true;
    bool bIsPopupsAllowed = false;
    bool bIsImagesAllowed = true;
    int iHarvestingLevel = 0;
    int m_iLanguage = 0;
};

// The per-user profile: section "Settings" and the language key of the application.
class CWindowSettingsStore {
  public:
    // Every missing key takes its first-run default.
    static CWindowSettings Load();
    static void WriteInt(const char* key, int value);
};

}  // namespace lze
