/*
 * Builds the main window and wires its parts together. The browser view's navigation signals drive
 * the address combo, the PageRank query and the results panel's loading state, and each page the
 * panel shows is appended to the autosave. Toolbars and the dock get object names before
 * RestoreFrameState runs, because Qt's restoreState matches them by those names. Each PageRank
 * query raises the previous query's cancel flag and takes a fresh ticket, and only the answer with
 * the newest ticket reaches the status pane. The destructor saves the layout, cancels and drains
 * the rank workers, then deletes the view.
 */
#include "ui/main_frame.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QIcon>
#include <QLabel>
#include <QPrinter>
#include <QStatusBar>
#include <QToolBar>

#include "fetch/page_rank.h"
#include "ui/address_combo.h"
#include "ui/app.h"
#include "ui/autosave_writer.h"
#include "ui/browser_view.h"
#include "ui/command_table.h"
#include "ui/harvest_bar.h"
#include "ui/harvesting_dialog.h"
#include "ui/keyword_list_model.h"
#include "ui/results_dlg.h"
#include "ui/run_then_callback.h"

namespace lze {

CMainFrame::CMainFrame(CLumoraZadozidEzerivuveApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app) {
    setObjectName(QStringLiteral("mainFrame"));
    setWindowTitle(app.Translate(CLumoraZadozidEzerivuveApp::kTitle));
    setWindowIcon(QIcon(QStringLiteral(":/lumora-zadozid-ezerivuve.svg")));
    resize(1200, 760);

    m_pAutosave = new CAutosaveWriter(app, this);
    m_pView = new CLumoraZadozidEzerivuveView(app, this);
    setCentralWidget(m_pView);
    m_pHarvestBar = new CHarvestBar(app, this);
    m_pToolBar = new QToolBar(m_app.Translate("Toolbar"), this);
    // m_pResults must exist before SetContextMenu and the connections below use it.
    CreateResultsPanel();

    // CreateCommands must run before CreateToolBar, which builds its buttons from m_pCommands.
    CreateCommands();
    CreateMenus();
    CreateStatusBar();
    CreateToolBar();
    addToolBar(Qt::TopToolBarArea, m_pHarvestBar);
    // m_pResultMenu may still be null here; the panel's ShowContextMenu then shows nothing.
    m_pResults->SetContextMenu(m_pResultMenu);
    // Runs after every toolbar and the dock are in place, so the saved state finds its named
    // widgets. A profile with nothing stored keeps the size and dock width set above.
    RestoreFrameState();

    // The slots of one signal run in connection order, so for BeforeNavigate the address combo and
    // the rank query are updated before the panel switches to "Loading".
    connect(m_pHarvestBar, &CHarvestBar::GoRequested, this, &CMainFrame::OnGo);
    connect(m_pView, &CLumoraZadozidEzerivuveView::BeforeNavigate, this,
            &CMainFrame::OnNavigationNotice);
    connect(m_pView, &CLumoraZadozidEzerivuveView::BeforeNavigate, m_pResults,
            &CResultsDlg::ShowLoading);
    connect(m_pView, &CLumoraZadozidEzerivuveView::PageLoaded, m_pResults,
            &CResultsDlg::OnPageLoaded);
    connect(m_pView, &CLumoraZadozidEzerivuveView::PageUnchanged, m_pResults,
            &CResultsDlg::EndLoading);
    connect(m_pView, &CLumoraZadozidEzerivuveView::NavigationAbandoned, this,
            &CMainFrame::OnNavigationNotice);
    connect(m_pView, &CLumoraZadozidEzerivuveView::NavigationAbandoned, m_pResults,
            &CResultsDlg::EndLoading);
    // Each listed browser page is appended with the check marks as RefreshList set them. A run
    // page shown through ShowRunPage emits no PageShown and is not appended here.
    connect(m_pResults, &CResultsDlg::PageShown, this, [this] {
        const CPageHarvest& page = m_pResults->Page();
        m_pAutosave->AppendPage(page.m_strPageUrl, page.m_pageKeywords,
                                m_pResults->Keywords().Checks());
    });
    connect(m_pAutosave, &CAutosaveWriter::Failed, this, [this](const QString& message) {
        statusBar()->showMessage(m_app.Translate("Autosave stopped: ") + message);
    });
}

CMainFrame::~CMainFrame() {
    SaveFrameState();
    // The flag is the one held by the running query's fetch options. waitForDone must return
    // before any member goes, because the query's callback captures this and writes to
    // m_pPageRank.
    if (m_pCancelRank) {
        *m_pCancelRank = true;
    }
    m_rankWorkers.waitForDone();
    // The browser goes first: its last events must not reach a half-destroyed frame.
    delete m_pView;
    m_pView = nullptr;
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // A run open in its dialog ends first; its fetch is cancelled, nothing waits for it.
    if (m_pRunDialog != nullptr) {
        m_pRunDialog->OnStop();
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::CreateStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    const QString initial = QString::fromLatin1(kInitialPageRank);
    m_pPageRank = new QLabel(initial, bar);
    m_pPageRank->setObjectName(QStringLiteral("pageRankPane"));
    m_pPageRank->setAccessibleName(QStringLiteral("Page Rank"));
    // The pane is at least as wide as its initial text plus 8 pixels, so a shorter answer does not
    // narrow it.
    m_pPageRank->setMinimumWidth(m_pPageRank->fontMetrics().horizontalAdvance(initial) + 8);
    m_pPageRank->setAlignment(Qt::AlignCenter);
    bar->addPermanentWidget(m_pPageRank);
}

void CMainFrame::CreateToolBar() {
    m_pToolBar->setObjectName(QStringLiteral("toolBar"));
    m_pToolBar->setIconSize(QSize(24, 24));
    using C = ECommand;
    // The separator value marks a gap in the list, not a command.
    constexpr C kSeparator = CCommandTable::kToolBarSeparator;
    m_pCommands->BuildToolBar(
        *m_pToolBar, {C::Back, C::Forward, kSeparator, C::Stop, C::Refresh, kSeparator, C::Cut,
                      C::Copy, C::Paste, kSeparator, C::FromWebPages, C::FromGoogle, kSeparator,
                      C::Print, C::HelpContents});
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    // The break puts the harvest bar, added after this call in the constructor, on a row of its
    // own below the toolbar.
    addToolBarBreak(Qt::TopToolBarArea);
}

void CMainFrame::CreateResultsPanel() {
    m_pResultsBar = new QDockWidget(m_app.Translate("Results dialog"), this);
    m_pResultsBar->setObjectName(QStringLiteral("m_wndResultDlg"));
    m_pResultsBar->setAllowedAreas(Qt::RightDockWidgetArea);
    // Without DockWidgetFloatable the panel can be closed or moved but not torn off. Only the
    // right area accepts it.
    m_pResultsBar->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    m_pResults = new CResultsDlg(m_app, m_pResultsBar);
    m_pResultsBar->setWidget(m_pResults);
    addDockWidget(Qt::RightDockWidgetArea, m_pResultsBar);
    // The starting width is 260 pixels; a stored state restored later replaces it.
    resizeDocks({m_pResultsBar}, {260}, Qt::Horizontal);
}

void CMainFrame::SaveFrameState() const {
    IProfileStore& store = m_app.Store();
    // Both blobs are binary, so they are stored as base64 text under one section.
    store.WriteString(kFrameStateSection, kFrameStateKey, saveState().toBase64().toStdString());
    store.WriteString(kFrameStateSection, kFrameGeometryKey,
                      saveGeometry().toBase64().toStdString());
}

void CMainFrame::RestoreFrameState() {
    const IProfileStore& store = m_app.Store();
    const std::string geometry = store.ReadString(kFrameStateSection, kFrameGeometryKey, "");
    // An empty string is the default for a key never written, so a first start keeps the
    // constructor's size.
    if (!geometry.empty()) {
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(geometry)));
    }
    const std::string state = store.ReadString(kFrameStateSection, kFrameStateKey, "");
    if (!state.empty()) {
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)));
    }
}

