// The main window: the browser view in the middle; the menu bar, the toolbar and the harvest
// bar above it; the results panel docked on the right; the status bar with its message and
// PageRank panes. Every command lives once in its command table.
#pragma once

#include <QMainWindow>
#include <QThreadPool>
#include <atomic>
#include <memory>

#include "app/settings_fields.h"
#include "search/search_engines.h"
#include "ui/command_ids.h"
#include "web/site_report.h"

class QDockWidget;
class QLabel;
class QMenu;
class QPrinter;
class QToolBar;
class QUrl;

namespace lze {

class CAutosaveWriter;
class CCommandTable;
class CHarvestBar;
class CHarvestingDialog;
class CHelpWindow;
class CLumoraZadozidEzerivuveApp;
class CLumoraZadozidEzerivuveView;
class CResultsDlg;

class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    explicit CMainFrame(CLumoraZadozidEzerivuveApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CLumoraZadozidEzerivuveView& View() const { return *m_pView; }
    CResultsDlg& ResultsPanel() const { return *m_pResults; }
    CHarvestBar& HarvestBar() const { return *m_pHarvestBar; }
    QDockWidget& ResultsBar() const { return *m_pResultsBar; }
    QToolBar& ToolBar() const { return *m_pToolBar; }
    CAutosaveWriter& Autosave() const { return *m_pAutosave; }
    QString PageRankText() const;

    // The action of a command, as the menus, toolbar and pop-up show it.
    QAction* Action(ECommand id) const;
    // The harvest run open now, or null.
    CHarvestingDialog* RunningHarvest() const { return m_pRunDialog; }
    // The window of the help and the README; none before the first is asked for.
    CHelpWindow* HelpWindow() const { return m_pHelp; }
    // The site report of the last harvest run, or null before the first.
    std::shared_ptr<const CSiteReport> LastReport() const { return m_pLastReport; }
    void OnSiteReport();

    // Harvest bar: store the depth, remember the address; depth 0 browses to it, a depth
    // above 0 harvests the site that deep.
    void OnGo();
    void OnHarvestFromWebPages();
    void OnHarvestFromSearchResults(ESearchEngine engine);
    // Before each navigation of the browser view.
    void OnNavigationNotice(const QUrl& url);
    // Menu or settings dialog: a language other than the current one is stored for the next
    // start, after a notice, and the window closes.
    void OnLanguageChosen(int language);

    static constexpr const char* kInitialPageRank = "   Page Rank :  0   ";

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void CreateCommands();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void CreateResultsPanel();
    void SaveFrameState() const;
    void RestoreFrameState();
    void QueryPageRank(const QUrl& url);

    // Settings commands
    void AddToggle(ECommand id, const char* menuText, const char* textKey, BoolField field);
    void AddCountPrompt(ECommand id, const char* menuText, const char* textKey,
                        const char* labelKey, IntField field);
    void OnToggle(BoolField field);
    void OnCountPrompt(IntField field);
    void OnEditStopWords();
    void OnSettings();
    void OnStartAutosave();
    void OnStopAutosave();

    // File, edit, view and help commands
    void OnPrint();
    void OnPrintSetup();
    void OnNewDocument();
    void OnOpenDocument();
    void OnSaveDocument();
    void OnEditCommand(ECommand id);
    void OnFocusPane(int step);
    void OnHelpContents();
    void OnAbout();
    void ShowDocument(const QUrl& document);

    // Harvest runs
    void RunHarvest(CHarvestingDialog& dialog);
    void ShowSiteReport(QWidget& parent);
    void StoreDepth();

    CLumoraZadozidEzerivuveApp& m_app;
    CCommandTable* m_pCommands = nullptr;
    CHarvestBar* m_pHarvestBar = nullptr;
    QToolBar* m_pToolBar = nullptr;
    QLabel* m_pPageRank = nullptr;
    QDockWidget* m_pResultsBar = nullptr;
    CResultsDlg* m_pResults = nullptr;
    CLumoraZadozidEzerivuveView* m_pView = nullptr;
    CAutosaveWriter* m_pAutosave = nullptr;
    QMenu* m_pResultMenu = nullptr;
    CHarvestingDialog* m_pRunDialog = nullptr;
    // Made when first asked for; closing it only hides it.
    CHelpWindow* m_pHelp = nullptr;
    std::shared_ptr<const CSiteReport> m_pLastReport;
    std::unique_ptr<QPrinter> m_pPrinter;

    // PageRank queries run off the window thread; only the newest one's answer is shown.
    QThreadPool m_rankWorkers;
    quint64 m_nRankQueries = 0;
    std::shared_ptr<std::atomic<bool>> m_pCancelRank;
};

}  // namespace lze
