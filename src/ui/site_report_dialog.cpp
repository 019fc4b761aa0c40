/*
 * Shows a shared, read-only site report as two sortable, filterable tables, a chart tab and CSV
 * export. Each table is a QTreeView over a CReportSortProxy that wraps a report model. The proxy
 * orders rows with the model's Compare and filters them with its Matches, so it never reads
 * display text to sort or filter. Typing in the filter only restarts a single-shot timer; when it
 * fires, ApplyFilter gives the same text to both proxies. Export writes the CSV of the whole
 * report for the current tab, not just the rows the filter leaves.
 */
#include "ui/site_report_dialog.h"

#include <QAction>
#include <QChartView>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "pipeline/export.h"
#include "ui/app.h"
#include "ui/file_dialogs.h"
#include "ui/file_filter.h"
#include "ui/icons.h"
#include "ui/site_report_chart.h"
#include "ui/site_report_models.h"
#include "web/site_report_files.h"

namespace lze {

// Sorts and filters through the model's own comparisons; rows that tie keep the report's
// order (the byte order of phrases, the harvest order of pages) whichever way the column sorts.
class CReportSortProxy : public QSortFilterProxyModel {
  public:
    // Keeps the model as its own type, not only as the source model, so Compare and Matches can be
    // called without a cast; the pointer does not own the model.
    CReportSortProxy(CReportTableModel* model, QObject* parent)
        : QSortFilterProxyModel(parent), m_pModel(model) {
        setSourceModel(model);
    }

    // An unchanged text returns at once, so a repeated ApplyFilter with the same text does not run
    // the filter over every row again.
    void SetFilterText(const QString& text) {
        if (text != m_strFilter) {
            m_strFilter = text;
            // Only rows are ever filtered, so only the row filter is invalidated; the columns stay
            // as they are.
            invalidateRowsFilter();
        }
    }

  protected:
    // The row is a source row, which is also the report's index that Matches expects; the tables
    // are flat, so the parent is ignored.
    bool filterAcceptsRow(int row, const QModelIndex& /*parent*/) const override {
        return m_strFilter.isEmpty() ||
               m_pModel->Matches(static_cast<std::size_t>(row), m_strFilter);
    }
    // Both indexes are source indexes, so their rows are report indexes. Qt sorts descending by
    // calling this with the arguments swapped, which is why the tie-break flips with the sort
    // order.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        const auto a = static_cast<std::size_t>(left.row());
        const auto b = static_cast<std::size_t>(right.row());
        const int order = m_pModel->Compare(left.column(), a, b);
        if (order != 0) {
            return order < 0;
        }
        // Example: rows 3 and 7 tie in descending order. Qt asks lessThan(7, 3), which gives 7 >
        // 3, true, so row 3 still comes first. Tied rows stay in report order either way.
        return sortOrder() == Qt::AscendingOrder ? a < b : a > b;
    }

  private:
    CReportTableModel* m_pModel;
    QString m_strFilter;
};

namespace {

// Typing in the filter redraws the tables once it pauses: a report may have 100,000 rows.
constexpr int kFilterDelayMs = 150;

}  // namespace

// selectedRows gives one index per fully selected row, in the order of selection. Sorting these
// proxy indexes by row gives top-to-bottom order as shown. Each cell is read through the proxy's
// display text. Every line, the last included, ends with LF. No selection gives an empty string.
QString SelectedRowsText(const QTreeView& table) {
    QModelIndexList rows = table.selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QString text;
    for (const QModelIndex& row : rows) {
        for (int column = 0; column < table.model()->columnCount(); ++column) {
            if (column > 0) {
                text += QLatin1Char('\t');
            }
            text += row.siblingAtColumn(column).data().toString();
        }
        text += QLatin1Char('\n');
    }
    return text;
}

