// The site report in the window: a run's report opened from its closing dialog and from the
// Harvest menu, its tables sorted and filtered as a user would, its chart and its CSV export.
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QHorizontalBarSeries>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>
#include <QtTest>

#include "modal_answer.h"
#include "run_site.h"
#include "spoken_names.h"
#include "ui/enter_text_dialog.h"
#include "ui/harvesting_dialog.h"
#include "ui/site_report_dialog.h"
#include "ui/site_report_models.h"
#include "ui/view_harvested_keywords_dialog.h"
#include "ui_test_main.h"
#include "web/site_report_files.h"
#include "window_fixture.h"

using namespace lze;
using namespace lze::test;

namespace {

QString Cell(const QTreeView& table, int row, int column) {
    return table.model()->index(row, column).data().toString();
}

// The row whose first column (phrase or address) ends with the text; -1 when none.
int RowEndingWith(const QTreeView& table, const QString& text) {
    for (int row = 0; row < table.model()->rowCount(); ++row) {
        if (Cell(table, row, 0).endsWith(text)) {
            return row;
        }
    }
    return -1;
}

// What the report dialog showed when the test looked, and the CSV it exported.
struct CSeenReport {
    bool shown = false;
    QString summary;
    QStringList keywordsByPages;  // phrase column as first shown
    QStringList pagesRow;         // the cells of the a.html row
    QStringList keywordsByPhrase;
    int keywordsFilteredShared = -1;
    int pagesFilteredShared = -1;
    int pagesFilteredNone = -1;
    QStringList chartPhrases;  // bottom to top
    QList<qreal> chartPages;
    QString copiedRows;
    QByteArray exported;
    std::string expectedCsv;
    QStringList unnamed;  // controls without a spoken name
};

}  // namespace

class SiteReportTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_site.Start());
    }
    void cleanupTestCase() { m_site.Stop(); }

    void init() {
        m_window = std::make_unique<CWindowFixture>(m_site.Host("127.0.0.1"));
        QVERIFY(m_window->Start());
        QVERIFY(m_window->WaitForShownPage("qrc:/start/harvester.html?page=harvester"));
    }
    void cleanup() { m_window.reset(); }

    // From the closing dialog's "Site Report..." button: the tables hold the run's pages and
    // keywords, most carried first; a header click sorts, the filter narrows both tables, the
    // chart shows the phrases by pages, and Export CSV writes the shown tab's table.
    void reportOfARunFromTheClosingDialog() {
        const QString csvPath = m_window->TempPath(QStringLiteral("pages.csv"));
        auto seen = std::make_shared<CSeenReport>();
        AnswerNextModal<CSiteReportDialog>([seen, csvPath](CSiteReportDialog* dialog) {
            Inspect(*dialog, *seen, csvPath);
            dialog->reject();
        });
        RunFromWebPages([](CViewHarvestingResultsDialog* results) {
            results->findChild<QPushButton*>(QStringLiteral("siteReportButton"))->click();
        });

        QVERIFY(seen->shown);
        QVERIFY2(seen->unnamed.isEmpty(), qPrintable(seen->unnamed.join(", ")));
        QCOMPARE(seen->summary, QStringLiteral("4 pages, 5 keywords"));
        // Most pages first; ties in byte order.
        QCOMPARE(seen->keywordsByPages, QStringList({"shared heading", "apple trees", "page a",
                                                     "report one", "report two"}));
        QCOMPARE(seen->keywordsByPhrase, QStringList({"apple trees", "page a", "report one",
                                                      "report two", "shared heading"}));
        // Address, depth, keywords, inbound (report-1), outbound (none visited), score, status.
        QCOMPARE(seen->pagesRow.mid(1, 4), QStringList({"0", "2", "1", "0"}));
        QCOMPARE(seen->pagesRow.value(6), QStringLiteral("200"));
        QCOMPARE(seen->keywordsFilteredShared, 1);
        QCOMPARE(seen->pagesFilteredShared, 0);
        QCOMPARE(seen->pagesFilteredNone, 4);
        QCOMPARE(seen->chartPhrases.size(), 5);
        QCOMPARE(seen->chartPhrases.last(), QStringLiteral("shared heading"));
        QCOMPARE(seen->chartPages.last(), 2.0);
        QCOMPARE(seen->copiedRows, QStringLiteral("apple trees\t1\t\th1\npage a\t1\t\ttitle\n"));
        QCOMPARE(seen->exported, QByteArray::fromStdString(seen->expectedCsv));
        QVERIFY(seen->exported.startsWith("address,depth,keywords,"));
    }

    // The Harvest menu's Site Report waits for a first run, then opens the last run's report.
    void harvestMenuOpensTheLastRunsReport() {
        QAction* report = m_window->Action(ECommand::SiteReport);
        m_window->OpenMenusOf(report);
        QVERIFY(!report->isEnabled());

        RunFromWebPages([](CViewHarvestingResultsDialog* results) { results->reject(); });
        m_window->OpenMenusOf(report);
        QVERIFY(report->isEnabled());
        QString summary;
        auto answered = AnswerNextModal<CSiteReportDialog>([&summary](CSiteReportDialog* dialog) {
            summary = dialog->SummaryLine();
            dialog->reject();
        });
        report->trigger();
        QVERIFY(*answered);
        QCOMPARE(summary, QStringLiteral("4 pages, 5 keywords"));
    }

  private:
    // From Web Pages over the two report pages, page A and a missing page; `atClose` acts on
    // the closing dialog (and closes it).
    void RunFromWebPages(std::function<void(CViewHarvestingResultsDialog*)> atClose) {
        const QString list = QString::fromStdString(
            m_site.Url("/report-1.html") + "\n" + m_site.Url("/report-2.html") + "\n" +
            m_site.Url("/a.html") + "\n" + m_site.Url("/missing.html") + "\n");
        AnswerNextModal<CEnterTextDialog>([list](CEnterTextDialog* input) {
            input->Edit().setPlainText(list);
            input->accept();
        });
        auto closed = AnswerNextModal<CViewHarvestingResultsDialog>(
            [atClose](CViewHarvestingResultsDialog* results) {
                atClose(results);
                results->reject();
            });
        m_window->Action(ECommand::FromWebPages)->trigger();
        QVERIFY(*closed);
    }

    static void Inspect(CSiteReportDialog& dialog, CSeenReport& seen, const QString& csvPath) {
        seen.shown = true;
        seen.unnamed = UnnamedControls(&dialog);
        seen.summary = dialog.SummaryLine();
        QTreeView& keywords = dialog.KeywordsTable();
        QTreeView& pages = dialog.PagesTable();
        for (int row = 0; row < keywords.model()->rowCount(); ++row) {
            seen.keywordsByPages << Cell(keywords, row, CReportKeywordsModel::Phrase);
        }
        const int a = RowEndingWith(pages, QStringLiteral("/a.html"));
        for (int column = 0; column < CReportPagesModel::ColumnCount; ++column) {
            seen.pagesRow << Cell(pages, a, column);
        }
        // Clicks on the phrase header until it sorts up: byte order.
        QHeaderView& header = *keywords.header();
        const QPoint phraseHeader(header.sectionViewportPosition(CReportKeywordsModel::Phrase) + 5,
                                  header.height() / 2);
        for (int click = 0; click < 2 && (header.sortIndicatorSection() != 0 ||
                                          header.sortIndicatorOrder() != Qt::AscendingOrder);
             ++click) {
            QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, phraseHeader);
        }
        for (int row = 0; row < keywords.model()->rowCount(); ++row) {
            seen.keywordsByPhrase << Cell(keywords, row, CReportKeywordsModel::Phrase);
        }
        dialog.Filter().setText(QStringLiteral("SHARED"));
        QTest::qWait(300);  // the filter waits for typing to pause
        seen.keywordsFilteredShared = keywords.model()->rowCount();
        seen.pagesFilteredShared = pages.model()->rowCount();
        dialog.Filter().clear();
        QTest::qWait(300);
        seen.pagesFilteredNone = pages.model()->rowCount();

        auto* chart = dialog.findChild<QChartView*>(QStringLiteral("reportChart"));
        auto* series = qobject_cast<QHorizontalBarSeries*>(chart->chart()->series().value(0));
        auto* axis = qobject_cast<QBarCategoryAxis*>(chart->chart()->axes(Qt::Vertical).value(0));
        if (series != nullptr && axis != nullptr && series->count() == 1) {
            seen.chartPhrases = axis->categories();
            for (int i = 0; i < series->barSets()[0]->count(); ++i) {
                seen.chartPages << series->barSets()[0]->at(i);
            }
        }

        // Ctrl+C on two selected rows of the keywords: the rows as shown, tab-separated.
        keywords.setFocus();
        for (const int row : {0, 1}) {
            keywords.selectionModel()->select(
                keywords.model()->index(row, 0),
                (row == 0 ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Select) |
                    QItemSelectionModel::Rows);
        }
        QTest::keyClick(&keywords, Qt::Key_C, Qt::ControlModifier);
        seen.copiedRows = QApplication::clipboard()->text();

        dialog.Tabs().setCurrentIndex(CSiteReportDialog::PagesTab);
        seen.expectedCsv = dialog.CsvOf(CSiteReportDialog::PagesTab);
        AnswerNextModal<QFileDialog>([csvPath](QFileDialog* files) {
            files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(csvPath);
            QMetaObject::invokeMethod(files, "accept");
        });
        dialog.findChild<QPushButton*>(QStringLiteral("exportCsvButton"))->click();
        QFile file(csvPath);
        if (file.open(QIODevice::ReadOnly)) {
            seen.exported = file.readAll();
        }
    }

    CRunSite m_site;
    std::unique_ptr<CWindowFixture> m_window;
};

LZE_UI_TEST_MAIN(SiteReportTest)

#include "site_report_test.moc"
