// "Site Report": the report of a harvest run as two sortable tables (keywords, pages), a
// filter over both, a chart of the phrases most pages carry, and CSV export of a table.
#pragma once

#include <QDialog>
#include <memory>

#include "web/site_report.h"

class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class QTreeView;

namespace lze {

class CLumoraZadozidEzerivuveApp;
class CReportSortProxy;

// The selected rows of a table as shown (sorted and filtered), top to bottom: a line each,
// cells separated by tabs.
QString SelectedRowsText(const QTreeView& table);

class CSiteReportDialog : public QDialog {
    Q_OBJECT
  public:
    CSiteReportDialog(const CLumoraZadozidEzerivuveApp& app,
                      std::shared_ptr<const CSiteReport> report, QWidget* parent = nullptr);

    enum ETab { KeywordsTab, PagesTab, ChartTab };

    QTabWidget& Tabs() const { return *m_pTabs; }
    QTreeView& KeywordsTable() const { return *m_pKeywords; }
    QTreeView& PagesTable() const { return *m_pPages; }
    QLineEdit& Filter() const { return *m_pFilter; }
    QString SummaryLine() const;

    // Keeps the rows whose phrase or address holds the text (any case); empty shows all.
    void ApplyFilter(const QString& text);
    // The table of the tab shown as CSV (the chart's tab exports its keywords).
    void OnExportCsv();
    // The CSV text of the tab: every row of the report, whatever the filter shows.
    std::string CsvOf(ETab tab) const;

  private:
    QTreeView* MakeTable(CReportSortProxy* proxy, const char* accessibleName);

    const CLumoraZadozidEzerivuveApp& m_app;
    std::shared_ptr<const CSiteReport> m_report;
    QLabel* m_pSummary;
    QLineEdit* m_pFilter;
    QTabWidget* m_pTabs;
    CReportSortProxy* m_pKeywordsProxy;
    CReportSortProxy* m_pPagesProxy;
    QTreeView* m_pKeywords;
    QTreeView* m_pPages;
    QTimer* m_pFilterDelay;
};

}  // namespace lze