// Every widget is made here. The models, proxies and tables come after m_report is set, because
// both models share that report. translate captures app by reference and is used only while the
// models and chart are built.
CSiteReportDialog::CSiteReportDialog(const CLumoraZadozidEzerivuveApp& app,
                                     std::shared_ptr<const CSiteReport> report, QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_report(std::move(report)),
      m_pSummary(new QLabel(this)),
      m_pFilter(new QLineEdit(this)),
      m_pTabs(new QTabWidget(this)),
      m_pKeywordsProxy(nullptr),
      m_pPagesProxy(nullptr),
      m_pKeywords(nullptr),
      m_pPages(nullptr),
      m_pFilterDelay(new QTimer(this)) {
    setObjectName(QStringLiteral("siteReportDialog"));
    setWindowTitle(app.Translate("Site Report"));
    setSizeGripEnabled(true);
    resize(900, 600);
    const TextFn translate = [&app](const char* text) { return app.Translate(text); };

    m_pSummary->setObjectName(QStringLiteral("reportSummary"));
    m_pSummary->setText(app.Translate("%1 pages, %2 keywords")
                            .arg(m_report->pages.size())
                            .arg(m_report->keywords.size()));
    m_pFilter->setObjectName(QStringLiteral("reportFilter"));
    m_pFilter->setPlaceholderText(app.Translate("Filter"));
    m_pFilter->setAccessibleName(app.Translate("Filter"));
    m_pFilter->setClearButtonEnabled(true);
    // Each keystroke restarts the single-shot timer. The filter therefore runs once, 150 ms after
    // the last change, with the text the field holds at that moment.
    m_pFilterDelay->setSingleShot(true);
    m_pFilterDelay->setInterval(kFilterDelayMs);
    connect(m_pFilter, &QLineEdit::textChanged, m_pFilterDelay, qOverload<>(&QTimer::start));
    connect(m_pFilterDelay, &QTimer::timeout, this, [this] { ApplyFilter(m_pFilter->text()); });

    // Each model is parented to the dialog, and so is the proxy that wraps it.
    m_pKeywordsProxy =
        new CReportSortProxy(new CReportKeywordsModel(m_report, translate, this), this);
    m_pPagesProxy = new CReportSortProxy(new CReportPagesModel(m_report, translate, this), this);
    m_pKeywords = MakeTable(m_pKeywordsProxy, "Keywords");
    m_pPages = MakeTable(m_pPagesProxy, "Pages");
    m_pKeywords->setObjectName(QStringLiteral("reportKeywords"));
    m_pPages->setObjectName(QStringLiteral("reportPages"));
    // Most carried first: what the site is about.
    m_pKeywords->sortByColumn(CReportKeywordsModel::Pages, Qt::DescendingOrder);
    m_pPages->sortByColumn(CReportPagesModel::LinkScore, Qt::DescendingOrder);
    // MakeTable sizes columns from 1 on; column 0, the text column of both models, gets its
    // starting width here.
    m_pKeywords->header()->resizeSection(CReportKeywordsModel::Phrase, 320);
    m_pPages->header()->resizeSection(CReportPagesModel::Address, 300);

    QChartView* chart = MakeTopPhrasesChart(*m_report, translate, this);
    chart->setObjectName(QStringLiteral("reportChart"));
    chart->setAccessibleName(app.Translate("Phrases on the most pages"));
    m_pTabs->setObjectName(QStringLiteral("reportTabs"));
    // The tabs are added in ETab order (Keywords, Pages, Chart), because OnExportCsv casts the
    // current tab index straight to ETab.
    m_pTabs->addTab(m_pKeywords, app.Translate("Keywords"));
    m_pTabs->addTab(m_pPages, app.Translate("Pages"));
    m_pTabs->addTab(chart, app.Translate("Chart"));

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* exportCsv =
        buttons->addButton(app.Translate("Export CSV..."), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(app.Translate("Close"), QDialogButtonBox::RejectRole);
    exportCsv->setObjectName(QStringLiteral("exportCsvButton"));
    close->setObjectName(QStringLiteral("closeButton"));
    exportCsv->setIcon(CommandIcon("document-save"));
    close->setIcon(CommandIcon("window-close"));
    // With autoDefault off, pressing Enter, for example in the filter field, neither exports nor
    // closes the dialog.
    for (QPushButton* button : {exportCsv, close}) {
        button->setAccessibleName(button->text());
        button->setAutoDefault(false);
    }
    connect(exportCsv, &QPushButton::clicked, this, &CSiteReportDialog::OnExportCsv);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pSummary);
    layout->addWidget(m_pFilter);
    layout->addWidget(m_pTabs, 1);
    layout->addWidget(buttons);
}

// Builds one read-only table over the proxy, owned by the dialog, and gives it a Copy action.
QTreeView* CSiteReportDialog::MakeTable(CReportSortProxy* proxy, const char* accessibleName) {
    // A flat tree view rather than a table view: with rows of one height it keeps no
    // per-row state, so sorting and filtering 100,000 rows stays quick.
    auto* table = new QTreeView(this);
    table->setModel(proxy);
    table->setAccessibleName(m_app.Translate(accessibleName));
    table->setRootIsDecorated(false);
    table->setItemsExpandable(false);
    table->setUniformRowHeights(true);
    table->setSortingEnabled(true);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    // Figures need no more room than their headings; the first column takes what is left.
    QHeaderView& header = *table->header();
    // Widths are measured with the header's own font, so they follow the translated heading: the
    // heading's width plus 28 pixels.
    for (int column = 1; column < proxy->columnCount(); ++column) {
        const QString heading = proxy->headerData(column, Qt::Horizontal).toString();
        header.resizeSection(column, header.fontMetrics().horizontalAdvance(heading) + 28);
    }
    header.setStretchLastSection(true);

    // Ctrl+C and the right-click menu copy the selected rows, a line each, cells separated by
    // tabs: what a spreadsheet pastes as rows.
    auto* copy = new QAction(CommandIcon("edit-copy"), m_app.Translate("Copy"), table);
    copy->setObjectName(QStringLiteral("copyRowsAction"));
    copy->setShortcut(QKeySequence::Copy);
    // WidgetShortcut makes Ctrl+C act only when this table has focus, so the two tables do not
    // clash and Ctrl+C in the filter field still copies its text.
    copy->setShortcutContext(Qt::WidgetShortcut);
    table->addAction(copy);
    // ActionsContextMenu makes right-click list the table's actions, which is the Copy action.
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this,
            [table] { PutTextOnClipboard(SelectedRowsText(*table)); });
    return table;
}

