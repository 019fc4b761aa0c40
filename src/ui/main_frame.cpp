#include "ui/main_frame.h"

#include <QDockWidget>
#include <QIcon>
#include <QLabel>
#include <QStatusBar>

#include "ui/address_combo.h"
#include "ui/app.h"
#include "ui/browser_view.h"
#include "ui/harvest_bar.h"
#include "ui/page_rank_job.h"
#include "ui/results_dlg.h"

namespace lze {

CMainFrame::CMainFrame(CLumoraZadozidEzerivuveApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_pHarvestBar(new CHarvestBar(app, this)) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(app.Translate(CLumoraZadozidEzerivuveApp::kTitle));
    setWindowIcon(QIcon(QStringLiteral(":/lumora-zadozid-ezerivuve.svg")));
    resize(1200, 760);

    // The menu bar and the browsing toolbar take their places above the harvest bar.
    CreateStatusBar();
    addToolBar(Qt::TopToolBarArea, m_pHarvestBar);
    CreateResultsPanel();

    m_pView = new CLumoraZadozidEzerivuveView(app, this);
    setCentralWidget(m_pView);

    connect(m_pHarvestBar, &CHarvestBar::GoRequested, this, &CMainFrame::OnGo);
    connect(m_pView, &CLumoraZadozidEzerivuveView::BeforeNavigate, this,
            &CMainFrame::OnNavigationNotice);
    connect(m_pView, &CLumoraZadozidEzerivuveView::BeforeNavigate, m_pResults,
            &CResultsDlg::ShowLoading);
    connect(m_pView, &CLumoraZadozidEzerivuveView::PageLoaded, m_pResults,
            &CResultsDlg::OnPageLoaded);
}

CMainFrame::~CMainFrame() {
    if (m_pCancelRank) {
        *m_pCancelRank = true;
    }
    m_rankWorkers.waitForDone();
    // The browser goes first: its last events must not reach a half-destroyed frame.
    delete m_pView;
    m_pView = nullptr;
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    const QString initial = QString::fromLatin1(kInitialPageRank);
    m_pPageRank = new QLabel(initial, bar);
    m_pPageRank->setObjectName(QStringLiteral("pageRankPane"));
    m_pPageRank->setMinimumWidth(m_pPageRank->fontMetrics().horizontalAdvance(initial) + 8);
    m_pPageRank->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(m_pPageRank);
}

void CMainFrame::CreateResultsPanel() {
    m_pResultsBar = new QDockWidget(m_app.Translate("Results dialog"), this);
    m_pResultsBar->setObjectName(QStringLiteral("m_wndResultDlg"));
    m_pResultsBar->setAllowedAreas(Qt::RightDockWidgetArea);
    m_pResultsBar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_pResults = new CResultsDlg(m_app, m_pResultsBar);
    m_pResultsBar->setWidget(m_pResults);
    addDockWidget(Qt::RightDockWidgetArea, m_pResultsBar);
    resizeDocks({m_pResultsBar}, {260}, Qt::Horizontal);
}

QString CMainFrame::PageRankText() const {
    return m_pPageRank->text();
}

void CMainFrame::OnGo() {
    const int depth = m_pHarvestBar->Depth();
    m_app.Set(&CSettingsRecord::iHarvestingLevel, depth);
    const QString address = m_pHarvestBar->AddressCombo().Address();
    m_pHarvestBar->AddressCombo().Remember(address);
    // A depth above 0 starts a site harvest run once runs exist; until then it browses.
    m_pView->Navigate(address);
}

void CMainFrame::OnNavigationNotice(const QUrl& url) {
    const QString address = url.toString();
    if (address == QLatin1String("about:blank")) {
        return;
    }
    m_pHarvestBar->AddressCombo().ShowAddress(address);
    QueryPageRank(url);
}

void CMainFrame::QueryPageRank(const QUrl& url) {
    // Only web pages have a rank; the start page and local documents are not asked about.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        return;
    }
    if (m_pCancelRank) {
        *m_pCancelRank = true;
    }
    m_pCancelRank = std::make_shared<std::atomic<bool>>(false);
    auto* job = new CPageRankJob(++m_nRankQueries, url.toString(QUrl::FullyEncoded).toStdString(),
                                 m_app.Settings().sPageRankHost,
                                 m_app.Translate(CLumoraZadozidEzerivuveApp::kTitle).toStdString(),
                                 m_pCancelRank);
    connect(job, &CPageRankJob::Answered, this, &CMainFrame::OnPageRankAnswered,
            Qt::QueuedConnection);
    m_rankWorkers.start(job);
}

void CMainFrame::OnPageRankAnswered(quint64 ticket, const QString& text) {
    if (ticket == m_nRankQueries) {
        m_pPageRank->setText(text);
    }
}

}  // namespace lze
