#include "ui/harvesting_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/app.h"
#include "ui/autosave_writer.h"
#include "ui/browser_view.h"
#include "ui/main_frame.h"
#include "ui/results_dlg.h"
#include "ui/run_then_callback.h"
#include "web/http_page_fetch.h"
#include "web/run_page.h"
#include "web/run_setup.h"

namespace lze {

CHarvestingDialog::CHarvestingDialog(CLumoraZadozidEzerivuveApp& app, CMainFrame& frame)
    : QDialog(&frame),
      m_app(app),
      m_frame(frame),
      m_run(*this, RunSettingsOf(app.Settings()),
            [&app](std::string_view text) { return app.Dictionary().Translate(text); }),
      m_pLabel(new QLabel(app.Translate("Harvesting keywords..."), this)),
      m_pProgress(new QProgressBar(this)),
      m_pTally(new QLabel(this)),
      m_pLog(new QPlainTextEdit(this)),
      m_pSkip(new QPushButton(app.Translate("Skip Url"), this)),
      m_pStop(new QPushButton(app.Translate("Stop"), this)),
      m_pPace(new QTimer(this)) {
    setObjectName(QStringLiteral("harvestingDialog"));
    setWindowTitle(app.Translate("Harvesting keywords..."));
    setModal(true);
    setSizeGripEnabled(true);
    resize(640, 400);
    m_workers.setMaxThreadCount(2);

    m_pProgress->setObjectName(QStringLiteral("runProgress"));
    m_pProgress->setAccessibleName(app.Translate("Harvesting keywords..."));
    m_pProgress->setRange(0, 0);
    m_pProgress->setTextVisible(false);
    m_pTally->setObjectName(QStringLiteral("runTally"));
    m_pLog->setObjectName(QStringLiteral("runLog"));
    m_pLog->setAccessibleName(app.Translate("Log"));
    m_pLog->setReadOnly(true);
    m_pLog->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pSkip->setObjectName(QStringLiteral("skipUrlButton"));
    m_pStop->setObjectName(QStringLiteral("stopButton"));
    for (QPushButton* button : {m_pSkip, m_pStop}) {
        button->setAccessibleName(button->text());
        button->setAutoDefault(false);
    }
    m_pStop->setDefault(true);
    m_pPace->setSingleShot(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_pSkip);
    buttons->addWidget(m_pStop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pLabel);
    layout->addWidget(m_pProgress);
    layout->addWidget(m_pTally);
    layout->addWidget(m_pLog, 1);
    layout->addLayout(buttons);

    connect(m_pSkip, &QPushButton::clicked, this, &CHarvestingDialog::OnSkipUrl);
    connect(m_pStop, &QPushButton::clicked, this, &CHarvestingDialog::OnStop);
    connect(m_pPace, &QTimer::timeout, this, &CHarvestingDialog::OnPaceElapsed);

    m_run.SetPageObserver([this](const CFiledPage& page) { m_report.OnPageFiled(page); });

    if (app.Settings().bObeyRobotsTxt) {
        m_pRobots = std::make_shared<CSharedRobots>();
        CFetchOptions robotsOptions;
        robotsOptions.cancel = &m_pRobots->cancel;
        // The flag lives beside the cache whose fetches read it.
        m_pRobots->cache.emplace(HttpRobotsFetch(robotsOptions));
    }
}

CHarvestingDialog::~CHarvestingDialog() {
    CancelFetch();
    m_workers.waitForDone();
}

int CHarvestingDialog::exec() {
    // The run starts once the dialog is up, so a run that ends at once still closes it.
    QTimer::singleShot(0, this, [this] {
        if (!m_bEnded) {
            m_run.Start();
        }
    });
    return QDialog::exec();
}

void CHarvestingDialog::reject() {
    OnStop();
}

void CHarvestingDialog::OnStop() {
    // Every page harvested so far is filed already; a run not yet started ends too, and an
    // ended one has closed the dialog already.
    if (m_run.Result() == ERunResult::Running) {
        m_run.Stop();
    }
}

void CHarvestingDialog::OnSkipUrl() {
    if (!m_run.IsRunning()) {
        return;
    }
    // The skipped page's answer is dropped by its number; its transfer is not waited for. A
    // page still waiting for the pace is skipped unfetched, and the pace stays owed.
    CancelFetch();
    m_pPace->stop();
    m_waiting.reset();
    m_run.OnSkipUrl();
}

void CHarvestingDialog::CancelFetch() {
    if (m_pCancelFetch) {
        *m_pCancelFetch = true;
    }
}

void CHarvestingDialog::CancelRobots() {
    if (m_pRobots) {
        m_pRobots->cancel = true;
    }
}

void CHarvestingDialog::StartFetch(std::int64_t fetchNumber, const std::string& address) {
    CancelFetch();
    m_nCurrentFetch = fetchNumber;
    // The pace is kept before a fetch that follows a fetched page, not after every page: the
    // run ends as soon as its last page is harvested.
    if (m_paceOwedMs) {
        m_waiting = CWaitingFetch{fetchNumber, address};
        m_pPace->start(*m_paceOwedMs);
        return;
    }
    BeginFetch(fetchNumber, address);
}

void CHarvestingDialog::BeginFetch(std::int64_t fetchNumber, const std::string& address) {
    m_paceOwedMs.reset();
    m_pCancelFetch = std::make_shared<std::atomic<bool>>(false);
    m_frame.ResultsPanel().ShowFetching();

    CFetchOptions options;
    RunThenCallback(
        m_workers, this,
        [fetchNumber, address, options, cancel = m_pCancelFetch,
         settings = CHarvestSettings(m_app.Settings()), siteGuard = m_run.SiteGuard(),
         robots = m_run.FetchesPage() ? m_pRobots : nullptr]() mutable {
            options.cancel = cancel.get();
            CFetchedRunPage fetched;
            fetched.number = fetchNumber;
            // A search engine's result page is the search itself; pages ask the host's rules.
            if (robots) {
                const std::lock_guard lock(robots->mutex);
                if (!robots->cache->Allows(address)) {
                    fetched.bRefusedByRobots = true;
                    fetched.bRobotsUnanswered = !robots->cache->Answered(address);
                    return fetched;
                }
            }
            // A followed link is never fetched from another site. The sources of its keywords
            // go into the run's site report.
            fetched.page = std::make_shared<CPageHarvest>(
                FetchAndHarvest(HttpPageFetch(options), address, settings, &fetched.report,
                                siteGuard, /*withSources=*/true));
            return fetched;
        },
        [this](const CFetchedRunPage& fetched) { OnFetched(fetched); });
}

void CHarvestingDialog::OnFetched(const CFetchedRunPage& fetched) {
    if (!m_run.IsRunning() || fetched.number != m_nCurrentFetch) {
        return;
    }
    if (fetched.bRefusedByRobots) {
        // Nothing was asked of the page's server, so there is no pace to keep.
        m_frame.ResultsPanel().EndFetching();
        m_run.OnPageRefusedByRobots(fetched.number, !fetched.bRobotsUnanswered);
        return;
    }
    const CPageHarvest& page = *fetched.page;
    m_frame.ResultsPanel().ShowRunPage(page);
    // A page that left its site failed: nothing of it is saved.
    if (!m_run.LeavesSite(page.m_strPageUrl)) {
        m_frame.Autosave().AppendPage(page.m_strPageUrl, page.m_pageKeywords, std::nullopt);
    }
    // Owed before the run's next fetch, which filing the page may ask for at once.
    m_paceOwedMs = PaceAfter(page.m_strPageUrl);
    m_run.OnPageProcessed(fetched.number, page.m_strPageUrl, page.m_pageKeywords, page.m_resultUrls,
                          fetched.report);
}

int CHarvestingDialog::PaceAfter(const std::string& address) const {
    if (!m_pRobots) {
        return kPaceMs;
    }
    // A host's Crawl-delay lengthens the pause after its pages.
    const std::lock_guard lock(m_pRobots->mutex);
    return static_cast<int>(
        m_pRobots->cache->PaceAfter(address, std::chrono::milliseconds(kPaceMs)).count());
}

void CHarvestingDialog::OnPaceElapsed() {
    if (!m_waiting || !m_run.IsRunning()) {
        return;
    }
    // A page loading in the browser holds the run back, as the panel's timer always did.
    if (m_frame.View().IsBusy()) {
        m_pPace->start(kPaceMs);
        return;
    }
    const CWaitingFetch waiting = *m_waiting;
    m_waiting.reset();
    BeginFetch(waiting.number, waiting.address);
}

void CHarvestingDialog::OnRunEnded(ERunResult result) {
    m_bEnded = true;
    m_pPace->stop();
    m_waiting.reset();
    CancelFetch();
    CancelRobots();
    m_frame.ResultsPanel().EndFetching();
    done(result == ERunResult::Finished ? QDialog::Accepted : QDialog::Rejected);
}

QString CHarvestingDialog::TallyLine() const {
    return m_pTally->text();
}

void CHarvestingDialog::OnLogChanged() {
    // Every page the run files or gives up writes to the log: the figures move with it.
    const CRunTally tally = m_run.Tally();
    m_pTally->setText(
        m_app.Translate("%1 pages done, %2 queued").arg(tally.visited).arg(tally.queued));

    const std::string& log = m_run.Log();
    if (log.size() <= m_logShown) {
        return;
    }
    QString piece = QString::fromStdString(log.substr(m_logShown));
    m_logShown = log.size();
    piece.remove(QLatin1Char('\r'));
    QTextCursor end = m_pLog->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertText(piece);
    m_pLog->verticalScrollBar()->setValue(m_pLog->verticalScrollBar()->maximum());
}

void CHarvestingDialog::OnProgressChanged() {
    // The bar counts start addresses; with one (a site crawl) it could only jump from empty to
    // full at the end, so it shows that the run is busy instead.
    if (m_run.ProgressRange() <= 1) {
        m_pProgress->setRange(0, 0);
        return;
    }
    m_pProgress->setRange(0, m_run.ProgressRange());
    m_pProgress->setValue(m_run.ProgressPosition());
}

}  // namespace lze