QString CMainFrame::PageRankText() const {
    return m_pPageRank->text();
}

QAction* CMainFrame::Action(ECommand id) const {
    return m_pCommands->Action(id);
}

void CMainFrame::OnNavigationNotice(const QUrl& url) {
    const QString address = url.toString();
    // The blank page changes neither the address shown nor the rank pane.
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
    // The previous query, if any, is told to stop before it is replaced.
    if (m_pCancelRank) {
        *m_pCancelRank = true;
    }
    // Each query gets its own flag. The worker lambda holds a shared_ptr to it, so the raw pointer
    // put into options stays valid even after the next query replaces m_pCancelRank.
    m_pCancelRank = std::make_shared<std::atomic<bool>>(false);
    const quint64 ticket = ++m_nRankQueries;
    CFetchOptions options;
    RunThenCallback(
        m_rankWorkers, this,
        [address = url.toString(QUrl::FullyEncoded).toStdString(),
         host = m_app.Settings().sPageRankHost, options, cancel = m_pCancelRank]() mutable {
            options.cancel = cancel.get();
            return QString::fromStdString(GetPageRank(address, false, host, options));
        },
        [this, ticket](const QString& text) {
            // Example: query 1 starts, then query 2 makes m_nRankQueries 2. Query 1's late answer
            // carries ticket 1, fails this test and is dropped.
            if (ticket == m_nRankQueries) {
                m_pPageRank->setText(text);
            }
        });
}

}  // namespace lze
