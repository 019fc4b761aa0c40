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
#include <QTableView>
#include <QTimer>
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

namespace {

// Sorts by the models' sort role; rows that tie keep the report's order (the byte order of
// phrases, the harvest order of pages) whichever way the column sorts.
class CReportSortProxy : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

  protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        const QVariant a = left.data(kSortRole);
        const QVariant b = right.data(kSortRole);
        const auto order = QVariant::compare(a, b);
        if (order != QPartialOrdering::Equivalent) {
            return order == QPartialOrdering::Less;
        }
        return sortOrder() == Qt::AscendingOrder ? left.row() < right.row()
                                                 : left.row() > right.row();
    }
};

// Typing in the filter redraws the tables once it pauses: a report may have 100,000 rows.
constexpr int kFilterDelayMs = 150;

}  // namespace

QString SelectedRowsText(const QTableView& table) {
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

CSiteReportDialog::CSiteReportDialog(const CLumoraZadozidEzerivuveApp& app,
                                     std::shared_ptr<const CSiteReport> report, QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_report(std::move(report)),
      m_pSummary(new QLabel(this)),
      m_pFilter(new QLineEdit(this)),
      m_pTabs(new QTabWidget(this)),
      m_pKeywordsProxy(new CReportSortProxy(this)),
      m_pPagesProxy(new CReportSortProxy(this)),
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
    m_pFilterDelay->setSingleShot(true);
    m_pFilterDelay->setInterval(kFilterDelayMs);
    connect(m_pFilter, &QLineEdit::textChanged, m_pFilterDelay, qOverload<>(&QTimer::start));
    connect(m_pFilterDelay, &QTimer::timeout, this, [this] { ApplyFilter(m_pFilter->text()); });

    m_pKeywordsProxy->setSourceModel(new CReportKeywordsModel(m_report, translate, this));
    m_pPagesProxy->setSourceModel(new CReportPagesModel(m_report, translate, this));
    m_pKeywords = MakeTable(m_pKeywordsProxy, "Keywords");
    m_pPages = MakeTable(m_pPagesProxy, "Pages");
    m_pKeywords->setObjectName(QStringLiteral("reportKeywords"));
    m_pPages->setObjectName(QStringLiteral("reportPages"));
    // Most carried first: what the site is about.
    m_pKeywords->sortByColumn(CReportKeywordsModel::Pages, Qt::DescendingOrder);
    m_pPages->sortByColumn(CReportPagesModel::LinkScore, Qt::DescendingOrder);
    m_pKeywords->horizontalHeader()->resizeSection(CReportKeywordsModel::Phrase, 320);
    m_pPages->horizontalHeader()->resizeSection(CReportPagesModel::Address, 300);

    QChartView* chart = MakeTopPhrasesChart(*m_report, translate, this);
    chart->setObjectName(QStringLiteral("reportChart"));
    chart->setAccessibleName(app.Translate("Phrases on the most pages"));
    m_pTabs->setObjectName(QStringLiteral("reportTabs"));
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

QTableView* CSiteReportDialog::MakeTable(QSortFilterProxyModel* proxy, const char* accessibleName) {
    proxy->setSortRole(kSortRole);
    proxy->setFilterKeyColumn(0);
    proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    auto* table = new QTableView(this);
    table->setModel(proxy);
    table->setAccessibleName(m_app.Translate(accessibleName));
    table->setSortingEnabled(true);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(true);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    // Rows of one height need not be measured one by one: a large report opens at once.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 6);
    // Figures need no more room than their headings; the first column takes what is left.
    QHeaderView& header = *table->horizontalHeader();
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
    copy->setShortcutContext(Qt::WidgetShortcut);
    table->addAction(copy);
    table->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(copy, &QAction::triggered, this,
            [table] { PutTextOnClipboard(SelectedRowsText(*table)); });
    return table;
}

QString CSiteReportDialog::SummaryLine() const {
    return m_pSummary->text();
}

void CSiteReportDialog::ApplyFilter(const QString& text) {
    m_pFilterDelay->stop();
    m_pKeywordsProxy->setFilterFixedString(text);
    m_pPagesProxy->setFilterFixedString(text);
}

std::string CSiteReportDialog::CsvOf(ETab tab) const {
    return tab == PagesTab ? SiteReportPagesCsv(*m_report) : SiteReportKeywordsCsv(*m_report);
}

void CSiteReportDialog::OnExportCsv() {
    const auto tab = static_cast<ETab>(m_pTabs->currentIndex());
    const CSaveFileKind kind{
        QtFileFilter(m_app.Translate("CSV Files (*.csv)\n*.csv\nAll files (*.*)\n*.*\n")),
        QStringLiteral("csv"),
        tab == PagesTab ? QStringLiteral("site-pages.csv") : QStringLiteral("site-keywords.csv")};
    const QString path = AskSaveFileName(this, m_app.Translate("Export CSV..."), kind);
    if (path.isEmpty()) {
        return;
    }
    const CSaveResult result = SaveUtf8KeywordText(path.toStdString(), CsvOf(tab));
    if (!result.ok) {
        QMessageBox::critical(this, m_app.Translate("Can't Save the Report"),
                              QString::fromStdString(result.message));
    }
}

}  // namespace lze
