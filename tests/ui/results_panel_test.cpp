// The results panel without a browser: pages go in as the view hands them, the count line
// and the check list come out.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "app/memory_profile_store.h"
#include "engine/charset.h"
#include "ui/app.h"
#include "ui/keyword_list_model.h"
#include "ui/results_dlg.h"
#include "ui_test_main.h"

using namespace lze;

namespace {

CPageDelivery ShownPage(const std::string& url, const std::string& utf8Html) {
    return CPageDelivery{url, Utf8ToWindows1251(utf8Html), true, true};
}

QStringList Texts(const CKeywordListModel& model) {
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row) {
        texts << model.Text(row);
    }
    return texts;
}

int CheckedCount(const CKeywordListModel& model) {
    int checked = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
        checked += model.IsChecked(row) ? 1 : 0;
    }
    return checked;
}

}  // namespace

class ResultsPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        m_app = std::make_unique<CLumoraZadozidEzerivuveApp>(
            std::make_unique<CMemoryProfileStore>(), m_data.filePath("data").toStdString());
        m_panel = std::make_unique<CResultsDlg>(*m_app);
    }
    void cleanup() {
        m_panel.reset();
        m_app.reset();
    }

    void startsEmptyWithZeroCount() {
        QCOMPARE(m_panel->CountLine(), QStringLiteral("0 Keywords Harvested"));
        QCOMPARE(m_panel->Keywords().rowCount(), 0);
    }

    // The view hands the document already in Windows-1251: a page that still declares
    // UTF-8 must not be decoded a second time, or its Cyrillic turns to spaces.
    void cyrillicShownAsUnicode_data() {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("declares utf-8")
            << QStringLiteral(
                   "<html><head><meta charset=\"utf-8\"><title>Зимний сад</title>"
                   "</head><body><h1>Мёд и чай</h1></body></html>")
            << QStringList{QStringLiteral("мёд и чай"), QStringLiteral("зимний сад")};
        QTest::newRow("declares windows-1251")
            << QStringLiteral(
                   "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html;"
                   " charset=windows-1251\"><title>Русский ЛЕС</title></head>"
                   "<body><h2>Ёлка</h2></body></html>")
            << QStringList{QStringLiteral("ёлка"), QStringLiteral("русский лес")};
    }
    void cyrillicShownAsUnicode() {
        QFETCH(QString, html);
        QFETCH(QStringList, expected);
        m_panel->OnPageLoaded(ShownPage("http://127.0.0.1/a.html", html.toStdString()));
        QTRY_COMPARE_WITH_TIMEOUT(Texts(m_panel->Keywords()), expected, 10000);
        QCOMPARE(m_panel->CountLine(),
                 QString::number(expected.size()) + QStringLiteral(" Keywords Harvested"));
    }

    // Thousands of keywords: plain digits, no separators, every row there.
    void largeListCountsWithoutSeparators() {
        std::string keywords;
        for (int i = 0; i < 3000; ++i) {
            keywords += (i ? "," : "") + std::string("word") + std::to_string(i);
        }
        m_panel->OnPageLoaded(ShownPage(
            "http://127.0.0.1/big.html",
            "<html><head><meta name=\"keywords\" content=\"" + keywords + "\"></head></html>"));
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->CountLine(), QStringLiteral("3000 Keywords Harvested"),
                                  10000);
        QCOMPARE(m_panel->Keywords().rowCount(), 3000);
        QCOMPARE(m_panel->Keywords().Text(2999), QStringLiteral("word2999"));
    }

    void checkMarksFollowTheDefaultSetting_data() {
        QTest::addColumn<bool>("checkedByDefault");
        QTest::newRow("checked by default") << true;
        QTest::newRow("unchecked by default") << false;
    }
    void checkMarksFollowTheDefaultSetting() {
        QFETCH(bool, checkedByDefault);
        m_app->Set(&CSettingsRecord::bAreKeywordsCheckedByDefault, checkedByDefault);
        m_panel->OnPageLoaded(
            ShownPage("http://127.0.0.1/a.html", "<title>one</title><h1>two</h1><h2>three</h2>"));
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->Keywords().rowCount(), 3, 10000);
        QCOMPARE(CheckedCount(m_panel->Keywords()), checkedByDefault ? 3 : 0);

        m_panel->CheckAll();
        QCOMPARE(CheckedCount(m_panel->Keywords()), 3);
    }

    // A second page replaces the first one's rows; a mark the user changed does not carry over.
    void nextPageReplacesRowsAndMarks() {
        m_panel->OnPageLoaded(ShownPage("http://127.0.0.1/a.html", "<h1>alpha</h1><h2>beta</h2>"));
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->Keywords().rowCount(), 2, 10000);
        auto& model = const_cast<CKeywordListModel&>(m_panel->Keywords());
        QVERIFY(model.setData(model.index(0), Qt::Unchecked, Qt::CheckStateRole));
        QVERIFY(!model.IsChecked(0));

        m_panel->OnPageLoaded(ShownPage("http://127.0.0.1/b.html", "<h1>alpha</h1><h3>gamma</h3>"));
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->Page().m_strPageUrl,
                                  std::string("http://127.0.0.1/b.html"), 10000);
        QCOMPARE(Texts(model), (QStringList{QStringLiteral("alpha"), QStringLiteral("gamma")}));
        QCOMPARE(CheckedCount(model), 2);
    }

    // "Loading" stays from the start of a navigation until a page handed in after it is
    // shown; a page that was already on its way still fills the list.
    void loadingOutlastsAnEarlierPage() {
        QSignalSpy processed(m_panel.get(), &CResultsDlg::PageProcessed);
        m_panel->OnPageLoaded(ShownPage("http://127.0.0.1/a.html", "<h1>early</h1>"));
        m_panel->ShowLoading();
        QTRY_COMPARE_WITH_TIMEOUT(processed.count(), 1, 10000);
        QCOMPARE(m_panel->CountLine(), QStringLiteral("Loading"));
        QCOMPARE(Texts(m_panel->Keywords()), QStringList{QStringLiteral("early")});

        m_panel->OnPageLoaded(ShownPage("http://127.0.0.1/b.html", "<h1>late</h1><h2>page</h2>"));
        QTRY_COMPARE_WITH_TIMEOUT(m_panel->CountLine(), QStringLiteral("2 Keywords Harvested"),
                                  10000);
    }

    // Pages come back in the order they were handed in, each replacing the page state.
    void pagesAreProcessedInOrder() {
        QSignalSpy processed(m_panel.get(), &CResultsDlg::PageProcessed);
        for (int i = 0; i < 20; ++i) {
            m_panel->OnPageLoaded(ShownPage("http://127.0.0.1/" + std::to_string(i),
                                            "<h1>page" + std::to_string(i) + "</h1>"));
        }
        QTRY_COMPARE_WITH_TIMEOUT(processed.count(), 20, 10000);
        QCOMPARE(m_panel->Page().m_strPageUrl, std::string("http://127.0.0.1/19"));
        QCOMPARE(Texts(m_panel->Keywords()), QStringList{QStringLiteral("page19")});
        QVERIFY(!m_panel->IsHarvesting());
    }

    // The panel can go while a page is still on the worker.
    void destroyedWhileHarvesting() {
        std::string big = "<html><body>";
        for (int i = 0; i < 20000; ++i) {
            big += "<h1>heading number " + std::to_string(i) + "</h1>";
        }
        m_panel->OnPageLoaded(ShownPage("http://127.0.0.1/big.html", big));
        m_panel.reset();
        QCoreApplication::processEvents();
    }

  private:
    QTemporaryDir m_data;
    std::unique_ptr<CLumoraZadozidEzerivuveApp> m_app;
    std::unique_ptr<CResultsDlg> m_panel;
};

LZE_UI_TEST_MAIN(ResultsPanelTest)

#include "results_panel_test.moc"