QString CSiteReportDialog::SummaryLine() const {
    return m_pSummary->text();
}

// Stops the timer first, so a delayed run still pending does not apply the filter a second time
// after a direct call.
void CSiteReportDialog::ApplyFilter(const QString& text) {
    m_pFilterDelay->stop();
    m_pKeywordsProxy->SetFilterText(text);
    m_pPagesProxy->SetFilterText(text);
}

// Any tab other than Pages, the chart's tab included, gives the keywords' CSV. Both texts come
// from the whole report, not from the proxies.
std::string CSiteReportDialog::CsvOf(ETab tab) const {
    return tab == PagesTab ? SiteReportPagesCsv(*m_report) : SiteReportKeywordsCsv(*m_report);
}

// The tab shown picks both the suggested file name and the CSV.
void CSiteReportDialog::OnExportCsv() {
    const auto tab = static_cast<ETab>(m_pTabs->currentIndex());
    const CSaveFileKind kind{
        QtFileFilter(m_app.Translate("CSV Files (*.csv)\n*.csv\nAll files (*.*)\n*.*\n")),
        QStringLiteral("csv"),
        tab == PagesTab ? QStringLiteral("site-pages.csv") : QStringLiteral("site-keywords.csv")};
    const QString path = AskSaveFileName(this, m_app.Translate("Export CSV..."), kind);
    // An empty path means the user cancelled, so nothing is written.
    if (path.isEmpty()) {
        return;
    }
    const CSaveResult result = SaveUtf8KeywordText(path.toStdString(), CsvOf(tab));
    // On failure, the message the save gives is shown as it is.
    if (!result.ok) {
        QMessageBox::critical(this, m_app.Translate("Can't Save the Report"),
                              QString::fromStdString(result.message));
    }
}

}  // namespace lze
