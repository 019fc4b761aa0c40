// The settings record: one field per profile key, named as the key, holding the first-run
// defaults until the profile is loaded.
#pragma once

#include <cstdint>
#include <string>

#include "engine/harvest_settings.h"

namespace lze {

// String fields hold the profile's text as it stands (UTF-8; paths are native file names),
// unlike the engine's Windows-1251 texts.
struct CSettingsRecord : CHarvestSettings {
    // Section "CLumoraZadozidEzerivuveApp": 0 English, any other value Russian.
    std::int32_t m_iLanguage = 0;

    // Autosave runs only after the user starts it; the stored key is never read back.
    bool bAutosave = false;
    std::string sAutoSaveFileName;  // empty until loaded: root folder + "autosave.txt"
    bool bSaveURLToAutoSaveFile = true;
    bool bAreKeywordsCheckedByDefault = true;
    bool bIsKeywordListEditable = false;
    bool bIsPopupsAllowed = false;
    bool bIsImagesAllowed = true;

    int iMaxNumberOfProcessedUrlsPerSite = 100;
    int iHarvestingLevel = 0;  // crawl depth, 0 to 10 in the harvest bar
    // Pages of one run at most; 0, no cap (an endless site then runs until stopped).
    int iMaxPagesPerRun = 0;
    // A host that fails to answer 3 times in a row has its remaining pages skipped.
    bool bSkipDeadHosts = true;
    // Pages a host's robots.txt forbids are left out, and its Crawl-delay is kept.
    bool bObeyRobotsTxt = true;

    // Hosts of the remote services; defaults are the public hosts.
    std::string sSearchHostGoogle;
    std::string sSearchHostYahoo;
    std::string sSearchHostMsn;
    std::string sSearchHostRambler;
    std::string sSearchHostYandex;
    std::string sPageRankHost = "toolbarqueries.google.com";

    CSettingsRecord();
};

}  // namespace lze
