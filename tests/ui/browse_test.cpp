// Browsing in the window: pages served on 127.0.0.1 in UTF-8 and in windows-1251 are opened
// from the harvest bar and their keywords appear in the results panel.
#include <QDialog>
#include <QDockWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QWebEngineHistory>
#include <QWebEngineView>
#include <QtTest>

#include <memory>
#include <optional>

#include "engine/charset.h"
#include "local_server.h"
#include "modal_answer.h"
#include "ui/address_combo.h"
#include "ui/harvest_bar.h"
#include "ui_test_main.h"
#include "window_fixture.h"

using namespace lze;
using namespace lze::test;

class BrowseTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        m_server.AddPage("/utf8.html",
                         "<html><head><meta charset=\"utf-8\"><title>Зимний сад</title>"
                         "<meta name=\"keywords\" content=\"сад, огород\"></head>"
                         "<body><h1>Мёд и чай</h1><p>Текст страницы</p></body></html>",
                         "text/html; charset=utf-8");
        m_server.AddPage("/cp1251.html",
                         Utf8ToWindows1251("<html><head><title>Русский лес</title></head>"
                                           "<body><h2>Ёлка</h2><img src=\"x.png\" "
                                           "alt=\"Берёза\"></body></html>"),
                         "text/html; charset=windows-1251");
        m_server.AddPage("/plain.html", "<html><body><p>Только текст</p></body></html>",
                         "text/html; charset=utf-8");
        m_server.AddPage("/slow.html", "<html><body><h1>slow page</h1></body></html>", "text/html",
                         std::chrono::milliseconds(1500));
        m_server.AddPage("/search", "Rank_1:0:5\n", "text/plain");
        m_server.AddPage("/gone.html", "<html><head><title>Gone Page</title></head></html>",
                         "text/html", std::chrono::milliseconds(0), 404);
        QVERIFY(m_server.Start());
    }
    void cleanupTestCase() { m_server.Stop(); }

    void init() { m_window = std::make_unique<CWindowFixture>(m_server.Host()); }
    void cleanup() { m_window.reset(); }

    void addressArgument_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("address");
        QTest::newRow("bare host") << QStringList{"example.com"} << "example.com";
        QTest::newRow("options skipped") << QStringList{"--x", "-y", "host/a", "b"} << "host/a";
        QTest::newRow("options only") << QStringList{"-a", "--b"} << "";
        QTest::newRow("nothing") << QStringList{} << "";
    }
    void addressArgument() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, address);
        QCOMPARE(CLumoraZadozidEzerivuveApp::AddressArgument(arguments), address);
    }

    void addressWithScheme_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("address");
        QTest::newRow("bare host gets http") << "example.com/a"
                                             << "http://example.com/a";
        QTest::newRow("http kept") << "http://example.com/"
                                   << "http://example.com/";
        QTest::newRow("https kept") << "https://example.com/"
                                    << "https://example.com/";
        QTest::newRow("scheme in capitals kept") << "HTTP://Example.com/"
                                                 << "HTTP://Example.com/";
        QTest::newRow("other scheme is a host") << "ftp.example.com"
                                                << "http://ftp.example.com";
        QTest::newRow("file address kept") << "file:///tmp/page.html"
                                           << "file:///tmp/page.html";
        QTest::newRow("port is not a scheme") << "localhost:8080/a"
                                              << "http://localhost:8080/a";
        // Any file that exists: the test program itself.
        const QString program = QCoreApplication::applicationFilePath();
        QTest::newRow("local file opens as a file")
            << program << QUrl::fromLocalFile(program).toString();
    }
    void addressWithScheme() {
        QFETCH(QString, argument);
        QFETCH(QString, address);
        QCOMPARE(CLumoraZadozidEzerivuveApp::AddressWithScheme(argument), address);
    }

    void startsWithTheStartPageAndEmptyPanes() {
        QVERIFY(m_window->Start());
        CMainFrame& frame = m_window->Frame();
        QCOMPARE(frame.windowTitle(), QStringLiteral("Lumora Zadozid Ezerivuve"));
        QCOMPARE(frame.PageRankText(), QStringLiteral("   Page Rank :  0   "));
        QCOMPARE(frame.dockWidgetArea(&frame.ResultsBar()), Qt::RightDockWidgetArea);
        QCOMPARE(frame.ResultsBar().allowedAreas(), Qt::RightDockWidgetArea);

        const std::string start = "qrc:/start/harvester.html?page=harvester";
        QVERIFY(m_window->WaitForShownPage(start));
        QCOMPARE(m_window->View().m_strUrl, start);
        QCOMPARE(frame.HarvestBar().AddressCombo().Address(), QString::fromStdString(start));
        QVERIFY(!m_window->ShownKeywords().isEmpty());
        QCOMPARE(m_window->Panel().CountLine(),
                 QString::number(m_window->ShownKeywords().size()) + " Keywords Harvested");
        QVERIFY(m_window->m_errors.isEmpty());
    }

    // Enter in the address line opens the page; the browser has decoded it, the panel shows
    // its keywords as Unicode, all checked by default.
    void harvestsPagesOpenedFromTheHarvestBar_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("keywords");
        QTest::newRow("utf-8") << "/utf8.html"
                               << QStringList{"сад", "огород", "мёд и чай", "зимний сад"};
        QTest::newRow("windows-1251")
            << "/cp1251.html" << QStringList{"берёза", "ёлка", "русский лес"};
        QTest::newRow("no keywords") << "/plain.html" << QStringList{};
    }
    void harvestsPagesOpenedFromTheHarvestBar() {
        QFETCH(QString, path);
        QFETCH(QStringList, keywords);
        QVERIFY(m_window->Start());
        QVERIFY(m_window->WaitForShownPage("qrc:/start/harvester.html?page=harvester"));

        const std::string url = m_server.Url(path.toStdString());
        QLineEdit* edit = m_window->Frame().HarvestBar().AddressCombo().lineEdit();
        edit->clear();
        QTest::keyClicks(edit, QString::fromStdString(url));
        QTest::keyClick(edit, Qt::Key_Return);

        QVERIFY(m_window->WaitForShownPage(url));
        QCOMPARE(m_window->ShownKeywords(), keywords);
        QCOMPARE(m_window->Panel().CountLine(),
                 QString::number(keywords.size()) + " Keywords Harvested");
        for (int row = 0; row < keywords.size(); ++row) {
            QVERIFY(m_window->Panel().Keywords().IsChecked(row));
        }
        QCOMPARE(m_window->View().m_strUrl, url);
        QCOMPARE(m_window->Frame().HarvestBar().AddressCombo().Address(),
                 QString::fromStdString(url));
        // Go remembers the address as typed.
        QCOMPARE(
            m_window->Frame().HarvestBar().AddressCombo().findText(QString::fromStdString(url)), 0);
    }

    // Go stores the depth at once (write-through); with runs not here yet it browses.
    void goStoresTheDepthInTheProfile() {
        m_window->WriteProfileInt("iHarvestingLevel", 2);
        QVERIFY(m_window->Start());
        QVERIFY(m_window->WaitForShownPage("qrc:/start/harvester.html?page=harvester"));
        CHarvestBar& bar = m_window->Frame().HarvestBar();
        auto* depth = bar.findChild<QSpinBox*>("depthSpin");
        QVERIFY(depth);
        QCOMPARE(depth->value(), 2);
        QCOMPARE(depth->maximum(), 10);
        QCOMPARE(depth->minimum(), 0);

        // A depth above 0 harvests the site: its run is stopped at once here.
        depth->setValue(4);
        bar.AddressCombo().setEditText(QString::fromStdString(m_server.Url("/utf8.html")));
        const auto stopped = AnswerNextModal<QDialog>([](QDialog* run) {
            QCOMPARE(run->objectName(), QStringLiteral("harvestingDialog"));
            run->findChild<QPushButton*>("stopButton")->click();
        });
        const auto closed = AnswerNextModal<QDialog>([stopped](QDialog* results) {
            QVERIFY(*stopped);
            QCOMPARE(results->objectName(), QStringLiteral("viewHarvestedKeywordsDialog"));
            results->reject();
        });
        QTest::mouseClick(bar.findChild<QToolButton*>("goButton"), Qt::LeftButton);
        QVERIFY(*closed);

        QCOMPARE(m_window->App().Settings().iHarvestingLevel, 4);
        QCOMPARE(
            CIniProfileStore(m_window->ProfilePath()).ReadInt("Settings", "iHarvestingLevel", -1),
            4);

        // Depth 0 browses; Enter in the depth box is Go, with the depth just typed.
        depth->setValue(3);
        bar.AddressCombo().setEditText(QString::fromStdString(m_server.Url("/utf8.html")));
        depth->setFocus();
        depth->selectAll();
        QTest::keyClicks(depth, QStringLiteral("0"));
        QTest::keyClick(depth, Qt::Key_Return);
        QVERIFY(m_window->WaitForShownPage(m_server.Url("/utf8.html")));
        QCOMPARE(m_window->App().Settings().iHarvestingLevel, 0);
    }

    // The count line reads "Loading" from the start of a navigation until its page is listed.
    void showsLoadingWhileAPageLoads() {
        QVERIFY(m_window->Start());
        QVERIFY(m_window->WaitForShownPage("qrc:/start/harvester.html?page=harvester"));
        m_window->View().Navigate(QString::fromStdString(m_server.Url("/slow.html")));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->Panel().CountLine(), QStringLiteral("Loading"), 5000);
        QVERIFY(m_window->WaitForShownPage(m_server.Url("/slow.html")));
        QCOMPARE(m_window->Panel().CountLine(), QStringLiteral("1 Keywords Harvested"));
    }

    // about:blank is announced (address recorded) but leaves the address line alone.
    void aboutBlankLeavesTheAddressLineAlone() {
        QVERIFY(m_window->Start());
        const std::string url = m_server.Url("/utf8.html");
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->Frame().PageRankText(),
                                  QStringLiteral("   Page Rank : 5"), 10000);

        m_window->View().Navigate(QStringLiteral("about:blank"));
        QVERIFY(m_window->WaitForShownPage("about:blank"));
        QCOMPARE(m_window->View().m_strUrl, std::string("about:blank"));
        QCOMPARE(m_window->Frame().HarvestBar().AddressCombo().Address(),
                 QString::fromStdString(url));
        QCOMPARE(m_window->Frame().PageRankText(), QStringLiteral("   Page Rank : 5"));
    }

    // Each web page opened asks the rank service off the window thread; the pane shows the
    // answer. The start page is not asked about.
    void pageRankPaneShowsTheAnswer() {
        QVERIFY(m_window->Start());
        QVERIFY(m_window->WaitForShownPage("qrc:/start/harvester.html?page=harvester"));
        const int queriesBefore = m_server.Hits("/search");
        QCOMPARE(m_window->Frame().PageRankText(), QStringLiteral("   Page Rank :  0   "));

        const std::string url = m_server.Url("/utf8.html");
        m_window->View().Navigate(QString::fromStdString(url));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->Frame().PageRankText(),
                                  QStringLiteral("   Page Rank : 5"), 10000);
        QCOMPARE(m_server.Hits("/search") - queriesBefore, 1);
    }

    // An address that gives no page shows none of the browser's error page: it is harvested
    // as an empty page, each time. A server's own error page is a page.
    void anAddressWithoutAPageShowsNoKeywords() {
        CLocalServer closed;
        QVERIFY(closed.Start());
        closed.Stop();
        QVERIFY(m_window->Start());
        ShowPage(m_server.Url("/utf8.html"));
        QVERIFY(!m_window->ShownKeywords().isEmpty());
        for (const char* path : {"/refused.html", "/refused-again.html"}) {
            ShowPage(closed.Url(path));
            QCOMPARE(m_window->ShownKeywords(), QStringList());
            QCOMPARE(m_window->Panel().CountLine(), QStringLiteral("0 Keywords Harvested"));
            // The browser draws its error page by script, which pages do not run here: the
            // window writes what happened into it.
            QTRY_COMPARE_WITH_TIMEOUT(ShownText(),
                                      "The page could not be loaded\n\n" +
                                          QString::fromStdString(closed.Url(path)) +
                                          "\n\nnet::ERR_CONNECTION_REFUSED",
                                      5000);
        }
        ShowPage(m_server.Url("/gone.html"));
        QCOMPARE(m_window->ShownKeywords(), QStringList{"gone page"});
    }

    // The language chosen in the profile is the language of every fixed text from the start.
    void russianInterfaceFromTheProfile() {
        m_window->WriteProfileInt("m_iLanguage", 1, "CLumoraZadozidEzerivuveApp");
        QVERIFY(m_window->Start());
        QCOMPARE(m_window->Panel().CountLine(), QStringLiteral("0 слов(а) собрано"));
        // The start page speaks the interface's language too.
        QVERIFY(m_window->WaitForShownPage("qrc:/start/ru/harvester.html?page=harvester"));
        QCOMPARE(
            m_window->ShownKeywords().mid(0, 3),
            (QStringList{"сбор ключевых слов", "ключевые слова страниц", "результаты поиска"}));
        // The loading line is read while the slow page loads: a quick one can be harvested
        // before the first look.
        const std::string slow = m_server.Url("/slow.html");
        m_window->View().Navigate(QString::fromStdString(slow));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->Panel().CountLine(), QStringLiteral("Загрузка"), 5000);
        QVERIFY(m_window->WaitForShownPage(slow));
        const std::string url = m_server.Url("/cp1251.html");
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));
        QCOMPARE(m_window->Panel().CountLine(), QStringLiteral("3 слов(а) собрано"));
        auto* copy = m_window->Panel().findChild<QPushButton*>("copyButton");
        QVERIFY(copy);
        QCOMPARE(copy->text(), QStringLiteral("Копировать"));
        QVERIFY(copy->isEnabled());
    }

    // The first argument that is not an option opens as "http://" + argument, after the
    // start page.
    void commandLineAddressOpensAfterTheStartPage() {
        const std::string url = m_server.Url("/cp1251.html");
        const QString bare = QString::fromStdString(url.substr(std::string("http://").size()));
        QVERIFY(m_window->Start({"--verbose", bare}));
        QVERIFY(m_window->WaitForShownPage(url));
        QWebEngineHistory* history = m_window->View().Browser()->history();
        QCOMPARE(history->count(), 2);
        QCOMPARE(history->itemAt(0).url().toString(),
                 QStringLiteral("qrc:/start/harvester.html?page=harvester"));
        QCOMPARE(m_window->ShownKeywords(), (QStringList{"берёза", "ёлка", "русский лес"}));
    }

  private:
    // The text of the page on display, as the browser shows it.
    QString ShownText() const {
        // Shared with the callback, which may come after a wait that gave up.
        auto shown = std::make_shared<std::optional<QString>>();
        m_window->View().Browser()->page()->toPlainText(
            [shown](const QString& text) { *shown = text; });
        return QTest::qWaitFor([&] { return shown->has_value(); }, 5000) ? (**shown).trimmed()
                                                                         : QString();
    }

    void ShowPage(const std::string& url) {
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));
    }

    CLocalServer m_server;
    std::unique_ptr<CWindowFixture> m_window;
};

LZE_UI_TEST_MAIN(BrowseTest)

#include "browse_test.moc"
