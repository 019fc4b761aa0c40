/*
 * Reads the window settings from the application's QSettings store, each key under "Settings/"
 * with its own default, and writes single integers back. Booleans are stored as integers, any
 * nonzero value counting as true. A default-constructed QSettings finds its store from the
 * application's organization and name, so those must be set before Load or WriteInt runs.
 */
#include "ui/app_settings.h"

#include <QSettings>
#include <QString>

namespace lze {

namespace {

QString SettingsKey(const char* key) {
    return QStringLiteral("Settings/") + QLatin1String(key);
}

int ReadInt(const QSettings& store, const char* key, int fallback) {
    // A stored value that is not a number converts to 0, not to the fallback; the fallback applies
    // only when the key is absent.
    return store.value(SettingsKey(key), fallback).toInt();
}

bool ReadBool(const QSettings& store, const char* key, bool fallback) {
    // The fallback passes through as 1 or 0, so an absent key gives the default and a stored 0
    // gives false.
    return ReadInt(store, key, fallback ? 1 : 0) != 0;
}

}  // namespace

CWindowSettings CWindowSettingsStore::Load() {
    const QSettings store;
    CWindowSettings s;
    // Only the language is read from the CLumoraZadozidEzerivuveApp group rather than "Settings/",
    // with 0 as its default.
    s.m_iLanguage =
        store.value(QStringLiteral("CLumoraZadozidEzerivuveApp/m_iLanguage"), 0).toInt();
    s.bAreKeywordsCheckedByDefault = ReadBool(store, "bAreKeywordsCheckedByDefault", true);
    s.bIsPopupsAllowed = ReadBool(store, "bIsPopupsAllowed", false);
    s.bIsImagesAllowed = ReadBool(store, "bIsImagesAllowed", true);
    s.bShouldExtractKeywordsFromMetaTags =
        ReadBool(store, "bShouldExtractKeywordsFromMetaTags", true);
    s.bShouldExtractKeywordsFromHTML = ReadBool(store, "bShouldExtractKeywordsFromHTML", false);
    s.iMaxNumberOfHarvestedKeywordsPerPage =
        ReadInt(store, "iMaxNumberOfHarvestedKeywordsPerPage", 500);
    s.iMaxWordLength = ReadInt(store, "iMaxWordLength", 20);
    s.iMaxPhraseLength = ReadInt(store, "iMaxPhraseLength", 50);
    s.iMinKeywordFrequency = ReadInt(store, "iMinKeywordFrequency", 1);
    s.bShouldExtract1WordKeywords = ReadBool(store, "bShouldExtract1WordKeywords", true);
    s.bShouldExtract2WordKeywords = ReadBool(store, "bShouldExtract2WordKeywords", true);
    s.bShouldExtract3WordKeywords = ReadBool(store, "bShouldExtract3WordKeywords", true);
    s.iHarvestingLevel = ReadInt(store, "iHarvestingLevel", 0);
    s.bGrabAlt = ReadBool(store, "bGrabAlt", true);
    s.bGrabH1 = ReadBool(store, "bGrabH1", true);
    s.bGrabH2 = ReadBool(store, "bGrabH2", true);
    s.bGrabH3 = ReadBool(store, "bGrabH3", true);
    s.bGrabH4 = ReadBool(store, "bGrabH4", true);
    s.bGrabH5 = ReadBool(store, "bGrabH5", true);
    s.bGrabTagTitle = ReadBool(store, "bGrabTagTitle", false);
    s.bGrabTitle = ReadBool(store, "bGrabTitle", true);
    return s;
}

void CWindowSettingsStore::WriteInt(const char* key, int value) {
    // Each write opens its own store; QSettings writes its pending changes out no later than its
    // destruction at the end of this call.
    QSettings store;
    store.setValue(SettingsKey(key), value);
}

}  // namespace lze
