// Harvest runs in the window, against a site served on 127.0.0.1: Go with a depth, From Web
// Pages and From Search Results go through their dialogs as a user would, and the run's
// keywords match what the command line's run gives for the same input.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include "engine/charset.h"
#include "fetch/fetch_options.h"
#include "modal_answer.h"
#include "run_site.h"
#include "spoken_names.h"
#include "ui/address_combo.h"
#include "ui/enter_text_dialog.h"
#include "ui/harvest_bar.h"
#include "ui/harvesting_dialog.h"
#include "ui/view_harvested_keywords_dialog.h"
#include "ui_test_main.h"
#include "web/http_page_fetch.h"
#include "web/run_loop.h"
#include "web/run_setup.h"
#include "window_fixture.h"

using namespace lze;
using namespace lze::test;

namespace {

// What the run's closing dialog showed.
struct CShownResults {
    QString countLine;
    QString text;
    QString log;
    // The progress dialog's page figures and its bar's maximum as the run ended.
    QString tally;
    int barMaximum = -1;
    bool shown = false;
    // Controls of the progress dialog and the closing dialog without a spoken name.
    QStringList unnamed;
};

QString JoinedKeywords(const StringList& keywords) {
    QString text;
    for (const std::string& keyword : keywords) {
        text += QString::fromStdString(Windows1251ToUtf8(keyword)) + QLatin1Char('\n');
    }
    return text;
}

}  // namespace

class HarvestRunsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // The test closes the window on purpose; the test program goes on.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_site.Start());
    }
    void cleanupTestCase() { m_site.Stop(); }

    void init() {
        m_window = std::make_unique<CWindowFixture>(m_site.Host("127.0.0.1"));
        m_window->WriteProfileString("sSearchHostGoogle", m_site.Host("www.google.localhost"));
        QVERIFY(m_window->Start());
        QVERIFY(m_window->WaitForShownPage("qrc:/start/harvester.html?page=harvester"));
    }
    void cleanup() { m_window.reset(); }

    // Go with depth 2 crawls the site: the closing dialog lists what the command line's crawl
    // of the same address gives, through the same library run.
    void goWithADepthCrawlsTheSite() {
        CHarvestBar& bar = m_window->Frame().HarvestBar();
        bar.findChild<QSpinBox*>("depthSpin")->setValue(2);
        bar.AddressCombo().setEditText(QString::fromStdString(m_site.Url("/")));
        const CShownResults shown =
            RunAndCollect([&] { bar.findChild<QToolButton*>("goButton")->click(); });

        QVERIFY(shown.shown);
        StringList expected;
        {
            CSettingsRecord record = m_window->App().Settings();
            CRunLoopOptions options;
            options.delay = std::chrono::milliseconds(0);
            CRunLoop loop(record, RunSettingsOf(record), HttpPageFetch(), options);
            loop.Run().AddRoot(m_site.Url("/"));
            QCOMPARE(loop.Execute(), ERunResult::Finished);
            loop.Run().GetHarvestedKeywords(expected);
        }
        QVERIFY(expected.size() > 5);
        QCOMPARE(shown.text, JoinedKeywords(expected));
        QCOMPARE(shown.countLine,
                 QString::number(expected.size()) + " keywords were successfully harvested");
        QVERIFY(shown.text.contains(QStringLiteral("ёлка и берёза")));
        // The link cycle is fetched once per page; the other host never.
        QCOMPARE(m_site.Hits("site.localhost/a.html"), 2);  // the window's run and the library's
        QCOMPARE(m_site.Hits("other.localhost/o.html"), 0);
        QVERIFY(shown.log.contains(QString::fromStdString(m_site.Url("/b.html")) +
                                   " ... 2 keywords harvested"));
        // One start address: the bar shows a busy run, the figures count the pages (/, a, ru, b).
        QCOMPARE(shown.barMaximum, 0);
        QCOMPARE(shown.tally, QStringLiteral("4 pages done, 0 queued"));
    }

    // An address typed with letters the code page lacks, and a link that holds them, lead to
    // their pages, not to transliterated addresses.
    void addressesKeepLettersTheCodePageLacks() {
        CHarvestBar& bar = m_window->Frame().HarvestBar();
        bar.findChild<QSpinBox*>("depthSpin")->setValue(1);
        bar.AddressCombo().setEditText(
            QString::fromStdString(m_site.Url("/\xC3\xBC"
                                              "ber.html")));
        const CShownResults shown =
            RunAndCollect([&] { bar.findChild<QToolButton*>("goButton")->click(); });
        QVERIFY(shown.shown);
        QCOMPARE(shown.text, QStringLiteral("brucke\nstrasse\nuber\nzurich\n"));
        QCOMPARE(m_site.Hits("site.localhost/\xC3\xBC"
                             "ber.html"),
                 1);
        QCOMPARE(m_site.Hits("site.localhost/stra\xC3\x9F"
                             "e.html"),
                 1);
        QVERIFY2(shown.log.contains("/%C3%BCber.html ... 2 keywords harvested"),
                 qPrintable(shown.log));
    }

    // A list of pages loaded from a file keeps the letters Windows-1251 lacks, as typed ones.
    void aListLoadedFromAFileKeepsItsLetters() {
        QTemporaryDir folder;
        const QString list = folder.filePath(QStringLiteral("list.txt"));
        {
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray::fromStdString(m_site.Url("/\xC3\xBC"
                                                            "ber.html") +
                                                 "\n"));
        }
        AnswerNextModal<CEnterTextDialog>([list](CEnterTextDialog* input) {
            input->LoadFile(list);
            input->accept();
        });
        const int hitsBefore = m_site.Hits(
            "site.localhost/\xC3\xBC"
            "ber.html");
        const CShownResults shown =
            RunAndCollect([&] { m_window->Action(ECommand::FromWebPages)->trigger(); });
        QVERIFY(shown.shown);
        QCOMPARE(m_site.Hits("site.localhost/\xC3\xBC"
                             "ber.html"),
                 hitsBefore + 1);
        QVERIFY2(shown.text.contains(QStringLiteral("uber")), qPrintable(shown.text));
    }

    // From Web Pages: a missing page is logged as failed, an address without a scheme is
    // fetched over http.
    void fromWebPagesHarvestsTheList() {
        const QString list =
            QString::fromStdString(m_site.Url("/a.html") + "\n" + m_site.Url("/missing.html") +
                                   "\n" + m_site.Host("site.localhost") + "/c.html\n");
        EnterText(list);
        const CShownResults shown =
            RunAndCollect([&] { m_window->Action(ECommand::FromWebPages)->trigger(); });
        QVERIFY(shown.shown);
        QCOMPARE(shown.text, QStringLiteral("apple trees\ndeep roots\npage a\npage c\n"));
        QVERIFY(shown.log.contains(QString::fromStdString(m_site.Url("/missing.html")) +
                                   " ... failed (Error 404)"));
        QVERIFY(shown.log.contains("Harvesting keywords from " +
                                   QString::fromStdString(m_site.Host("site.localhost")) +
                                   "/c.html ... 2 keywords harvested"));
        // Three start addresses: the bar counts them.
        QCOMPARE(shown.barMaximum, 3);
        QCOMPARE(shown.tally, QStringLiteral("3 pages done, 0 queued"));
        QVERIFY2(shown.unnamed.isEmpty(), qPrintable(shown.unnamed.join(", ")));
    }

    // The run waits its pace between two fetches, so a server is asked politely, but not
    // after its last page: a run of two quick pages ends one pace after it began, not two.
    void theRunWaitsBetweenPagesNotAfterTheLast() {
        EnterText(QString::fromStdString(m_site.Url("/a.html") + "\n" + m_site.Url("/c.html")));
        auto sinceShown = std::make_shared<QElapsedTimer>();
        auto runMs = std::make_shared<qint64>(-1);
        const CShownResults shown = RunAndCollect(
            [&] { m_window->Action(ECommand::FromWebPages)->trigger(); },
            [sinceShown, runMs](CHarvestingDialog* run) {
                sinceShown->start();
                QObject::connect(run, &QDialog::finished, run,
                                 [sinceShown, runMs] { *runMs = sinceShown->elapsed(); });
            });
        QVERIFY(shown.shown);
        QCOMPARE(shown.text, QStringLiteral("apple trees\ndeep roots\npage a\npage c\n"));
        // The timer keeps the pace within a few per cent, and the clock starts once the
        // dialog is seen, a little after it opens.
        QVERIFY2(*runMs >= CHarvestingDialog::kPaceMs / 2, qPrintable(QString::number(*runMs)));
        // Two pages on this machine's own server take a few milliseconds each; the bound lies
        // far from both figures, for a loaded machine.
        QVERIFY2(*runMs < 2 * CHarvestingDialog::kPaceMs - 300,
                 qPrintable(QString::number(*runMs)));
    }

    // A run that had no page says so in its closing dialog, not "0 keywords were successfully
    // harvested".
    void aRunWithoutAPageSaysSo_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("countLine");
        QTest::newRow("a missing page") << QString::fromStdString(m_site.Url("/missing.html"))
                                        << "No page could be harvested (0 skipped, 1 failed)";
        QTest::newRow("a page robots.txt shuts")
            << QString::fromStdString(m_site.Url("/c.html", "polite.localhost"))
            << "No page could be harvested (1 skipped, 0 failed)";
    }
    void aRunWithoutAPageSaysSo() {
        QFETCH(QString, list);
        QFETCH(QString, countLine);
        EnterText(list);
        const CShownResults shown =
            RunAndCollect([&] { m_window->Action(ECommand::FromWebPages)->trigger(); });
        QVERIFY(shown.shown);
        QCOMPARE(shown.countLine, countLine);
        QCOMPARE(shown.text, QString());
    }

    // A host's robots.txt keeps the run away from what it disallows.
    void robotsTxtIsObeyed() {
        const int robotsAskedBefore = m_site.Hits("polite.localhost/robots.txt");
        EnterText(QString::fromStdString(m_site.Url("/a.html", "polite.localhost") + "\n" +
                                         m_site.Url("/c.html", "polite.localhost")));
        const CShownResults shown =
            RunAndCollect([&] { m_window->Action(ECommand::FromWebPages)->trigger(); });
        QVERIFY(shown.shown);
        QCOMPARE(shown.text, QStringLiteral("apple trees\npage a\n"));
        QVERIFY(shown.log.contains("/c.html ... skipped (robots.txt)"));
        QCOMPARE(m_site.Hits("polite.localhost/c.html"), 0);
        // Once per run, whatever other runs asked.
        QCOMPARE(m_site.Hits("polite.localhost/robots.txt") - robotsAskedBefore, 1);
        // The refused last page leaves the panel on the page it lists, not "Loading".
        QCOMPARE(m_window->Panel().CountLine(), QStringLiteral("2 Keywords Harvested"));
        // The window names itself as lze does, so the rules written for it hold.
        for (const char* asked : {"polite.localhost/robots.txt", "polite.localhost/a.html"}) {
            QCOMPARE(m_site.UserAgent(asked), std::string(kDefaultUserAgent));
        }
    }

    // From Search Results (Google): the result pages are harvested, the engine's own are not.
    void searchRunHarvestsTheResultPages() {
        EnterText(QStringLiteral("Garden\n"));
        const int cachedBefore = m_site.Hits("webcache.google.localhost/cached");
        const CShownResults shown =
            RunAndCollect([&] { m_window->Action(ECommand::FromGoogle)->trigger(); });
        QVERIFY(shown.shown);
        QCOMPARE(shown.text, QStringLiteral("apple trees\ndeep roots\npage a\npage c\n"));
        QCOMPARE(m_site.Hits("webcache.google.localhost/cached"), cachedBefore);
        QVERIFY(shown.log.startsWith("Harvesting keywords from search results for \"garden\""));
    }

    // Skip Url gives up a page that does not answer and goes on with the next.
    void skipUrlMovesOnFromAPageThatNeverAnswers() {
        const QString list =
            QString::fromStdString(m_site.Url("/never.html") + "\n" + m_site.Url("/c.html"));
        EnterText(list);
        const CShownResults shown =
            RunAndCollect([&] { m_window->Action(ECommand::FromWebPages)->trigger(); },
                          [](CHarvestingDialog* run) {
                              QTRY_VERIFY_WITH_TIMEOUT(
                                  run->LogEdit().toPlainText().contains("never.html ..."), 10000);
                              QTest::qWait(300);
                              run->findChild<QPushButton*>("skipUrlButton")->click();
                          });
        QVERIFY(shown.shown);
        QCOMPARE(shown.text, QStringLiteral("deep roots\npage c\n"));
        QVERIFY(shown.log.contains("never.html ... skipped"));
    }

    // Skip Url while the run waits its pace gives up the page it waits to fetch: the page is
    // never asked for, and the run goes on with the next.
    void skipUrlDuringThePaceSkipsThePageUnfetched() {
        const int cHitsBefore = m_site.Hits("site.localhost/c.html");
        EnterText(QString::fromStdString(m_site.Url("/a.html") + "\n" + m_site.Url("/c.html") +
                                         "\n" + m_site.Url("/b.html")));
        const CShownResults shown =
            RunAndCollect([&] { m_window->Action(ECommand::FromWebPages)->trigger(); },
                          [](CHarvestingDialog* run) {
                              QTRY_VERIFY_WITH_TIMEOUT(
                                  run->LogEdit().toPlainText().contains("/c.html ..."), 10000);
                              run->findChild<QPushButton*>("skipUrlButton")->click();
                          });
        QVERIFY(shown.shown);
        QVERIFY2(shown.log.contains("/c.html ... skipped"), qPrintable(shown.log));
        QCOMPARE(m_site.Hits("site.localhost/c.html"), cHitsBefore);
        QCOMPARE(shown.text, QStringLiteral("apple trees\nblue flowers\npage a\npage b\n"));
    }

    // Stop during the first page ends the run with nothing harvested.
    void stopDuringTheFirstPageShowsNoKeywords() {
        const QString list = QString::fromStdString(m_site.Url("/never.html"));
        EnterText(list);
        const CShownResults shown =
            RunAndCollect([&] { m_window->Action(ECommand::FromWebPages)->trigger(); },
                          [](CHarvestingDialog* run) {
                              QTest::qWait(300);
                              run->findChild<QPushButton*>("stopButton")->click();
                          });
        QVERIFY(shown.shown);
        QCOMPARE(shown.text, QString());
        QCOMPARE(shown.countLine, QStringLiteral("0 keywords were successfully harvested"));
        // The stopped fetch leaves the panel on the page it lists, not "Loading".
        QVERIFY(!m_window->Panel().IsLoading());
        QVERIFY2(m_window->Panel().CountLine().endsWith(" Keywords Harvested"),
                 qPrintable(m_window->Panel().CountLine()));
    }

    // Closing the window during a run stops it at once; no closing dialog follows.
    void closingTheWindowDuringARunEndsIt() {
        const QString list = QString::fromStdString(m_site.Url("/never.html"));
        EnterText(list);
        QElapsedTimer sinceClose;
        AnswerNextModal<CHarvestingDialog>([this, &sinceClose](CHarvestingDialog*) {
            QTest::qWait(300);
            sinceClose.start();
            m_window->Frame().close();
        });
        bool resultsShown = false;
        AnswerNextModal<CViewHarvestingResultsDialog>(
            [&resultsShown](CViewHarvestingResultsDialog* results) {
                resultsShown = true;
                results->reject();
            },
            3000);
        m_window->Action(ECommand::FromWebPages)->trigger();
        QVERIFY(sinceClose.isValid());
        // The page answers only after 10 s: a run that waited for it would take that long. A
        // loaded machine has taken over a second to tear the window down, so the bound lies
        // between the two, not at a second.
        QVERIFY2(sinceClose.elapsed() < 5000, qPrintable(QString::number(sinceClose.elapsed())));
        QVERIFY(!m_window->Frame().isVisible());
        QTest::qWait(500);
        QVERIFY(!resultsShown);
        m_window->Stop();
    }

  private:
    // The text typed into the next entry dialog, then OK.
    static void EnterText(const QString& text) {
        AnswerNextModal<CEnterTextDialog>([text](CEnterTextDialog* input) {
            input->Edit().setPlainText(text);
            input->accept();
        });
    }

    // Triggers a command that runs a harvest; `duringRun` acts on the progress dialog, the
    // closing dialog's texts are collected and it is closed.
    CShownResults RunAndCollect(const std::function<void()>& trigger,
                                std::function<void(CHarvestingDialog*)> duringRun = {}) {
        CShownResults shown;
        auto log = std::make_shared<QString>();
        auto ended = std::make_shared<CShownResults>();
        AnswerNextModal<CHarvestingDialog>([duringRun, log, ended](CHarvestingDialog* run) {
            ended->unnamed = UnnamedControls(run);
            QObject::connect(run, &QDialog::finished, run, [run, log, ended] {
                *log = run->LogEdit().toPlainText();
                ended->tally = run->TallyLine();
                ended->barMaximum = run->Progress().maximum();
            });
            if (duringRun) {
                duringRun(run);
            }
        });
        AnswerNextModal<CViewHarvestingResultsDialog>(
            [&shown](CViewHarvestingResultsDialog* results) {
                shown.shown = true;
                shown.countLine = results->CountLine();
                shown.text = results->Edit().toPlainText();
                shown.unnamed = UnnamedControls(results);
                results->reject();
            });
        trigger();
        shown.log = *log;
        shown.tally = ended->tally;
        shown.barMaximum = ended->barMaximum;
        shown.unnamed += ended->unnamed;
        return shown;
    }

    CRunSite m_site;
    std::unique_ptr<CWindowFixture> m_window;
};

LZE_UI_TEST_MAIN(HarvestRunsTest)

#include "harvest_runs_test.moc"
