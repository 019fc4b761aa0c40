// The window's commands as a user reaches them: through the actions that the menus, the
// toolbar and the results panel's pop-up share, and through the dialogs they open.
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDockWidget>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QWebEngineView>
#include <QtTest>

#include "app/settings_fields.h"
#include "engine/charset.h"
#include "local_server.h"
#include "modal_answer.h"
#include "spoken_names.h"
#include "ui/about_dialog.h"
#include "ui/autosave_writer.h"
#include "ui/enter_number_dialog.h"
#include "ui/help_window.h"
#include "ui/settings_dialog.h"
#include "ui/stop_words_dialog.h"
#include "ui_test_main.h"
#include "window_fixture.h"

using namespace lze;
using namespace lze::test;

// Registers ECommand with Qt's meta-type system so that the data tables can hold it in a column
// (addColumn<ECommand>) and QFETCH can read it back out.
Q_DECLARE_METATYPE(lze::ECommand)

namespace {

// Answers the next save-file dialog with the path.
void ChooseFile(const QString& path) {
    // Call this before triggering the command that opens the dialog, so the answer is already in
    // place when the dialog appears.
    AnswerNextModal<QFileDialog>([path](QFileDialog* dialog) {
        // Typed into the file name line, as a user would, then the dialog's own OK.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Inside the lambda, a failed QVERIFY returns only from the lambda. The failure is
        // recorded for the test, but the dialog is left unanswered.
        QVERIFY(name);
        name->setText(path);
        // The slot is accept() and not done(), so QFileDialog's own accept runs and takes the
        // typed name as the chosen file.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// Reads the whole file. A file that cannot be opened gives the marker "<missing>" instead of an
// empty array, so a missing file never matches an expected empty file.
QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

// All tests share one local server, started once, but each test gets a new window fixture in
// init() that is dropped in cleanup(). Each test calls Start() itself, which leaves room to write
// profile values before the window reads them.
class WindowCommandsTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() {
        // Some tests close the main window (the language command) or stop and restart it. Without
        // this, closing the last window would quit the application in the middle of a test.
        QApplication::setQuitOnLastWindowClosed(false);
        // The meta keywords carry an apostrophe so the meta tag export can be checked for
        // escaping. The meta keywords, the h1 and the title give the four rows that
        // clipboardExports relies on.
        m_server.AddPage("/en.html",
                         "<html><head><title>Blue Widgets</title><meta name=\"keywords\" "
                         "content=\"cheap widgets, o'neil's shop\"></head><body><h1>Red "
                         "Gadgets</h1></body></html>",
                         "text/html; charset=utf-8");
        // The page is served as windows-1251 bytes with a matching header. The tests then check
        // that the harvested Cyrillic reaches the clipboard and files as Unicode.
        m_server.AddPage("/ru.html",
                         Utf8ToWindows1251("<html><head><title>Русский лес</title></head>"
                                           "<body><h2>Ёлка</h2></body></html>"),
                         "text/html; charset=windows-1251");
        // A fixed answer for /search. The autosave records below expect "PageRank:5" for every
        // page.
        m_server.AddPage("/search", "Rank_1:0:5\n", "text/plain");
        QVERIFY(m_server.Start());
    }
    void cleanupTestCase() { m_server.Stop(); }

    // Only the server's host is given to the fixture. Nothing starts until the test calls Start().
    void init() { m_window = std::make_unique<CWindowFixture>(m_server.Host()); }
    void cleanup() { m_window.reset(); }

    // Every toggle row flips its field, writes its key and harvests the page shown again.
    void toggleRowsWriteTheirKeyAndReharvest_data() {
        // Each row pairs a command with the profile key it writes. The row is named by that key,
        // so a failure names the setting.
        QTest::addColumn<ECommand>("command");
        QTest::addColumn<QString>("key");
        const std::pair<ECommand, const char*> rows[] = {
            {ECommand::CheckedByDefault, "bAreKeywordsCheckedByDefault"},
            {ECommand::EditableList, "bIsKeywordListEditable"},
            {ECommand::AllowPopups, "bIsPopupsAllowed"},
            {ECommand::ExtractFromMetaTags, "bShouldExtractKeywordsFromMetaTags"},
            {ECommand::ExtractFromHtml, "bShouldExtractKeywordsFromHTML"},
            {ECommand::GrabTitle, "bGrabTitle"},
            {ECommand::GrabH1, "bGrabH1"},
            {ECommand::GrabH2, "bGrabH2"},
            {ECommand::GrabH3, "bGrabH3"},
            {ECommand::GrabH4, "bGrabH4"},
            {ECommand::GrabH5, "bGrabH5"},
            {ECommand::GrabAlt, "bGrabAlt"},
            {ECommand::GrabTagTitle, "bGrabTagTitle"},
            {ECommand::Extract1Word, "bShouldExtract1WordKeywords"},
            {ECommand::Extract2Word, "bShouldExtract2WordKeywords"},
            {ECommand::Extract3Word, "bShouldExtract3WordKeywords"},
        };
        for (const auto& [command, key] : rows) {
            QTest::newRow(key) << command << QString::fromLatin1(key);
        }
    }
    void toggleRowsWriteTheirKeyAndReharvest() {
        QFETCH(ECommand, command);
        QFETCH(QString, key);
        QVERIFY(m_window->Start());
        const std::string url = m_server.Url("/en.html");
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));

        // The field is looked up by the same key the profile uses. Its current value, read as
        // text, decides which way the toggle should flip: "1" means it was on.
        const CSettingField* field = FindSettingField(key.toStdString());
        QVERIFY(field);
        const bool before = SettingValueText(m_window->App().Settings(), *field) == "1";
        QAction* action = m_window->Action(command);
        // The menus are opened first because menu items show their state as a menu opens, as
        // countPromptChangesTheLabel shows with the per-page label.
        m_window->OpenMenusOf(action);
        // CheckedByDefault shows unchecked whenever the list is editable. For example, if before
        // is true and bIsKeywordListEditable is true, the item is expected to be unchecked.
        QCOMPARE(action->isChecked(),
                 before && (command != ECommand::CheckedByDefault ||
                            !m_window->App().Settings().bIsKeywordListEditable));

        // The spy is created before the trigger so that a PageShown emitted during the re-harvest
        // is counted.
        QSignalSpy shown(&m_window->Panel(), &CResultsDlg::PageShown);
        action->trigger();
        // After one trigger the field holds the opposite value. Example: before "1" gives "0".
        QCOMPARE(SettingValueText(m_window->App().Settings(), *field), before ? "0" : "1");
        // The default handed to ReadInt is the old value. If the key was never written, the result
        // equals the old value and the comparison fails.
        QCOMPARE(CIniProfileStore(m_window->ProfilePath())
                     .ReadInt("Settings", key.toStdString(), before ? 1 : 0),
                 before ? 0 : 1);
        QCOMPARE(action->isChecked(), !before);
        // The page shown is harvested again after the toggle and stays listed under the same
        // address.
        QVERIFY(shown.wait(20000));
        QCOMPARE(m_window->Panel().Page().m_strPageUrl, url);
    }

    // Turn On Images takes effect at the next start: its notice shows in both directions.
    void turnOnImagesShowsTheRestartNotice() {
        QVERIFY(m_window->Start());
        // The value expected after each of two triggers. The setting goes false and then true,
        // ending where it started.
        for (const bool expected : {false, true}) {
            QString caption;
            // Each answer covers one message box, so a new one is set before every trigger.
            AnswerNextModal<QMessageBox>([&caption](QMessageBox* box) {
                caption = box->windowTitle();
                box->accept();
            });
            m_window->Action(ECommand::TurnOnImages)->trigger();
            // If no box appears, caption stays empty and this comparison fails.
            QCOMPARE(caption, QStringLiteral("Restart Lumora Zadozid Ezerivuve, please"));
            QCOMPARE(m_window->App().Settings().bIsImagesAllowed, expected);
        }
    }

    // Print draws the page shown for the printer chosen; a PDF file needs no printer.
    void printWritesThePageToAPdfFile() {
        QVERIFY(m_window->Start());
        ShowPage("/en.html");
        const QString pdf = m_window->TempPath("page.pdf");
        AnswerNextModal<QPrintDialog>([pdf](QPrintDialog* dialog) {
            // PDF output with a file name lets the print complete with no printer installed.
            dialog->printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog->printer()->setOutputFileName(pdf);
            // OK without reading the dialog's fields back over the file chosen here.
            dialog->done(QDialog::Accepted);
        });
        // printFinished carries one bool argument, and the first argument of the first emission
        // tells whether printing succeeded.
        QSignalSpy finished(m_window->View().Browser(), &QWebEngineView::printFinished);
        m_window->Action(ECommand::Print)->trigger();
        QVERIFY(finished.wait(30000));
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(FileBytes(pdf).startsWith("%PDF"));
        // Print is enabled again once the job has finished.
        QVERIFY(m_window->Action(ECommand::Print)->isEnabled());
    }

    // The document holds nothing: Save writes an empty file with the document's extension.
    void saveDocumentWritesAnEmptyFile() {
        QVERIFY(m_window->Start());
        const QString path = m_window->TempPath("notes");
        // The path is given without an extension. The save command adds ".lkh" itself, which is
        // why the check reads path + ".lkh".
        ChooseFile(path);
        m_window->Action(ECommand::SaveDocument)->trigger();
        QCOMPARE(FileBytes(path + ".lkh"), QByteArray());
    }

    // The editable list greys out "Keywords Checked By Default".
    void editableListGreysCheckedByDefault() {
        // Written before Start so that the window reads the editable list setting when it starts.
        m_window->WriteProfileInt("bIsKeywordListEditable", 1);
        QVERIFY(m_window->Start());
        QAction* checked = m_window->Action(ECommand::CheckedByDefault);
        m_window->OpenMenusOf(checked);
        QVERIFY(!checked->isEnabled());
        QVERIFY(!checked->isChecked());
    }

    // A count prompt stores the number typed and the menu shows it when it opens next.
    void countPromptChangesTheLabel() {
        QVERIFY(m_window->Start());
        QAction* perPage = m_window->Action(ECommand::MaxKeywordsPerPage);
        m_window->OpenMenusOf(perPage);
        QCOMPARE(perPage->text(),
                 QStringLiteral("Max &Number of Harvested Keywords Per Page: 500"));

        // The prompt opens holding the current value, 500, and the typed 750 is stored when OK is
        // pressed.
        AnswerNextModal<CEnterNumberDialog>([](CEnterNumberDialog* dialog) {
            QCOMPARE(dialog->Edit().text(), QStringLiteral("500"));
            dialog->Edit().setText(QStringLiteral("750"));
            dialog->accept();
        });
        perPage->trigger();
        QCOMPARE(m_window->App().Settings().iMaxNumberOfHarvestedKeywordsPerPage, 750);
        m_window->OpenMenusOf(perPage);
        QCOMPARE(perPage->text(),
                 QStringLiteral("Max &Number of Harvested Keywords Per Page: 750"));

        // Cancel changes nothing.
        AnswerNextModal<CEnterNumberDialog>([](CEnterNumberDialog* dialog) {
            dialog->Edit().setText(QStringLiteral("3"));
            dialog->reject();
        });
        m_window->Action(ECommand::MinFrequency)->trigger();
        QCOMPARE(m_window->App().Settings().iMinKeywordFrequency, 1);
    }

    // Copy and Meta Tag put the checked keywords on the clipboard as they are listed.
    void clipboardExports_data() {
        // One column holds the rows to check, and the other two hold the exact clipboard text
        // expected after Copy and after Meta Tag.
        QTest::addColumn<QList<int>>("checkedRows");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("metaTag");
        // Rows as listed: cheap widgets, o'neil's shop, red gadgets, blue widgets.
        QTest::newRow("none checked") << QList<int>{} << ""
                                      << "<meta name='keywords' content=''>";
        // Rows 0 and 2 are checked. Copy ends every keyword with CRLF, including the last, while
        // the meta tag joins with commas and no spaces.
        QTest::newRow("some, the last unchecked")
            << QList<int>{0, 2} << "cheap widgets\r\nred gadgets\r\n"
            << "<meta name='keywords' content='cheap widgets,red gadgets'>";
        // Copy keeps the apostrophes as they are, while the meta tag writes each one as &#39;
        // inside its single-quoted content.
        QTest::newRow("apostrophe escaped in the element only")
            << QList<int>{1} << "o'neil's shop\r\n"
            << "<meta name='keywords' content='o&#39;neil&#39;s shop'>";
        QTest::newRow("all checked")
            << QList<int>{0, 1, 2, 3}
            << "cheap widgets\r\no'neil's shop\r\nred gadgets\r\nblue widgets\r\n"
            << "<meta name='keywords' content='cheap widgets,o&#39;neil&#39;s shop,red "
               "gadgets,blue widgets'>";
    }
    void clipboardExports() {
        QFETCH(QList<int>, checkedRows);
        QFETCH(QString, copy);
        QFETCH(QString, metaTag);
        QVERIFY(m_window->Start());
        ShowPage("/en.html");
        // Sets every row, so the result does not depend on whether keywords start out checked.
        SetChecks(checkedRows);

        // Each export replaces the clipboard, so each is read back right after its own trigger.
        m_window->Action(ECommand::ResultCopy)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), copy);
        m_window->Action(ECommand::KeywordsMetaTag)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), metaTag);
    }

    void cyrillicReachesTheClipboardAsUnicode() {
        QVERIFY(m_window->Start());
        ShowPage("/ru.html");
        // 'Ёлка' from the h2 and 'Русский лес' from the title come out lower-cased as Unicode,
        // each followed by CRLF.
        m_window->Action(ECommand::KeywordsCopy)->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ёлка\r\nрусский лес\r\n"));
    }

    // Save writes the Copy text as UTF-8; a path that cannot be written is reported.
    void saveWritesTheCheckedKeywords() {
        QVERIFY(m_window->Start());
        ShowPage("/ru.html");
        const QString path = m_window->TempPath("saved.txt");
        ChooseFile(path);
        m_window->Action(ECommand::ResultSave)->trigger();
        // The expected bytes are the source literal's UTF-8, not the windows-1251 bytes the page
        // was served in.
        QCOMPARE(FileBytes(path), QByteArray("ёлка\r\nрусский лес\r\n"));

        // A folder that takes no new files, even for root.
        const QString unwritable = QStringLiteral("/proc/keywords.txt");
        // Both modal answers are set before the trigger: first the file dialog picks the path,
        // then the error box is answered.
        ChooseFile(unwritable);
        QString caption;
        QString message;
        // The returned value is dereferenced after the command to confirm that the message box
        // appeared at all.
        const auto reported = AnswerNextModal<QMessageBox>([&](QMessageBox* box) {
            caption = box->windowTitle();
            message = box->text();
            box->accept();
        });
        // The same save is reached through the Keywords command here and through the Result
        // command above.
        m_window->Action(ECommand::KeywordsSave)->trigger();
        QVERIFY(*reported);
        QCOMPARE(caption, QStringLiteral("Can't Save Keywords"));
        // The message names the path it could not write.
        QVERIFY2(message.contains(unwritable), qPrintable(message));
    }

    // Check All checks every listed keyword.
    void checkAllChecksEveryItem() {
        // With keywords unchecked by default, Copy starts out empty, which proves that CheckAll is
        // what checks them.
        m_window->WriteProfileInt("bAreKeywordsCheckedByDefault", 0);
        QVERIFY(m_window->Start());
        ShowPage("/en.html");
        QCOMPARE(m_window->Panel().CopyText(), QString());
        m_window->Action(ECommand::CheckAll)->trigger();
        // Every row of the model is checked, whatever the number of rows.
        for (int row = 0; row < m_window->Panel().Keywords().rowCount(); ++row) {
            QVERIFY(m_window->Panel().Keywords().IsChecked(row));
        }
    }

    // Autosave appends one record per page shown, with the URL header; Stop ends it.
    void autosaveAppendsEveryBrowsedPage() {
        QVERIFY(m_window->Start());
        const QString path = m_window->TempPath("autosave.txt");
        // The file is chosen before Start Autosave is triggered, because the command asks for it
        // through a file dialog.
        ChooseFile(path);
        m_window->Action(ECommand::StartAutosave)->trigger();
        QVERIFY(m_window->Frame().Autosave().IsRunning());
        QAction* start = m_window->Action(ECommand::StartAutosave);
        m_window->OpenMenusOf(start);
        // While autosave runs, its menu item names the file and is disabled.
        QCOMPARE(start->text(), QStringLiteral("Saving to ") + path);
        QVERIFY(!start->isEnabled());

        ShowPage("/en.html");
        ShowPage("/ru.html");
        // Waits for the pending records so that both pages are in the file before Stop.
        m_window->Frame().Autosave().WaitForWrites();
        m_window->Action(ECommand::StopAutosave)->trigger();
        QVERIFY(!m_window->Frame().Autosave().IsRunning());
        ShowPage("/en.html");  // not saved any more
        m_window->Frame().Autosave().WaitForWrites();

        const std::string en = m_server.Url("/en.html");
        const std::string ru = m_server.Url("/ru.html");
        // Each record is a blank CRLF line, the "[ url PageRank:5 ]" header, another blank line,
        // then the keywords with CRLF. The third page shown after Stop is absent.
        const QByteArray expected =
            QByteArray::fromStdString("\r\n[ " + en + " PageRank:5 ]\r\n\r\n") +
            "cheap widgets\r\no'neil's shop\r\nred gadgets\r\nblue widgets\r\n" +
            QByteArray::fromStdString("\r\n[ " + ru + " PageRank:5 ]\r\n\r\n") +
            "ёлка\r\nрусский лес\r\n";
        QCOMPARE(FileBytes(path), expected);
        // The chosen file name is kept in the profile.
        QCOMPARE(CIniProfileStore(m_window->ProfilePath())
                     .ReadString("Settings", "sAutoSaveFileName", ""),
                 path.toStdString());
    }

    // A file that cannot be written is reported once in the status bar and autosave stops.
    void autosaveFailureIsReportedOnceAndStops() {
        QVERIFY(m_window->Start());
        // The parent folder does not exist, so the first write fails.
        const QString path = m_window->TempPath("missing-folder/autosave.txt");
        ChooseFile(path);
        m_window->Action(ECommand::StartAutosave)->trigger();
        ShowPage("/en.html");
        // Autosave ends on its own after the failed write. QTRY polls because the write and the
        // failure come later than the page being shown.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->Frame().Autosave().IsRunning(), 10000);
        const QString message = m_window->Frame().statusBar()->currentMessage();
        QVERIFY2(message.contains(path), qPrintable(message));
        // The default of -1 makes a missing key fail the check; bAutosave must be written as 0.
        QCOMPARE(CIniProfileStore(m_window->ProfilePath()).ReadInt("Settings", "bAutosave", -1), 0);
    }

    // Edit Stop Words: the file's list in the editor, the edited list back into the file.
    void editStopWordsRoundTripsCyrillic() {
        // Stop words act where the page text is harvested.
        m_window->WriteProfileInt("bShouldExtractKeywordsFromHTML", 1);
        QVERIFY(m_window->Start());
        ShowPage("/ru.html");
        // The phrase must be harvested before it becomes a stop word, so that its later absence
        // shows the edit took effect.
        QVERIFY(m_window->ShownKeywords().contains(QStringLiteral("русский лес")));
        AnswerNextModal<CStopWordsDialog>([](CStopWordsDialog* dialog) {
            auto* edit = dialog->findChild<QPlainTextEdit*>("listEdit");
            QVERIFY(edit);
            QVERIFY(edit->toPlainText().contains(QStringLiteral("the")));
            // The mixed-case entry is stored lower-cased with CRLF line ends, as the file check
            // below shows.
            edit->setPlainText(QStringLiteral("Русский лес\nthe\n"));
            dialog->accept();
        });
        QSignalSpy shown(&m_window->Panel(), &CResultsDlg::PageShown);
        m_window->Action(ECommand::EditStopWords)->trigger();
        QCOMPARE(FileBytes(m_window->DataPath("stopwords.txt")),
                 QByteArray("русский лес\r\nthe\r\n"));
        // Saving the list harvests the page again, and only 'ёлка' is left.
        QVERIFY(shown.wait(20000));
        QTRY_COMPARE_WITH_TIMEOUT(m_window->ShownKeywords(), QStringList{QStringLiteral("ёлка")},
                                  10000);

        // Opened again, the editor shows the stored list: lower-cased, with "\n" line ends.
        // Rejecting leaves the file as it is.
        AnswerNextModal<CStopWordsDialog>([](CStopWordsDialog* dialog) {
            QCOMPARE(dialog->findChild<QPlainTextEdit*>("listEdit")->toPlainText(),
                     QStringLiteral("русский лес\nthe\n"));
            dialog->reject();
        });
        m_window->Action(ECommand::EditStopWords)->trigger();
    }

    // The language command stores the other language after its notice and closes the window;
    // the language in use does nothing.
    void languageCommandStoresTheValue() {
        QVERIFY(m_window->Start());
        bool noticed = false;
        AnswerNextModal<QMessageBox>(
            [&noticed](QMessageBox* box) {
                noticed = true;
                box->accept();
            },
            300);
        // English is the language in use, so no notice is expected and noticed stays false.
        m_window->Action(ECommand::English)->trigger();
        QTest::qWait(500);
        QVERIFY(!noticed);

        QString caption;
        AnswerNextModal<QMessageBox>([&caption](QMessageBox* box) {
            caption = box->windowTitle();
            box->accept();
        });
        m_window->Action(ECommand::Russian)->trigger();
        QCOMPARE(caption, QStringLiteral("Information"));
        // The stored value 1 is the same number the Russian rows write into m_iLanguage in the
        // other tests.
        QCOMPARE(CIniProfileStore(m_window->ProfilePath())
                     .ReadInt("CLumoraZadozidEzerivuveApp", "m_iLanguage", -1),
                 1);
        // The window closes after the notice is answered, so this is polled.
        QTRY_VERIFY(!m_window->Frame().isVisible());
    }

    // Every control of the window and of the dialogs its commands open has a spoken name.
    void everyControlHasASpokenName_data() {
        QTest::addColumn<int>("command");
        // The -1 row checks the main frame itself instead of a dialog.
        QTest::newRow("main window") << -1;
        QTest::newRow("From Web Pages") << static_cast<int>(ECommand::FromWebPages);
        QTest::newRow("Edit Stop Words") << static_cast<int>(ECommand::EditStopWords);
        QTest::newRow("count prompt") << static_cast<int>(ECommand::MaxKeywordsPerPage);
        QTest::newRow("About") << static_cast<int>(ECommand::About);
    }
    void everyControlHasASpokenName() {
        QFETCH(int, command);
        QVERIFY(m_window->Start());
        ShowPage("/en.html");
        if (command < 0) {
            const QStringList unnamed = UnnamedControls(&m_window->Frame());
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
            return;
        }
        // The placeholder stays in the list if no dialog opens, so that case fails with "<no
        // dialog>".
        QStringList unnamed{"<no dialog>"};
        // Any dialog the command opens is answered here: its controls are collected, then it is
        // rejected.
        AnswerNextModal<QDialog>([&unnamed](QDialog* dialog) {
            unnamed = UnnamedControls(dialog);
            dialog->reject();
        });
        m_window->Action(static_cast<ECommand>(command))->trigger();
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(", ")));
    }

    // Help Contents opens the help in a window of its own, in the interface language: the
    // page on display and the checks made in its list stay as they are.
    void helpOpensBesideThePage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("heading");
        QTest::newRow("English") << 0 << "Lumora Zadozid Ezerivuve Help";
        QTest::newRow("Russian") << 1 << "Справка Lumora Zadozid Ezerivuve";
    }
    void helpOpensBesideThePage() {
        QFETCH(int, language);
        QFETCH(QString, heading);
        // The interface language is written under the application's section before Start reads it.
        m_window->WriteProfileInt("m_iLanguage", language, "CLumoraZadozidEzerivuveApp");
        QVERIFY(m_window->Start());
        ShowPage("/en.html");
        // Only row 1 is checked, so the checks after opening help must read false, true, false,
        // false.
        SetChecks({1});
        // Counts navigations of the main view. Help must not load anything there.
        QSignalSpy navigations(&m_window->View(), &CLumoraZadozidEzerivuveView::BeforeNavigate);

        m_window->Action(ECommand::HelpContents)->trigger();
        CHelpWindow* help = m_window->Frame().HelpWindow();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        // The help window is not modal, so the trigger returns while it is still shown.
        QVERIFY(!help->isModal());
        QCOMPARE(UnnamedControls(help), QStringList());
        QVERIFY2(help->Browser().toPlainText().startsWith(heading),
                 qPrintable(help->Browser().toPlainText().left(80)));
        QTest::qWait(300);
        QCOMPARE(navigations.count(), 0);
        QCOMPARE(m_window->Panel().Keywords().Checks(),
                 (std::vector<bool>{false, true, false, false}));

        // Asked again, the same window comes back.
        help->close();
        m_window->Action(ECommand::HelpContents)->trigger();
        // Closing only hides the help window. The frame hands back the same object and shows it
        // again.
        QCOMPARE(m_window->Frame().HelpWindow(), help);
        QVERIFY(help->isVisible());
    }

    // The about box's README link opens the README in that window too, without the
    // pictures that stay beside it.
    void readmeFromTheAboutBoxOpensBesideThePage() {
        QVERIFY(m_window->Start());
        ShowPage("/en.html");
        QSignalSpy navigations(&m_window->View(), &CLumoraZadozidEzerivuveView::BeforeNavigate);
        AnswerNextModal<CAboutDialog>([](CAboutDialog* about) {
            auto* text = about->findChild<QTextBrowser*>(QStringLiteral("aboutText"));
            QVERIFY(text);
            // Emitted as the about box's text would emit it on a click on the README link.
            emit text->anchorClicked(QUrl(QString::fromLatin1(CAboutDialog::kReadme)));
        });
        m_window->Action(ECommand::About)->trigger();
        CHelpWindow* help = m_window->Frame().HelpWindow();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(help->Browser().toPlainText().startsWith("Lumora Zadozid Ezerivuve"));
        QVERIFY(help->Browser().toPlainText().contains("Using the window"));
        // The README's pictures are left out of the help document's HTML.
        QVERIFY(!help->Browser().document()->toHtml().contains("<img"));
        QCOMPARE(navigations.count(), 0);
    }

    // F9 opens the settings dialog.
    void settingsCommandOpensTheDialog() {
        QVERIFY(m_window->Start());
        QAction* settings = m_window->Action(ECommand::Settings);
        QCOMPARE(settings->shortcut(), QKeySequence(Qt::Key_F9));
        // The returned value confirms after the trigger that the settings dialog was opened.
        const auto opened =
            AnswerNextModal<CSettingsDialog>([](CSettingsDialog* dialog) { dialog->reject(); });
        settings->trigger();
        QVERIFY(*opened);
    }

    // The frame's keys reach their commands wherever the focus is in the window.
    void keysReachTheirCommands_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<ECommand>("command");
        QTest::newRow("Esc stops") << int(Qt::Key_Escape) << ECommand::Stop;
        QTest::newRow("F5 refreshes") << int(Qt::Key_F5) << ECommand::Refresh;
        QTest::newRow("F9 opens the settings") << int(Qt::Key_F9) << ECommand::Settings;
        QTest::newRow("F6 moves to the next pane") << int(Qt::Key_F6) << ECommand::NextPane;
    }
    void keysReachTheirCommands() {
        QFETCH(int, key);
        QFETCH(ECommand, command);
        QVERIFY(m_window->Start());
        CMainFrame& frame = m_window->Frame();
        // Window shortcuts fire only for the active window, so the test waits for activation
        // before pressing the key.
        frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QSignalSpy triggered(m_window->Action(command), &QAction::triggered);
        if (command == ECommand::Settings) {
            // F9 opens a modal settings dialog, which is rejected so that keyClick returns.
            AnswerNextModal<CSettingsDialog>([](CSettingsDialog* dialog) { dialog->reject(); });
        }
        QTest::keyClick(&frame, Qt::Key(key));
        QCOMPARE(triggered.count(), 1);
    }

    // A closed results panel comes back through View > Results View; the panel's and the
    // bars' places survive a restart.
    void panelAndBarsSurviveARestart() {
        QVERIFY(m_window->Start());
        QDockWidget& panel = m_window->Frame().ResultsBar();
        panel.close();
        QAction* resultsView = m_window->Action(ECommand::ResultsView);
        m_window->OpenMenusOf(resultsView);
        // The closed panel shows as unchecked in the View menu.
        QVERIFY(!resultsView->isChecked());
        resultsView->trigger();
        QVERIFY(!m_window->Frame().ResultsBar().isHidden());

        m_window->Action(ECommand::ViewToolbar)->trigger();
        QVERIFY(m_window->Frame().ToolBar().isHidden());
        // The width is set through the frame's dock layout. QTRY waits until the panel actually
        // has the 333 pixels.
        m_window->Frame().resizeDocks({&panel}, {333}, Qt::Horizontal);
        QTRY_COMPARE(panel.width(), 333);
        // Stops the window, so the next Start rebuilds it and must read the toolbar, panel and
        // width back.
        m_window->Stop();

        QVERIFY(m_window->Start());
        QVERIFY(m_window->Frame().ToolBar().isHidden());
        QVERIFY(!m_window->Frame().ResultsBar().isHidden());
        QTRY_COMPARE(m_window->Frame().ResultsBar().width(), 333);
        m_window->OpenMenusOf(m_window->Action(ECommand::ViewToolbar));
        QVERIFY(!m_window->Action(ECommand::ViewToolbar)->isChecked());
    }

    // Menus carry mnemonics in both languages; toolbar buttons have spoken names.
    void menusAndToolbarAreNamed_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QStringList>("menus");
        // Each top-level menu title carries an & mnemonic, in both languages.
        QTest::newRow("English") << 0
                                 << QStringList{"&File",   "&View",     "&Harvest", "&Keywords",
                                                "&Result", "&Settings", "&Help"};
        QTest::newRow("Russian") << 1 << QStringList{"&Файл",           "&Вид",       "&Сбор",
                                                     "&Ключевые слова", "&Результат", "&Настройки",
                                                     "&Помощь"};
    }
    void menusAndToolbarAreNamed() {
        QFETCH(int, language);
        QFETCH(QStringList, menus);
        m_window->WriteProfileInt("m_iLanguage", language, "CLumoraZadozidEzerivuveApp");
        QVERIFY(m_window->Start());
        QStringList shown;
        for (QAction* menu : m_window->Frame().menuBar()->actions()) {
            shown << menu->text();
        }
        QCOMPARE(shown, menus);
        const QList<QAction*> buttons = m_window->Frame().ToolBar().actions();
        // The 15 actions include separators. Separators have no button to name, so they are
        // skipped.
        QCOMPARE(buttons.size(), 15);
        for (QAction* action : buttons) {
            if (action->isSeparator()) {
                continue;
            }
            QWidget* button = m_window->Frame().ToolBar().widgetForAction(action);
            QVERIFY(button);
            QVERIFY(!button->accessibleName().isEmpty());
            // The action's text names the failing button in the message.
            QVERIFY2(!action->icon().isNull(), qPrintable(action->text()));
        }
    }

  private:
    // Navigates the main view and waits until the page is shown. A failed QVERIFY here returns
    // only from this helper, but the failure is still recorded for the test.
    void ShowPage(const char* path) {
        const std::string url = m_server.Url(path);
        m_window->View().Navigate(QString::fromStdString(url));
        QVERIFY(m_window->WaitForShownPage(url));
    }

    void SetChecks(const QList<int>& rows) {
        // Keywords() hands out a const model. setData with CheckStateRole is how a view sets a
        // row's check box.
        auto& model = const_cast<CKeywordListModel&>(m_window->Panel().Keywords());
        for (int row = 0; row < model.rowCount(); ++row) {
            // Listed rows become checked and all others unchecked. For example, {0, 2} over four
            // rows gives checked, unchecked, checked, unchecked.
            model.setData(model.index(row), rows.contains(row) ? Qt::Checked : Qt::Unchecked,
                          Qt::CheckStateRole);
        }
    }

    // Started once in initTestCase for all tests and stopped in cleanupTestCase.
    CLocalServer m_server;
    std::unique_ptr<CWindowFixture> m_window;
};

// Runs the tests with HOME and the XDG folders pointed at a temporary directory, and with shared
// GL contexts set up before QApplication.
LZE_UI_TEST_MAIN(WindowCommandsTest)

#include "window_commands_test.moc"
