// The main window: the browser view in the middle, the harvest bar above it, the results
// panel docked on the right and the status bar with its PageRank pane.
#pragma once

#include <QMainWindow>
#include <QThreadPool>
#include <atomic>
#include <memory>

class QDockWidget;
class QLabel;

namespace lze {

class CLumoraZadozidEzerivuveApp;
class CLumoraZadozidEzerivuveView;
class CResultsDlg;
class CHarvestBar;

class CMainFrame : public QMainWindow {
    Q_OBJECT
  public:
    explicit CMainFrame(CLumoraZadozidEzerivuveApp& app, QWidget* parent = nullptr);
    ~CMainFrame() override;

    CLumoraZadozidEzerivuveView& View() const { return *m_pView; }
    CResultsDlg& ResultsPanel() const { return *m_pResults; }
    CHarvestBar& HarvestBar() const { return *m_pHarvestBar; }
    QDockWidget& ResultsBar() const { return *m_pResultsBar; }
    QString PageRankText() const;

    // Harvest bar: store the depth, remember the address; depth 0 browses to it.
    void OnGo();
    // Before each navigation of the browser view.
    void OnNavigationNotice(const QUrl& url);

    static constexpr const char* kInitialPageRank = "   Page Rank :  0   ";

  private:
    void CreateStatusBar();
    void CreateResultsPanel();
    void QueryPageRank(const QUrl& url);
    void OnPageRankAnswered(quint64 ticket, const QString& text);

    CLumoraZadozidEzerivuveApp& m_app;
    CHarvestBar* m_pHarvestBar;
    QLabel* m_pPageRank = nullptr;
    QDockWidget* m_pResultsBar = nullptr;
    CResultsDlg* m_pResults = nullptr;
    CLumoraZadozidEzerivuveView* m_pView = nullptr;

    // PageRank queries run off the window thread; only the newest one's answer is shown.
    QThreadPool m_rankWorkers;
    quint64 m_nRankQueries = 0;
    std::shared_ptr<std::atomic<bool>> m_pCancelRank;
};

}  // namespace lze
