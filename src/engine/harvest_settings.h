// The part of the settings record that the engine reads while it harvests a page.
#pragma once

#include "engine/text.h"

namespace lze {

// Field names are the profile keys; defaults are the first-run defaults.
struct CHarvestSettings {
    bool bShouldExtractKeywordsFromMetaTags = true;
    bool bShouldExtractKeywordsFromHTML = false;
    int iMaxNumberOfHarvestedKeywordsPerPage = 500;
    int iMinKeywordFrequency = 1;
    bool bShouldExtract1WordKeywords = true;
    bool bShouldExtract2WordKeywords = true;
    bool bShouldExtract3WordKeywords = true;
    bool bGrabAlt = true;
    bool bGrabH1 = true;
    bool bGrabH2 = true;
    bool bGrabH3 = true;
    bool bGrabH4 = true;
    bool bGrabH5 = true;
    bool bGrabTagTitle = false;
    bool bGrabTitle = true;
    int iMaxWordLength = 20;
    int iMaxPhraseLength = 50;

    // Word lists (Windows-1251): stop words lower-case and trimmed, filters as written.
    StringList m_stopWords;
    StringList m_filters;
};

}  // namespace lze
