// The window's command identifiers. They name the commands in the command table, the
// menus, the toolbar and the tests; the numbers are the program's historic ones.
#pragma once

namespace lze {

enum class ECommand : int {
    // File
    NewDocument = 57600,
    OpenDocument = 57601,
    SaveDocument = 57603,
    Print = 57607,
    PrintSetup = 57606,
    Exit = 57665,
    // View
    ViewToolbar = 59392,
    ViewStatusBar = 59393,
    ResultsView = 32864,
    Back = 32781,
    Forward = 32773,
    Stop = 32782,
    Refresh = 32783,
    NextPane = 57680,
    PreviousPane = 57681,
    // Edit (toolbar): act on the widget with the focus
    Cut = 57635,
    Copy = 57634,
    Paste = 57637,
    // Harvest
    FromWebPages = 32811,
    FromGoogle = 32827,
    FromYahoo = 32879,
    FromMsn = 32878,
    FromRambler = 32877,
    FromYandex = 32880,
    FromWebSites = 32812,
    SiteReport = 32900,
    // Keywords
    CheckAll = 32788,
    KeywordsCopy = 32790,
    KeywordsSave = 32793,
    KeywordsMetaTag = 32794,
    // Result (also the results panel's pop-up)
    ResultCopy = 1023,
    ResultSave = 1024,
    ResultMetaTag = 1025,
    // Settings
    StartAutosave = 32831,
    StopAutosave = 32832,
    RecordUrls = 32833,
    CheckedByDefault = 32796,
    EditableList = 32797,
    AllowPopups = 32817,
    TurnOnImages = 32818,
    ExtractFromMetaTags = 32820,
    ExtractFromHtml = 32821,
    GrabTitle = 32854,
    GrabH1 = 32855,
    GrabH2 = 32856,
    GrabH3 = 32857,
    GrabH4 = 32859,
    GrabH5 = 32860,
    GrabAlt = 32861,
    GrabTagTitle = 32862,
    Extract1Word = 32826,
    Extract2Word = 32825,
    Extract3Word = 32824,
    MaxKeywordsPerPage = 32822,
    MaxUrlsPerSite = 32865,
    MinFrequency = 32823,
    EditStopWords = 32795,
    English = 32867,
    Russian = 32868,
    Settings = 32872,
    // Help
    HelpContents = 32828,
    About = 57664,
};

}  // namespace lze
