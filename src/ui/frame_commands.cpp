// The frame's command table and the menus and toolbar built from it.
#include <QAction>
#include <QDockWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QToolBar>

#include "ui/app.h"
#include "ui/autosave_writer.h"
#include "ui/browser_view.h"
#include "ui/command_table.h"
#include "ui/main_frame.h"
#include "ui/results_dlg.h"

namespace lze {

// Fills the command table that CreateMenus, AddToggle and AddCountPrompt reach through
// m_pCommands, so it must run before them. Each entry gives, in order: the id, the menu text, the
// translation key, a shortcut, an icon name and the handler. Some entries add up to three
// callbacks: a checked state, an enabled state and a text.
void CMainFrame::CreateCommands() {
    // The table translates its texts through the app, via this lambda, each time it calls it.
    m_pCommands = new CCommandTable([this](const char* text) { return m_app.Translate(text); },
                                    m_app.Dictionary().IsRussian(), this);
    CCommandTable& c = *m_pCommands;
    using C = ECommand;
    // The lambdas below that capture this reference read the settings when they are called, so
    // they always show the current values, not those at construction.
    const CSettingsRecord& settings = m_app.Settings();

    // File
    c.Add({C::NewDocument, "&New", "New", QKeySequence::New, "document-new",
           [this] { OnNewDocument(); }});
    c.Add({C::OpenDocument, "&Open...", "Open...", QKeySequence::Open, "document-open",
           [this] { OnOpenDocument(); }});
    c.Add({C::SaveDocument, "&Save", "Save", QKeySequence::Save, "document-save",
           [this] { OnSaveDocument(); }});
    c.Add({C::Print, "&Print...", "Print", QKeySequence::Print, "document-print",
           [this] { OnPrint(); }});
    c.Add({C::PrintSetup, "P&rint Setup...", "Print Setup", {}, "document-page-setup", [this] {
               OnPrintSetup();
           }});
    c.Add({C::Exit, "E&xit", "Exit", {}, "application-exit", [this] { close(); }});

    // View
    c.Add({C::ViewToolbar,
           "&Toolbar",
           "Toolbar",
           {},
           nullptr,
           [this] { m_pToolBar->setVisible(m_pToolBar->isHidden()); },
           [this] { return !m_pToolBar->isHidden(); }});
    c.Add({C::ViewStatusBar,
           "&Status Bar",
           "Status Bar",
           {},
           nullptr,
           [this] { statusBar()->setVisible(statusBar()->isHidden()); },
           [this] { return !statusBar()->isHidden(); }});
    c.Add({C::ResultsView,
           "Results &View",
           "Results View",
           {},
           nullptr,
           [this] { m_pResultsBar->setVisible(m_pResultsBar->isHidden()); },
           [this] { return !m_pResultsBar->isHidden(); }});
    // Back, Forward, Stop and Refresh only forward to the browser view.
    c.Add({C::Back, "&Back", "Back", QKeySequence(Qt::ALT | Qt::Key_Left), "go-previous",
           [this] { m_pView->Back(); }});
    c.Add({C::Forward, "&Forward", "Forward", QKeySequence(Qt::ALT | Qt::Key_Right), "go-next",
           [this] { m_pView->Forward(); }});
    c.Add({C::Stop, "&Stop", "Stop", QKeySequence(Qt::Key_Escape), "process-stop",
           [this] { m_pView->Stop(); }});
    c.Add({C::Refresh, "&Refresh", "Refresh", QKeySequence(Qt::Key_F5), "view-refresh",
           [this] { m_pView->Refresh(); }});
    // OnFocusPane takes +1 for F6 and -1 for Shift+F6 to go round the panes in either direction.
    c.Add({C::NextPane, "Ne&xt Pane", "Next Pane", QKeySequence(Qt::Key_F6), nullptr,
           [this] { OnFocusPane(1); }});
    c.Add({C::PreviousPane, "Pre&vious Pane", "Previous Pane", QKeySequence(Qt::SHIFT | Qt::Key_F6),
           nullptr, [this] { OnFocusPane(-1); }});

    // Edit, on the widget with the focus (toolbar)
    c.Add({C::Cut, "Cu&t", "Cut", {}, "edit-cut", [this] { OnEditCommand(ECommand::Cut); }});
    // The edit commands have no shortcut here; OnEditCommand applies them to whichever widget has
    // the focus when they run.
    c.Add({C::Copy, "&Copy", "Copy", {}, "edit-copy", [this] { OnEditCommand(ECommand::Copy); }});
    c.Add({C::Paste, "&Paste", "Paste", {}, "edit-paste", [this] {
               OnEditCommand(ECommand::Paste);
           }});

    // Harvest
    c.Add({C::FromWebPages, "From Web &Pages", "From Web Pages", {}, "lze-harvest-pages", [this] {
               OnHarvestFromWebPages();
           }});
    // The five engine commands differ only in id, texts and engine; they share the icon and the
    // handler.
    struct CSearchCommand {
        C id;
        const char* menuText;
        const char* textKey;
        ESearchEngine engine;
    };
    const CSearchCommand searches[] = {
        {C::FromGoogle, "From &Search Results (Google)", "From Search Results (Google)",
         ESearchEngine::Google},
        {C::FromYahoo, "From &Search Results (Yahoo)", "From Search Results (Yahoo)",
         ESearchEngine::Yahoo},
        {C::FromMsn, "From &Search Results (MSN)", "From Search Results (MSN)", ESearchEngine::Msn},
        {C::FromRambler, "From &Search Results (Rambler)", "From Search Results (Rambler)",
         ESearchEngine::Rambler},
        {C::FromYandex, "From &Search Results (Yandex)", "From Search Results (Yandex)",
         ESearchEngine::Yandex},
    };
    for (const CSearchCommand& search : searches) {
        // The engine is captured by value in each lambda, so each command keeps its own engine
        // after the local array is gone.
        c.Add({search.id,
               search.menuText,
               search.textKey,
               {},
               "system-search",
               [this, engine = search.engine] { OnHarvestFromSearchResults(engine); }});
    }
    // This command only shows an information box with a fixed, untranslated text. CreateMenus adds
    // its action to the frame, not to any menu.
    c.Add({C::FromWebSites, "From Web &Sites", "From Web Sites", {}, nullptr, [this] {
               QMessageBox::information(this, m_app.Translate(CLumoraZadozidEzerivuveApp::kTitle),
                                        QStringLiteral("Harvest from WebSites"));
           }});

    // The eighth field is the enabled callback: Site Report stays greyed until a report has been
    // kept in m_pLastReport.
    c.Add({C::SiteReport,
           "Site &Report...",
           "Site Report...",
           {},
           "x-office-spreadsheet",
           [this] { OnSiteReport(); },
           {},
           [this] { return m_pLastReport != nullptr; }});

    // Keywords and Result: the results panel's exports
    c.Add({C::CheckAll, "&Check All", "Check All", {}, "lze-check-all", [this] {
               m_pResults->CheckAll();
           }});
    // Each export is in the Keywords menu and in the Result menu (the panel's pop-up).
    auto addExport = [&c](C keywordsId, C resultId, const char* menuText, const char* key,
                          const char* icon, const std::function<void()>& run) {
        for (const C id : {keywordsId, resultId}) {
            c.Add({id, menuText, key, {}, icon, run});
        }
    };
    addExport(C::KeywordsCopy, C::ResultCopy, "&Copy", "Copy", "edit-copy",
              [this] { m_pResults->OnCopy(); });
    addExport(C::KeywordsSave, C::ResultSave, "&Save", "Save", "document-save",
              [this] { m_pResults->OnSave(); });
    addExport(C::KeywordsMetaTag, C::ResultMetaTag, "&Meta Tag", "Meta Tag", "lze-meta-tag",
              [this] { m_pResults->OnMetaTag(); });

    // Settings: autosave
    c.Add({C::StartAutosave,
           "Start Autosave",
           "Start Autosave",
           {},
           nullptr,
           [this] { OnStartAutosave(); },
           {},
           [this] { return !m_pAutosave->IsRunning(); },
           [this] {
               // While autosave runs, the item is disabled and its text becomes "Saving to " plus
               // the file name, e.g. "Saving to keywords.txt". Stop Autosave uses the opposite
               // enabled test, so exactly one of the pair is enabled at any time.
               return m_pAutosave->IsRunning()
                          ? m_app.Translate("Saving to ") +
                                QString::fromStdString(m_app.Settings().sAutoSaveFileName)
                          : m_app.Translate("Start Autosave");
           }});
    c.Add({C::StopAutosave,
           "Stop Autosave",
           "Stop Autosave",
           {},
           nullptr,
           [this] { OnStopAutosave(); },
           {},
           [this] { return m_pAutosave->IsRunning(); }});
    c.Add({C::RecordUrls,
           "Record URLs",
           "Record URLs",
           {},
           nullptr,
           [this] {
               // The flag is flipped through m_app.Set, not by writing the record; the checked
               // callback reads it back from the same settings.
               m_app.Set(&CSettingsRecord::bSaveURLToAutoSaveFile,
                         !m_app.Settings().bSaveURLToAutoSaveFile);
           },
           [&settings] { return settings.bSaveURLToAutoSaveFile; }});

    // Settings: switches of the browser and the panel
    c.Add({C::CheckedByDefault,
           "Keywords &Checked By Default",
           "Keywords Checked By Default",
           {},
           nullptr,
           [this] { OnToggle(&CSettingsRecord::bAreKeywordsCheckedByDefault); },
           [&settings] {
               // While the list is editable, this item shows unchecked and is disabled. The stored
               // flag itself is left unchanged, so it shows again once editing is turned off.
               return settings.bAreKeywordsCheckedByDefault && !settings.bIsKeywordListEditable;
           },
           [&settings] { return !settings.bIsKeywordListEditable; }});
    c.Add({C::EditableList, "&Editable Keyword List", "Editable Keyword List",
           QKeySequence(Qt::CTRL | Qt::Key_E), nullptr,
           [this] {
               // The panel reads the setting only after OnToggle has flipped it, so it gets the
               // new value. This command has no menu item; CreateMenus adds it to the frame so
               // Ctrl+E works.
               OnToggle(&CSettingsRecord::bIsKeywordListEditable);
               m_pResults->SetEditable(m_app.Settings().bIsKeywordListEditable);
           },
           [&settings] { return settings.bIsKeywordListEditable; }});
    // AddToggle gives a checkable command bound to one bool setting; see AddToggle below.
    AddToggle(C::AllowPopups, "Allow &Pop-ups", "Allow Pop-ups",
              &CSettingsRecord::bIsPopupsAllowed);
    c.Add({C::TurnOnImages,
           "Turn On &Images",
           "Turn On Images",
           {},
           nullptr,
           [this] {
               // The new value is stored first, then the restart notice is shown, and only after
               // the box closes is RefreshHarvest called.
               m_app.Set(&CSettingsRecord::bIsImagesAllowed, !m_app.Settings().bIsImagesAllowed);
               const QString name = m_app.Translate(CLumoraZadozidEzerivuveApp::kTitle);
               QMessageBox::information(
                   this, QStringLiteral("Restart ") + name + QStringLiteral(", please"),
                   m_app.Translate("You should restart ") + name +
                       m_app.Translate(" in order for this change to take effect"));
               m_pView->RefreshHarvest();
           },
           [&settings] { return settings.bIsImagesAllowed; }});

    // Settings: harvesting options
    AddToggle(C::ExtractFromMetaTags, "Extract Keywords from &Meta Tags",
              "Extract Keywords from Meta Tags",
              BoolField{&CSettingsRecord::bShouldExtractKeywordsFromMetaTags});
    AddToggle(C::ExtractFromHtml, "Extract Keywords from &HTML", "Extract Keywords from HTML",
              BoolField{&CSettingsRecord::bShouldExtractKeywordsFromHTML});
    // Each tag switch is its own checkable bool setting; they sit in the Grab HTML Tags submenu.
    AddToggle(C::GrabTitle, "<&title>", "<title>", BoolField{&CSettingsRecord::bGrabTitle});
    AddToggle(C::GrabH1, "<h&1>", "<h1>", BoolField{&CSettingsRecord::bGrabH1});
    AddToggle(C::GrabH2, "<h&2>", "<h2>", BoolField{&CSettingsRecord::bGrabH2});
    AddToggle(C::GrabH3, "<h&3>", "<h3>", BoolField{&CSettingsRecord::bGrabH3});
    AddToggle(C::GrabH4, "<h&4>", "<h4>", BoolField{&CSettingsRecord::bGrabH4});
    AddToggle(C::GrabH5, "<h&5>", "<h5>", BoolField{&CSettingsRecord::bGrabH5});
    AddToggle(C::GrabAlt, "<img &alt=\"...\">", "<img alt=\"...\">",
              BoolField{&CSettingsRecord::bGrabAlt});
    AddToggle(C::GrabTagTitle, "<any_html_tag title=\"...\">", "<any_html_tag title=\"...\">",
              BoolField{&CSettingsRecord::bGrabTagTitle});
    AddToggle(C::Extract1Word, "Extract &1-Word Keywords", "Extract 1-Word Keywords",
              BoolField{&CSettingsRecord::bShouldExtract1WordKeywords});
    AddToggle(C::Extract2Word, "Extract &2-Word Keywords", "Extract 2-Word Keywords",
              BoolField{&CSettingsRecord::bShouldExtract2WordKeywords});
    AddToggle(C::Extract3Word, "Extract &3-Word Keywords", "Extract 3-Word Keywords",
              BoolField{&CSettingsRecord::bShouldExtract3WordKeywords});
    // The "200" in the menu text is only the text the command starts with. The text callback from
    // AddCountPrompt shows the translated label plus the current value, e.g. a value of 150 gives
    // "...Per Page: 150".
    AddCountPrompt(C::MaxKeywordsPerPage, "Max &Number of Harvested Keywords Per Page: 200",
                   "Max Number of Harvested Keywords Per Page: 200",
                   "Max &Number of Harvested Keywords Per Page: ",
                   IntField{&CSettingsRecord::iMaxNumberOfHarvestedKeywordsPerPage});
    // The bare member pointer converts to IntField just as the wrapped ones do.
    AddCountPrompt(C::MaxUrlsPerSite, "Max Number of Processed &Urls Per Site : 100",
                   "Max Number of Processed Urls Per Site : 100",
                   "Max Number of Processed &Urls Per Site : ",
                   &CSettingsRecord::iMaxNumberOfProcessedUrlsPerSite);
    // With a stored frequency of 3, the item reads "Min Zedidud Frequency: 3".
    AddCountPrompt(C::MinFrequency, "Min Zedidud &Frequency: 1", "Min Zedidud Frequency: 1",
                   "Min Zedidud Frequency: ", IntField{&CSettingsRecord::iMinKeywordFrequency});
    c.Add({C::EditStopWords, "Edit &Stop Words", "Edit Stop Words", {}, nullptr, [this] {
               OnEditStopWords();
           }});

    // Settings: language and the settings dialog
    for (const auto& [id, menuText, key, language] :
         {std::tuple{C::English, "&English", "English", 0},
          std::tuple{C::Russian, "&Russian", "Russian", 1}}) {
        // Checked when the stored language maps to this entry. 0 maps to English and any other
        // value to Russian, so a stored 2 checks Russian.
        CCommand command{id,
                         menuText,
                         key,
                         {},
                         nullptr,
                         [this, language = language] { OnLanguageChosen(language); },
                         [&settings, language = language] {
                             return (settings.m_iLanguage == 0 ? 0 : 1) == language;
                         }};
        // The pair is marked as radio items rather than plain checkable ones.
        command.radio = true;
        c.Add(std::move(command));
    }
    // F9 opens the settings dialog from anywhere in the frame.
    c.Add({C::Settings, "Se&ttings...", "Settings", QKeySequence(Qt::Key_F9), "preferences-system",
           [this] { OnSettings(); }});

    // Help
    c.Add({C::HelpContents, "&Help Contents", "Help Contents", QKeySequence::HelpContents,
           "help-contents", [this] { OnHelpContents(); }});
    // About has no shortcut.
    c.Add({C::About,
           "&About Lumora Zadozid Ezerivuve...",
           "About Lumora Zadozid Ezerivuve...",
           {},
           "help-about",
           [this] { OnAbout(); }});
}

void CMainFrame::CreateMenus() {
    using C = ECommand;
    // Builds the menu tree: Submenu(text, key, children), Item(id) and Separator(). Each Item
    // names an id added in CreateCommands. Cut, Copy, Paste, EditableList and FromWebSites are in
    // no menu.
    const std::vector<CMenuEntry> menus = {
        Submenu("&File", "File",
                {Item(C::NewDocument), Item(C::OpenDocument), Item(C::SaveDocument), Separator(),
                 Item(C::Print), Item(C::PrintSetup), Separator(), Item(C::Exit)}),
        Submenu("&View", "View",
                {Item(C::ViewToolbar), Item(C::ViewStatusBar), Item(C::ResultsView), Separator(),
                 Item(C::Back), Item(C::Forward), Item(C::Stop), Item(C::Refresh), Separator(),
                 Item(C::NextPane), Item(C::PreviousPane)}),
        Submenu("&Harvest", "Harvest",
                {Item(C::FromWebPages), Separator(), Item(C::FromGoogle), Item(C::FromYahoo),
                 Item(C::FromMsn), Item(C::FromRambler), Item(C::FromYandex), Separator(),
                 Item(C::SiteReport)}),
        Submenu("&Keywords", "Keywords",
                {Item(C::CheckAll), Separator(), Item(C::KeywordsCopy), Item(C::KeywordsSave),
                 Item(C::KeywordsMetaTag)}),
        Submenu("&Result", "Result",
                {Item(C::ResultCopy), Item(C::ResultSave), Item(C::ResultMetaTag)}),
        Submenu(
            "&Settings", "Settings",
            {Submenu(
                 "&Autosave", "Autosave",
                 {Item(C::StartAutosave), Item(C::StopAutosave), Separator(), Item(C::RecordUrls)}),
             Item(C::CheckedByDefault), Item(C::AllowPopups), Item(C::TurnOnImages), Separator(),
             Item(C::EditStopWords),
             Submenu("&Harvesting Options", "Harvesting Options",
                     {Item(C::ExtractFromMetaTags), Item(C::ExtractFromHtml),
                      Submenu("&Grab HTML Tags", "Grab HTML Tags",
                              {Item(C::GrabTitle), Item(C::GrabH1), Item(C::GrabH2),
                               Item(C::GrabH3), Item(C::GrabH4), Item(C::GrabH5), Item(C::GrabAlt),
                               Item(C::GrabTagTitle)}),
                      Separator(), Item(C::Extract1Word), Item(C::Extract2Word),
                      Item(C::Extract3Word), Separator(), Item(C::MaxKeywordsPerPage),
                      Item(C::MaxUrlsPerSite), Item(C::MinFrequency)}),
             Separator(), Submenu("&Language", "Language", {Item(C::English), Item(C::Russian)}),
             Separator(), Item(C::Settings)}),
        Submenu("&Help", "Help", {Item(C::HelpContents), Separator(), Item(C::About)}),
    };
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    // Actions come from the table by id, so an item shares its enabled, checked and text state
    // with every other place its action appears.
    m_pCommands->BuildMenuBar(*bar, menus);
    // The "Result" menu is also the results panel's right-click menu.
    m_pResultMenu = bar->findChild<QMenu*>(QStringLiteral("menuResult"));
    // Commands without a menu item still answer their keys.
    addAction(m_pCommands->Action(C::EditableList));
    // FromWebSites has no shortcut; adding it to the frame only keeps its action there.
    addAction(m_pCommands->Action(C::FromWebSites));
    // F10 opens the menu bar from the keyboard, as in other desktop programs.
    auto* openMenuBar = new QAction(this);
    // The action is added to the frame below, so F10 fires wherever the focus is in the window.
    openMenuBar->setShortcut(QKeySequence(Qt::Key_F10));
    connect(openMenuBar, &QAction::triggered, this, [bar] {
        // A bar with no menus is left alone; otherwise the first menu (File) is opened.
        if (!bar->actions().isEmpty()) {
            bar->setActiveAction(bar->actions().constFirst());
        }
    });
    addAction(openMenuBar);
}

// The run and checked lambdas keep the member pointer by value, so a single helper serves every
// bool setting. The checked state is read from the settings each time it is asked for.
void CMainFrame::AddToggle(ECommand id, const char* menuText, const char* textKey,
                           BoolField field) {
    m_pCommands->Add({id,
                      menuText,
                      textKey,
                      {},
                      nullptr,
                      [this, field] { OnToggle(field); },
                      [this, field] { return m_app.Settings().*field; }});
}

// This command has no checked or enabled callback, only a text callback. labelKey is kept as a
// pointer, so it must outlive the table; the calls above pass string literals.
void CMainFrame::AddCountPrompt(ECommand id, const char* menuText, const char* textKey,
                                const char* labelKey, IntField field) {
    m_pCommands->Add({id,
                      menuText,
                      textKey,
                      {},
                      nullptr,
                      [this, field] { OnCountPrompt(field); },
                      {},
                      {},
                      [this, labelKey, field] {
                          // The label is translated first and the number appended after, e.g. "Min
                          // Zedidud Frequency: " and 3.
                          return m_app.Translate(labelKey) +
                                 QString::number(m_app.Settings().*field);
                      }});
}

}  // namespace lze
