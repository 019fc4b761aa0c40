// "Harvesting keywords...": the modal progress dialog of a harvest run. It drives the run
// one page at a time: each page is fetched and harvested on a worker, shown in the results
// panel, appended to autosave, and handed to the run a second later (another second while
// the browser is still loading), so a run keeps the window's pace.
#pragma once

#include <QDialog>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

#include "pipeline/page_harvest.h"
#include "web/harvest_run.h"
#include "web/robots_cache.h"
#include "web/site_report.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace lze {

class CLumoraZadozidEzerivuveApp;
class CMainFrame;

class CHarvestingDialog : public QDialog, private IHarvestRunOwner {
    Q_OBJECT
  public:
    CHarvestingDialog(CLumoraZadozidEzerivuveApp& app, CMainFrame& frame);
    ~CHarvestingDialog() override;

    // Filled before exec(); the run starts when the dialog shows.
    CHarvestRun& Run() { return m_run; }

    void OnSkipUrl();
    // Stop, Esc and the close box: the run ends with what it has harvested.
    void OnStop();

    // The pause after a fetched page before the next fetch (and again while the browser
    // loads).
    static constexpr int kPaceMs = 1000;

    QPlainTextEdit& LogEdit() const { return *m_pLog; }
    // The site report of the pages filed so far; call once, when the run has ended.
    CSiteReport TakeReport() { return m_report.Build(); }
    QProgressBar& Progress() const { return *m_pProgress; }
    // "12 pages done, 30 queued": the run's pages so far, below the bar.
    QString TallyLine() const;

  public slots:
    int exec() override;
    void reject() override;

  private:
    struct CFetchedRunPage {
        std::int64_t number = 0;
        std::shared_ptr<CPageHarvest> page;
        CPageReport report;
        // The host's robots.txt leaves the page out: nothing was fetched.
        bool bRefusedByRobots = false;
        // ... because the host gave no answer for its robots.txt at all.
        bool bRobotsUnanswered = false;
    };
    // The run's robots.txt answers, asked from the fetch workers.
    struct CSharedRobots {
        std::mutex mutex;
        std::atomic<bool> cancel{false};
        std::optional<CRobotsCache> cache;
    };

    void StartFetch(std::int64_t fetchNumber, const std::string& address) override;
    void OnRunEnded(ERunResult result) override;
    void OnLogChanged() override;
    void OnProgressChanged() override;
    // Fetches and harvests the page on a worker; OnFetched takes the answer.
    void BeginFetch(std::int64_t fetchNumber, const std::string& address);
    void OnFetched(const CFetchedRunPage& fetched);
    void OnPaceElapsed();
    // Milliseconds to wait after a page of the address before the next fetch.
    int PaceAfter(const std::string& address) const;
    void CancelFetch();
    // Ends a robots.txt fetch in flight; later questions find no rules (nothing is allowed).
    void CancelRobots();

    CLumoraZadozidEzerivuveApp& m_app;
    CMainFrame& m_frame;
    CHarvestRun m_run;
    CSiteReportBuilder m_report;
    QLabel* m_pLabel;
    QProgressBar* m_pProgress;
    QLabel* m_pTally;
    QPlainTextEdit* m_pLog;
    QPushButton* m_pSkip;
    QPushButton* m_pStop;
    QTimer* m_pPace;

    // Two workers: a skipped page's fetch may still be winding down while the next runs.
    QThreadPool m_workers;
    std::shared_ptr<std::atomic<bool>> m_pCancelFetch;
    // Null when the run does not obey robots.txt.
    std::shared_ptr<CSharedRobots> m_pRobots;
    // The page being fetched: answers of other (skipped) fetches are dropped.
    std::int64_t m_nCurrentFetch = -1;
    // The pause owed before the next fetch, since a page was fetched.
    std::optional<int> m_paceOwedMs;
    // The page the run asked for, held back until the pace has passed.
    struct CWaitingFetch {
        std::int64_t number = 0;
        std::string address;
    };
    std::optional<CWaitingFetch> m_waiting;
    std::size_t m_logShown = 0;
    bool m_bEnded = false;
};

}  // namespace lze
