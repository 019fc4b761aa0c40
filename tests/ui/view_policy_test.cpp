// What the browser view lets a page do: pop-ups only when allowed, images as set, no
// scripts; and when it hands a page to the harvest again.
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

#include "local_server.h"
#include "ui/address_combo.h"
#include "ui/harvest_bar.h"
#include "ui_test_main.h"
#include "window_fixture.h"

using namespace lze;
using namespace lze::test;

namespace {

// A link that fills the top-left corner and opens a new window.
const char* const kPopupPage =
    "<html><body style=\"margin:0\"><a href=\"/target.html\" target=\"_blank\" "
    "style=\"display:block;width:400px;height:300px;background:#ccc\">open</a></body></html>";

}  // namespace

class ViewPolicyTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        m_server.AddPage("/popup.html", kPopupPage, "text/html");
        m_server.AddPage("/target.html", "<html><body><h1>target</h1></body></html>", "text/html");
        m_server.AddPage("/same.html", "<html><body><h1>same page</h1></body></html>", "text/html");
        m_server.AddPage("/script.html",
                         "<html><head><title>original</title></head><body>"
                         "<script>document.title = 'scripted';</script></body></html>",
                         "text/html");
        m_server.AddPage("/image.html",
                         "<html><body><h1>picture</h1><img src=\"/pic.png\"></body></html>",
                         "text/html");
        m_server.AddPage("/pic.png", "not really a picture", "image/png");
        m_server.AddPage("/framed.html",
                         "<html><head><title>Framed Page</title></head><body><h1>Main</h1>"
                         "<iframe src=\"/inner.html\"></iframe><iframe src=\"about:blank\">"
                         "</iframe></body></html>",
                         "text/html");
        m_server.AddPage("/file.zip", std::string("PK\x03\x04 not really an archive"),
                         "application/zip");
        m_server.AddPage("/inner.html", "<html><head><title>Inner Ad</title></head></html>",
                         "text/html");
        m_server.AddPage("/search", "Rank_1:0:5\n", "text/plain");
        QVERIFY(m_server.Start());
    }
    void cleanupTestCase() { m_server.Stop(); }

    void init() { m_window = std::make_unique<CWindowFixture>(m_server.Host()); }
    void cleanup() { m_window.reset(); }

    void popupRefusedUnlessAllowed() {
        QVERIFY(m_window->Start());
        const std::string url = m_server.Url("/popup.html");
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));
        QSignalSpy refused(&m_window->View(), &CLumoraZadozidEzerivuveView::PopupRefused);
        QWidget* surface = m_window->View().Browser()->focusProxy();
        QVERIFY(surface);

        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 100));
        QTRY_COMPARE_WITH_TIMEOUT(refused.count(), 1, 10000);
        QTest::qWait(500);
        QCOMPARE(m_server.Hits("/target.html"), 0);
        QCOMPARE(m_window->View().findChildren<QWebEngineView*>().size(), 1);
        QCOMPARE(m_window->View().m_strUrl, url);

        m_window->App().Set(&CSettingsRecord::bIsPopupsAllowed, true);
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 100));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.Hits("/target.html"), 1, 10000);
        QCOMPARE(m_window->View().findChildren<QWebEngineView*>().size(), 2);
        QCOMPARE(refused.count(), 1);
        // The pop-up's page is not the view's: the harvest keeps the page on display.
        QCOMPARE(m_window->Panel().Page().m_strPageUrl, url);
    }

    // A plain reload of an unchanged page does not hand it on again; RefreshHarvest does.
    void refreshHarvestReharvestsAnUnchangedPage() {
        QVERIFY(m_window->Start());
        const std::string url = m_server.Url("/same.html");
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));
        QSignalSpy processed(&m_window->Panel(), &CResultsDlg::PageProcessed);
        QSignalSpy loaded(m_window->View().Browser()->page(), &QWebEnginePage::loadFinished);

        m_window->View().Refresh();
        QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, 10000);
        QTest::qWait(500);
        QCOMPARE(processed.count(), 0);
        // The panel says what it lists, not "Loading" for a load that is over.
        QCOMPARE(m_window->Panel().CountLine(), QStringLiteral("1 Keywords Harvested"));

        m_window->View().RefreshHarvest();
        QTRY_COMPARE_WITH_TIMEOUT(processed.count(), 1, 10000);
        QVERIFY(m_window->WaitForShownPage(url));
        QCOMPARE(m_window->ShownKeywords(), QStringList{QStringLiteral("same page")});
        QCOMPARE(m_window->Panel().CountLine(), QStringLiteral("1 Keywords Harvested"));
    }

    // The same HTML at another address is another page: it is listed under that address.
    void theSamePageAtAnotherAddressIsHandedOn() {
        QVERIFY(m_window->Start());
        const std::string url = m_server.Url("/same.html");
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));
        const std::string again = url + "?again";
        m_window->View().Navigate(QString::fromStdString(again));
        QVERIFY(m_window->WaitForShownPage(again));
        QCOMPARE(m_window->ShownKeywords(), QStringList{QStringLiteral("same page")});
        QCOMPARE(m_window->Panel().CountLine(), QStringLiteral("1 Keywords Harvested"));
    }

    // A page's frames are parts of it: the page keeps its own address in the address line
    // and in the harvest, and its keywords are its own.
    void framesDoNotTakeThePagesAddress() {
        QVERIFY(m_window->Start());
        const std::string url = m_server.Url("/framed.html");
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.Hits("/inner.html"), 1, 10000);
        QTest::qWait(300);
        QCOMPARE(m_window->Panel().Page().m_strPageUrl, url);
        QCOMPARE(m_window->Frame().HarvestBar().AddressCombo().Address(),
                 QString::fromStdString(url));
        QCOMPARE(m_window->ShownKeywords(), (QStringList{"main", "framed page"}));
        QCOMPARE(m_window->Panel().CountLine(), QStringLiteral("2 Keywords Harvested"));
    }

    // A link to a download leaves the page on display as it was: the address line and the
    // harvest go back to it, nothing is harvested under the download's address.
    void aDownloadLeavesThePageAsItWas() {
        QVERIFY(m_window->Start());
        const std::string url = m_server.Url("/same.html");
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));
        QSignalSpy processed(&m_window->Panel(), &CResultsDlg::PageProcessed);

        m_window->View().Navigate(QString::fromStdString(m_server.Url("/file.zip")));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.Hits("/file.zip"), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->Frame().HarvestBar().AddressCombo().Address(),
                                  QString::fromStdString(url), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->Panel().CountLine(),
                                  QStringLiteral("1 Keywords Harvested"), 10000);
        QCOMPARE(processed.count(), 0);
        QCOMPARE(m_window->Panel().Page().m_strPageUrl, url);
        QCOMPARE(m_window->View().m_strUrl, url);
    }

    // Pages are read, not run: their scripts stay off.
    void scriptsDoNotRun() {
        QVERIFY(m_window->Start());
        const std::string url = m_server.Url("/script.html");
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));
        QCOMPARE(m_window->View().Browser()->title(), QStringLiteral("original"));
        QCOMPARE(m_window->ShownKeywords(), QStringList{QStringLiteral("original")});
    }

    void imagesFollowTheSetting_data() {
        QTest::addColumn<int>("allowed");
        QTest::newRow("images off") << 0;
        QTest::newRow("images on") << 1;
    }
    void imagesFollowTheSetting() {
        QFETCH(int, allowed);
        m_window->WriteProfileInt("bIsImagesAllowed", allowed);
        QVERIFY(m_window->Start());
        const int before = m_server.Hits("/pic.png");
        const std::string url = m_server.Url("/image.html");
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));
        QTest::qWait(300);
        QCOMPARE(m_server.Hits("/pic.png") - before, allowed);
    }

  private:
    CLocalServer m_server;
    std::unique_ptr<CWindowFixture> m_window;
};

LZE_UI_TEST_MAIN(ViewPolicyTest)

#include "view_policy_test.moc"
