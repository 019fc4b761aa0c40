// "Site Report": the report of a harvest run as two sortable tables (keywords, pages), a
// filter over both, a chart of the phrases most pages carry, and CSV export of a table.
#pragma once

#include <QDialog>
#include <memory>

#include "web/site_report.h"

class QLabel;
class QLineEdit;
class QSortFilterProxyModel;
class QTabWidget;
class QTableView;
class QTimer;

namespace lze {

class CLumoraZadozidEzerivuveApp;

// The selected rows of a table as shown (sorted and filtered), top to bottom: a line each,
// cells separated by tabs.
QString SelectedRowsText(const QTableView& table);

class CSiteReportDialog : public QDialog {
    Q_OBJECT
  public:
    CSiteReportDialog(const CLumoraZadozidEzerivuveApp& app,
                      std::shared_ptr<const CSiteReport> report, QWidget* parent = nullptr);

    enum ETab { KeywordsTab, PagesTab, ChartTab };

    QTabWidget& Tabs() const { return *m_pTabs; }
    QTableView& KeywordsTable() const { return *m_pKeywords; }
    QTableView& PagesTable() const { return *m_pPages; }
    QLineEdit& Filter() const { return *m_pFilter; }
    QString SummaryLine() const;

    // Keeps the rows whose phrase or address holds the text (any case); empty shows all.
    void ApplyFilter(const QString& text);
    // The table of the tab shown as CSV (the chart's tab exports its keywords).
    void OnExportCsv();
    // The CSV text of the tab: every row of the report, whatever the filter shows.
    std::string CsvOf(ETab tab) const;

  private:
    QTableView* MakeTable(QSortFilterProxyModel* proxy, const char* accessibleName);

    const CLumoraZadozidEzerivuveApp& m_app;
    std::shared_ptr<const CSiteReport> m_report;
    QLabel* m_pSummary;
    QLineEdit* m_pFilter;
    QTabWidget* m_pTabs;
    QSortFilterProxyModel* m_pKeywordsProxy;
    QSortFilterProxyModel* m_pPagesProxy;
    QTableView* m_pKeywords;
    QTableView* m_pPages;
    QTimer* m_pFilterDelay;
};

}  // namespace lze
