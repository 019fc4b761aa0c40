// The settings dialog against a profile file and data folder of its own: what it shows, what
// OK writes, that Cancel and refused entries write nothing, and the word-list editor it opens.
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>
#include <map>
#include <memory>

#include "app/ini_profile_store.h"
#include "app/settings_fields.h"
#include "ui/app.h"
#include "ui/file_filter.h"
#include "ui/setting_page_general.h"
#include "ui/setting_page_harvester.h"
#include "ui/settings_dialog.h"
#include "ui/stop_words_dialog.h"
#include "ui_test_main.h"
#include "window_fixture.h"

using namespace lze;

namespace {

using R = CSettingsRecord;

// Ties a check box's object name to the record field it shows and to the value Set Default gives
// it, so tests can check box and record together without the dialog's own tables.
struct CSwitchRow {
    const char* objectName;
    // A pointer to a bool member of CSettingsRecord, read as `record.*field`; rows written as
    // `&R::x` and as `BoolField{&R::x}` give the same value.
    BoolField field;
    bool setDefault;  // what Set Default puts in
};

// Which record field each check box shows, written out independently of the dialog's tables.
const CSwitchRow kSwitchRows[] = {
    {"keywordsCheckedCheck", &R::bAreKeywordsCheckedByDefault, true},
    {"popupsCheck", &R::bIsPopupsAllowed, false},
    {"imagesCheck", &R::bIsImagesAllowed, true},
    {"recordUrlsCheck", &R::bSaveURLToAutoSaveFile, true},
    {"autosaveCheck", &R::bAutosave, false},
    {"metaTagsCheck", BoolField{&R::bShouldExtractKeywordsFromMetaTags}, true},
    {"htmlCheck", BoolField{&R::bShouldExtractKeywordsFromHTML}, true},
    {"oneWordCheck", BoolField{&R::bShouldExtract1WordKeywords}, true},
    {"twoWordCheck", BoolField{&R::bShouldExtract2WordKeywords}, true},
    {"threeWordCheck", BoolField{&R::bShouldExtract3WordKeywords}, true},
    {"titleCheck", BoolField{&R::bGrabTitle}, true},
    {"h1Check", BoolField{&R::bGrabH1}, true},
    {"h2Check", BoolField{&R::bGrabH2}, true},
    {"h3Check", BoolField{&R::bGrabH3}, true},
    {"h4Check", BoolField{&R::bGrabH4}, true},
    {"h5Check", BoolField{&R::bGrabH5}, true},
    {"altCheck", BoolField{&R::bGrabAlt}, true},
    {"tagTitleCheck", BoolField{&R::bGrabTagTitle}, true},
};

// Ties a spin box's object name to the int member of CSettingsRecord it edits.
struct CNumberRow {
    const char* objectName;
    IntField field;
};

// The order counts: EditEverything gives these boxes 11, 12, 13, 14 and 15 in this order, and
// okWritesEveryKeyAndBothListsAndRefreshesOnce expects per page 11 through phrase length 15, so
// moving a row breaks that test.
const CNumberRow kNumberRows[] = {
    {"perPageSpin", IntField{&R::iMaxNumberOfHarvestedKeywordsPerPage}},
    {"perSiteSpin", &R::iMaxNumberOfProcessedUrlsPerSite},
    {"frequencySpin", IntField{&R::iMinKeywordFrequency}},
    {"wordLengthSpin", IntField{&R::iMaxWordLength}},
    {"phraseLengthSpin", IntField{&R::iMaxPhraseLength}},
};

// Walks the table for a data row's spin box name; qFatal ends the process, so a data row naming a
// box missing from the table stops the whole run instead of yielding a wrong row.
const CNumberRow& NumberRow(const QString& objectName) {
    for (const CNumberRow& row : kNumberRows) {
        if (objectName == QLatin1String(row.objectName)) {
            return row;
        }
    }
    qFatal("no number row %s", qPrintable(objectName));
}

// Finds a descendant of `root` that has this object name and is of type Widget; a renamed control
// or one of another type gives null from findChild, and qFatal then stops the run loudly.
template <typename Widget>
Widget& Control(const QWidget& root, const QString& objectName) {
    auto* widget = root.findChild<Widget*>(objectName);
    if (widget == nullptr) {
        qFatal("no control %s", qPrintable(objectName));
    }
    return *widget;
}

// Overload for the string literals the tests pass; object names are ASCII, so Latin-1 conversion
// keeps them as they are.
template <typename Widget>
Widget& Control(const QWidget& root, const char* objectName) {
    return Control<Widget>(root, QString::fromLatin1(objectName));
}

// Copies the literal's bytes up to the terminating NUL, so expected file contents such as
// "мёд\r\nчай\r\n" match the files only as far as the compiler stores literals as UTF-8.
QByteArray Utf8(const char* text) {
    return QByteArray(text);
}

}  // namespace

// Each test gets a fresh app over an INI profile and a data folder inside one temporary directory;
// results are read back through the hooks the dialog is given (refresh count, reported languages,
// messages) and by rereading the files from disk.
class SettingsDialogTest : public QObject {
    Q_OBJECT

  private:
    // m_dir lives as long as the test object, which QtTest keeps for every test function, so
    // cleanup must delete this file and the data folder for each test to start from scratch.
    QString ProfilePath() const { return m_dir.filePath(QStringLiteral("profile.ini")); }
    // The same data folder init hands to the app, so these paths are the word lists the app
    // writes.
    QString DataPath(const char* file) const {
        return m_dir.filePath(QStringLiteral("data/")) + QLatin1String(file);
    }

    // Returns nullopt when the file cannot be opened, which keeps "missing" apart from "present
    // and empty"; emptyStopWordTextWritesAnEmptyFile relies on that difference.
    static std::optional<QByteArray> Bytes(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return file.readAll();
    }
    // The defaulted == compares all three optionals, so equal snapshots mean no file was created,
    // removed or changed.
    struct CSnapshot {
        std::optional<QByteArray> profile, stopWords, filters;
        bool operator==(const CSnapshot&) const = default;
    };
    // Taken before and after a dialog's life; Cancel and refused OKs must leave all three byte for
    // byte as they were.
    CSnapshot Snapshot() const {
        return {Bytes(ProfilePath()), Bytes(DataPath("stopwords.txt")),
                Bytes(DataPath("filters.txt"))};
    }

    // The profile as the next start reads it.
    std::string Stored(std::string_view key) const {
        // The key must be in the setting table; its section and INI key come from there, and a new
        // store reads the file as it is on disk rather than the app's record, giving "<missing>"
        // for a key never written.
        const CSettingField* field = FindSettingField(key);
        return CIniProfileStore(ProfilePath().toStdString())
            .ReadString(field->section, field->key, "<missing>");
    }

    // Hooks: the first counts refreshes, the second records each language the dialog reports; both
    // start empty in init.
    std::unique_ptr<CSettingsDialog> Open() {
        auto dialog = std::make_unique<CSettingsDialog>(
            *m_app, CSettingsDialogHooks{[this] { ++m_nRefreshes; },
                                         [this](int language) { m_languages << language; }});
        // Messages are gathered as "caption: text", e.g. "Error: Please select a file for
        // autosave", so tests can compare them in full.
        dialog->m_showMessage = [this](const QString& text, const QString& caption) {
            m_messages << caption + QStringLiteral(": ") + text;
        };
        // The editors answer with the texts the test chose, and remember what they were given.
        dialog->HarvesterPage().m_editWordList = [this](bool stopWords, const QString& text) {
            (stopWords ? m_strStopWordsShown : m_strFiltersShown) = text;
            // Hands back the optional the test set; init resets both, so a test that sets none
            // returns an empty optional while the shown text is still recorded.
            return stopWords ? m_editedStopWords : m_editedFilters;
        };
        // The dialog is owned by the caller; tests that put it in an inner scope destroy it before
        // reading files.
        return dialog;
    }

    // click() runs the button's handlers at once, so a check box flips and OK or Cancel finish
    // before the next line runs.
    static void Click(const QWidget& dialog, const char* button) {
        Control<QAbstractButton>(dialog, button).click();
    }

    // A change to every control of every tab, word lists included.
    void EditEverything(const QWidget& dialog) {
        // Each switch is clicked once and so flips from its stored value; the OK test expects
        // every bool key stored as the opposite of what it was before.
        for (const CSwitchRow& row : kSwitchRows) {
            Click(dialog, row.objectName);
        }
        // Gives the spins 11 to 15 in table order, values inside every box's range so none is
        // clamped.
        int value = 11;
        for (const CNumberRow& row : kNumberRows) {
            Control<QSpinBox>(dialog, row.objectName).setValue(value++);
        }
        Control<QLineEdit>(dialog, "autosaveFileEdit").setText(DataPath("harvest.txt"));
        // Typed in mixed case to check the lower-casing: it is expected back as
        // "google.test:8080".
        Control<QLineEdit>(dialog, "googleHostEdit").setText(QStringLiteral("GOOGLE.test:8080"));
        Control<QLineEdit>(dialog, "yahooHostEdit").setText(QStringLiteral("yahoo.test"));
        Control<QLineEdit>(dialog, "msnHostEdit").setText(QStringLiteral("msn.test"));
        Control<QLineEdit>(dialog, "ramblerHostEdit").setText(QStringLiteral("rambler.test"));
        Control<QLineEdit>(dialog, "yandexHostEdit").setText(QStringLiteral("yandex.test"));
        // The rank host keeps its port when stored, as hostsAreStoredAsHostNames also checks.
        Control<QLineEdit>(dialog, "pageRankHostEdit").setText(QStringLiteral("127.0.0.1:9"));
        // These two switches and the run limit are not in kSwitchRows or kNumberRows, so they are
        // changed here by hand.
        Click(dialog, "skipDeadHostsCheck");
        Click(dialog, "obeyRobotsCheck");
        Control<QSpinBox>(dialog, "maxPagesPerRunSpin").setValue(16);
        // Set before the buttons are clicked, since the editor hook returns these texts; "Alpha"
        // is expected back as "alpha" in the stop-word file, the filters as typed.
        m_editedStopWords = QStringLiteral("Alpha\r\nbeta\r\n");
        m_editedFilters = QStringLiteral("+++\r\nzz\r\n");
        Click(dialog, "editStopWordsButton");
        Click(dialog, "filterButton");
    }

  private slots:
    // A temporary directory that failed to create would send every file path astray, so the test
    // stops here first.
    void init() {
        QVERIFY(m_dir.isValid());
        // The app stores into profile.ini and keeps its word lists under data/, both inside m_dir.
        m_app = std::make_unique<CLumoraZadozidEzerivuveApp>(
            std::make_unique<CIniProfileStore>(ProfilePath().toStdString()),
            m_dir.filePath(QStringLiteral("data")).toStdString());
        // Errors the app reports go into the same list as dialog messages, so a test that expects
        // no message catches both.
        m_app->m_showError = [this](const QString& message) { m_messages << message; };
        // The data folder with its default word lists, and a profile file that exists.
        m_app->WordLists().GetRootFolder();
        // Writing one setting makes the profile file exist, which cancelWritesNothing requires
        // before its snapshot.
        m_app->Set(&R::sAutoSaveFileName, DataPath("autosave.txt").toStdString());
        // QtTest reuses this object for every test function, so the counters and chosen texts must
        // be reset by hand.
        m_nRefreshes = 0;
        m_languages.clear();
        m_messages.clear();
        m_editedStopWords.reset();
        m_editedFilters.reset();
    }
    // The app goes before its files are removed, so the next init starts with no profile and a
    // rebuilt data folder.
    void cleanup() {
        m_app.reset();
        QFile::remove(ProfilePath());
        QDir(m_dir.filePath(QStringLiteral("data"))).removeRecursively();
    }

    // One switch of the record differs from the rest: each check box must show its own.
    void setUpShowsEveryCheckBox_data() {
        // One row per switch, named after its check box, holding the switch's index in
        // kSwitchRows.
        QTest::addColumn<int>("flipped");
        for (std::size_t i = 0; i < std::size(kSwitchRows); ++i) {
            QTest::newRow(kSwitchRows[i].objectName) << static_cast<int>(i);
        }
    }
    // Only the row's switch is flipped, so a check box bound to the wrong field shows a value
    // unlike the record for at least one row.
    void setUpShowsEveryCheckBox() {
        QFETCH(int, flipped);
        const BoolField field = kSwitchRows[flipped].field;
        // Flips the current value rather than setting true, so the flipped switch always differs
        // from where it started.
        m_app->Set(field, !(m_app->Settings().*field));
        const auto dialog = Open();
        for (const CSwitchRow& row : kSwitchRows) {
            QVERIFY2(Control<QCheckBox>(*dialog, row.objectName).isChecked() ==
                         m_app->Settings().*row.field,
                     row.objectName);
        }
    }

    // A stored number outside its spin box's range is shown clamped and only written back
    // when the user changes it; a number inside is written as shown.
    void numbersShownClampedAndWrittenWhenChanged_data() {
        // The rows imply each box's range: per page shows 0 for -5 and 1000000 for 2000000000,
        // frequency, word length and phrase length show 1 for 0 or -1.
        QTest::addColumn<QString>("spin");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("shown");
        // -1 cannot be typed into any of these boxes, so it serves as the "leave alone" mark.
        QTest::addColumn<int>("typed");  // -1: left alone
        QTest::addColumn<int>("written");
        QTest::newRow("per page in range") << "perPageSpin" << 750 << 750 << -1 << 750;
        // Untouched, the clamped 0 is not written: OK keeps the stored -5.
        QTest::newRow("per page negative, untouched") << "perPageSpin" << -5 << 0 << -1 << -5;
        // Once the user types 300, the typed value replaces the stored -5.
        QTest::newRow("per page negative, changed") << "perPageSpin" << -5 << 0 << 300 << 300;
        QTest::newRow("per page huge, untouched")
            << "perPageSpin" << 2000000000 << 1000000 << -1 << 2000000000;
        QTest::newRow("per site zero") << "perSiteSpin" << 0 << 0 << -1 << 0;
        QTest::newRow("per site changed") << "perSiteSpin" << 100 << 100 << 7 << 7;
        // Frequency 0 shows as 1 but stays 0 in the profile until changed.
        QTest::newRow("frequency zero, untouched") << "frequencySpin" << 0 << 1 << -1 << 0;
        QTest::newRow("frequency zero, changed") << "frequencySpin" << 0 << 1 << 3 << 3;
        QTest::newRow("word length") << "wordLengthSpin" << 33 << 33 << -1 << 33;
        QTest::newRow("word length zero") << "wordLengthSpin" << 0 << 1 << -1 << 0;
        QTest::newRow("phrase length changed") << "phraseLengthSpin" << 50 << 50 << 80 << 80;
        QTest::newRow("phrase length negative") << "phraseLengthSpin" << -1 << 1 << -1 << -1;
    }
    // Stores the row's value, opens the dialog, optionally types, presses OK, then checks both the
    // profile and the in-memory record.
    void numbersShownClampedAndWrittenWhenChanged() {
        QFETCH(QString, spin);
        QFETCH(int, stored);
        QFETCH(int, shown);
        QFETCH(int, typed);
        QFETCH(int, written);
        const CNumberRow& row = NumberRow(spin);
        m_app->Set(row.field, stored);
        const auto dialog = Open();
        auto& box = Control<QSpinBox>(*dialog, spin);
        QCOMPARE(box.value(), shown);
        // Only rows with a typed value touch the box, so the untouched rows test that a clamped
        // display is not written back.
        if (typed >= 0) {
            box.setValue(typed);
        }
        Click(*dialog, "okButton");
        // Finds the profile key by matching the member pointer in the setting table, independently
        // of the spin box name.
        const CSettingField* field = nullptr;
        for (const CSettingField& candidate : SettingFields()) {
            if (const IntField* number = std::get_if<IntField>(&candidate.field);
                number != nullptr && *number == row.field) {
                field = &candidate;
            }
        }
        QVERIFY(field != nullptr);
        // The profile holds the number as its decimal text, e.g. "-5".
        QCOMPARE(Stored(field->key), std::to_string(written));
        // The in-memory record must agree with the profile after OK.
        QCOMPARE(m_app->Settings().*row.field, written);
    }

    // Every dialog control is changed, then OK must write each key the dialog owns, both word
    // lists, and refresh once.
    void okWritesEveryKeyAndBothListsAndRefreshesOnce() {
        // A copy of the record before editing, since each flipped switch is expected as its
        // opposite.
        const CSettingsRecord before = m_app->Settings();
        const auto dialog = Open();
        EditEverything(*dialog);
        Click(*dialog, "okButton");

        // OK accepted the dialog, so no entry was refused.
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // The refresh hook runs once per OK, not once per changed control.
        QCOMPARE(m_nRefreshes, 1);
        // No language radio was clicked, so no language is reported.
        QVERIFY(m_languages.isEmpty());
        QVERIFY(m_messages.isEmpty());
        std::map<std::string, std::string> expected;
        // Every bool field of the table is expected flipped, including skip-dead and obey-robots,
        // which EditEverything clicks by hand.
        for (const CSettingField& field : SettingFields()) {
            if (const BoolField* flag = std::get_if<BoolField>(&field.field)) {
                expected[std::string(field.key)] = before.*(*flag) ? "0" : "1";
            }
        }
        // Removed from the expected map because the dialog does not own it.
        expected.erase("bIsKeywordListEditable");  // a hidden command's, not the dialog's
        expected["iMaxNumberOfHarvestedKeywordsPerPage"] = "11";
        expected["iMaxNumberOfProcessedUrlsPerSite"] = "12";
        expected["iMinKeywordFrequency"] = "13";
        expected["iMaxWordLength"] = "14";
        expected["iMaxPhraseLength"] = "15";
        expected["sAutoSaveFileName"] = DataPath("harvest.txt").toStdString();
        expected["sSearchHostGoogle"] = "google.test:8080";
        expected["sSearchHostYahoo"] = "yahoo.test";
        expected["sSearchHostMsn"] = "msn.test";
        expected["sSearchHostRambler"] = "rambler.test";
        expected["sSearchHostYandex"] = "yandex.test";
        expected["sPageRankHost"] = "127.0.0.1:9";
        expected["iMaxPagesPerRun"] = "16";
        for (const auto& [key, value] : expected) {
            QVERIFY2(Stored(key) == value, key.c_str());
        }
        // Every stored setting but these belongs to the dialog.
        QCOMPARE(expected.size(), SettingFields().size() - 3);
        // OK never writes this key at all, so the store gives back the "<missing>" default.
        QCOMPARE(Stored("iHarvestingLevel"), std::string("<missing>"));
        // The stop words were lower-cased on the way to the file: "Alpha" became "alpha".
        QCOMPARE(Bytes(DataPath("stopwords.txt")), Utf8("alpha\r\nbeta\r\n"));
        // Filters are written exactly as the editor returned them.
        QCOMPARE(Bytes(DataPath("filters.txt")), Utf8("+++\r\nzz\r\n"));
    }

    // Three ways to reach Cancel: after edits, after Set Default, and after an OK refused for an
    // empty autosave name.
    void cancelWritesNothing_data() {
        QTest::addColumn<QString>("before");
        QTest::newRow("after edits") << "edits";
        QTest::newRow("after Set Default") << "defaults";
        QTest::newRow("after the autosave box") << "autosave box";
    }
    void cancelWritesNothing() {
        QFETCH(QString, before);
        const CSnapshot snapshot = Snapshot();
        // All three files must exist first, so "unchanged" below means equal bytes rather than two
        // absent files.
        QVERIFY(snapshot.profile && snapshot.stopWords && snapshot.filters);
        const auto dialog = Open();
        EditEverything(*dialog);
        if (before == QLatin1String("defaults")) {
            Click(*dialog, "setDefaultButton");
        } else if (before == QLatin1String("autosave box")) {
            Control<QCheckBox>(*dialog, "autosaveCheck").setChecked(true);
            Control<QLineEdit>(*dialog, "autosaveFileEdit").clear();
            // OK with autosave on and no file name is refused: one message, the dialog not
            // accepted, the General tab brought forward.
            Click(*dialog, "okButton");
            QCOMPARE(m_messages, QStringList{"Error: Please select a file for autosave"});
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            QCOMPARE(dialog->Tabs().currentWidget()->objectName(), QStringLiteral("generalPage"));
        }
        // Neither the edits, Set Default nor the refused OK wrote anything before Cancel.
        QVERIFY(Snapshot() == snapshot);
        Click(*dialog, "cancelButton");
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(Snapshot() == snapshot);
        // Cancel never triggers the refresh hook.
        QCOMPARE(m_nRefreshes, 0);
        QVERIFY(m_languages.isEmpty());
    }

    // Set Default then OK stores the defaults column: content extraction and the title
    // attribute on (unlike a first run), the two lengths and the word lists left alone.
    void setDefaultThenOkStoresTheDefaults() {
        // Every switch starts opposite its Set Default value, so each one must change for the
        // check below to pass.
        for (const CSwitchRow& row : kSwitchRows) {
            m_app->Set(row.field, !row.setDefault);
        }
        // The two lengths must survive Set Default, while the Yandex and page rank hosts must go
        // back to their defaults.
        m_app->Set(&R::iMaxWordLength, 33);
        m_app->Set(&R::iMaxPhraseLength, 77);
        m_app->Set(&R::sSearchHostYandex, std::string("yandex.test"));
        m_app->Set(&R::sPageRankHost, std::string("127.0.0.1:9"));
        const auto stopWords = Bytes(DataPath("stopwords.txt"));
        const auto dialog = Open();
        // A value typed before Set Default is overwritten: 9 becomes 500 in the profile.
        Control<QSpinBox>(*dialog, "perPageSpin").setValue(9);
        Click(*dialog, "setDefaultButton");
        // Set Default turns autosave off, which disables the file name edit.
        QVERIFY(!Control<QLineEdit>(*dialog, "autosaveFileEdit").isEnabled());
        Click(*dialog, "okButton");

        for (const CSwitchRow& row : kSwitchRows) {
            QVERIFY2(m_app->Settings().*row.field == row.setDefault, row.objectName);
        }
        QCOMPARE(Stored("bShouldExtractKeywordsFromHTML"), std::string("1"));
        QCOMPARE(Stored("bGrabTagTitle"), std::string("1"));
        QCOMPARE(Stored("iMaxNumberOfHarvestedKeywordsPerPage"), std::string("500"));
        QCOMPARE(Stored("iMaxNumberOfProcessedUrlsPerSite"), std::string("100"));
        QCOMPARE(Stored("iMinKeywordFrequency"), std::string("1"));
        QCOMPARE(Stored("iMaxWordLength"), std::string("33"));
        QCOMPARE(Stored("iMaxPhraseLength"), std::string("77"));
        QCOMPARE(Stored("sSearchHostYandex"), std::string("yandex.ru"));
        QCOMPARE(Stored("sPageRankHost"), std::string("toolbarqueries.google.com"));
        // The autosave file name is kept even though autosave was turned off.
        QCOMPARE(Stored("sAutoSaveFileName"), DataPath("autosave.txt").toStdString());
        // Set Default leaves the stop-word file untouched.
        QCOMPARE(Bytes(DataPath("stopwords.txt")), stopWords);
    }

    // Stored tab indexes outside 0 to 2 fall back to the General tab.
    void currentTabComesFromTheProfile_data() {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("page");
        QTest::newRow("0") << 0 << "generalPage";
        QTest::newRow("1") << 1 << "harvesterPage";
        QTest::newRow("2") << 2 << "networkPage";
        QTest::newRow("beyond the tabs") << 3 << "generalPage";
        QTest::newRow("negative") << -1 << "generalPage";
    }
    void currentTabComesFromTheProfile() {
        QFETCH(int, stored);
        QFETCH(QString, page);
        // Written straight to the store under the dialog's section before the dialog opens.
        m_app->Store().WriteInt(kSettingsDialogSection, kCurrentTabKey, stored);
        const CSnapshot snapshot = Snapshot();
        const auto dialog = Open();
        QCOMPARE(dialog->Tabs().currentWidget()->objectName(), page);
        QCOMPARE(dialog->Tabs().tabText(1), QStringLiteral("Vuridediv"));
        // Switching tabs and cancelling must not store the new index.
        dialog->Tabs().setCurrentIndex(2);
        Click(*dialog, "cancelButton");
        QVERIFY(Snapshot() == snapshot);  // the dialog never writes the tab
    }

    // The dialog only reports a different language; the frame stores it and asks for the
    // restart.
    void languageRadioReportsAChange_data() {
        // The reported list holds the language the dialog passes to its hook, empty when the
        // choice matches the stored one.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QList<int>>("reported");
        QTest::newRow("English to Russian") << 0 << "russianRadio" << QList<int>{1};
        QTest::newRow("Russian to English") << 1 << "englishRadio" << QList<int>{0};
        QTest::newRow("Russian kept") << 1 << "russianRadio" << QList<int>{};
        QTest::newRow("English kept") << 0 << "englishRadio" << QList<int>{};
        // Any nonzero stored value checks the Russian radio, but choosing Russian still reports 1
        // because the stored 7 differs from it.
        QTest::newRow("stored 7 is Russian, chosen Russian")
            << 7 << "russianRadio" << QList<int>{1};
    }
    void languageRadioReportsAChange() {
        QFETCH(int, stored);
        QFETCH(QString, radio);
        QFETCH(QList<int>, reported);
        m_app->Set(&R::m_iLanguage, stored);
        const auto dialog = Open();
        // The radio reflects the stored value: zero is English, anything else Russian.
        QCOMPARE(Control<QRadioButton>(*dialog, "russianRadio").isChecked(), stored != 0);
        Control<QRadioButton>(*dialog, radio).click();
        Click(*dialog, "okButton");
        QCOMPARE(m_languages, reported);
        QCOMPARE(m_nRefreshes, 1);
        // The dialog itself leaves the stored language as it was; only the hook hears of the
        // change.
        QCOMPARE(Stored("m_iLanguage"), std::to_string(stored));
    }

    // A null text from the editor must still write the stop-word file, as an empty file.
    void emptyStopWordTextWritesAnEmptyFile() {
        // The default stop-word list is not empty, so an empty file afterwards proves the write.
        QVERIFY(!Bytes(DataPath("stopwords.txt"))->isEmpty());
        const auto dialog = Open();
        // An optional holding a null QString, unlike reset(), which returns an empty optional.
        m_editedStopWords = QString();
        Click(*dialog, "editStopWordsButton");
        Click(*dialog, "okButton");
        // An empty QByteArray, not nullopt: the file exists with no bytes.
        QCOMPARE(Bytes(DataPath("stopwords.txt")), QByteArray());
        // The in-memory stop words are emptied along with the file.
        QVERIFY(m_app->StopWords().empty());
    }

    // Stop words are lower-cased as the list keeps them; both lists come back to the next
    // editor as they went into the files.
    void cyrillicWordListsRoundTrip() {
        {
            // The first dialog is destroyed at the end of this scope, before the files are read.
            const auto dialog = Open();
            m_editedStopWords = QStringLiteral("Мёд\r\nЧАЙ\r\n");
            m_editedFilters = QStringLiteral("ёлка\r\n");
            Click(*dialog, "editStopWordsButton");
            Click(*dialog, "filterButton");
            Click(*dialog, "okButton");
        }
        // Upper-case Cyrillic stop words are lower-cased; "ЧАЙ" is stored as "чай".
        QCOMPARE(Bytes(DataPath("stopwords.txt")), Utf8("мёд\r\nчай\r\n"));
        QCOMPARE(Bytes(DataPath("filters.txt")), Utf8("ёлка\r\n"));
        const auto dialog = Open();
        // Empty optionals, so only the recorded texts handed to the editor are checked.
        m_editedStopWords.reset();
        m_editedFilters.reset();
        Click(*dialog, "editStopWordsButton");
        Click(*dialog, "filterButton");
        // The editor receives the file's text decoded back to the same Unicode.
        QCOMPARE(m_strStopWordsShown, QStringLiteral("мёд\r\nчай\r\n"));
        QCOMPARE(m_strFiltersShown, QStringLiteral("ёлка\r\n"));
    }

    // A host the searches could not be recognised by is refused before anything is written.
    void searchHostWithoutMarkerIsRefused_data() {
        // Each row puts in one engine's edit a host that lacks that engine's name, or carries a
        // path, a blank or Cyrillic.
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("marker");
        QTest::newRow("no marker") << "googleHostEdit"
                                   << "example.com"
                                   << "\"google\"";
        QTest::newRow("another engine's") << "yahooHostEdit"
                                          << "www.google.com"
                                          << "\"yahoo\"";
        QTest::newRow("with a path") << "yandexHostEdit"
                                     << "yandex.ru/search"
                                     << "\"yandex\"";
        QTest::newRow("with a blank") << "msnHostEdit"
                                      << "search msn.com"
                                      << "\"msn\"";
        QTest::newRow("Cyrillic") << "ramblerHostEdit"
                                  << "рамблер.рф"
                                  << "\"rambler\"";
    }
    // A refused host blocks the whole OK: one message, the Network tab forward, nothing written,
    // no refresh.
    void searchHostWithoutMarkerIsRefused() {
        QFETCH(QString, edit);
        QFETCH(QString, host);
        QFETCH(QString, marker);
        const CSnapshot snapshot = Snapshot();
        const auto dialog = Open();
        // Every other control is edited first, so the snapshot check shows that none of those
        // pending changes is written either.
        EditEverything(*dialog);
        Control<QLineEdit>(*dialog, edit).setText(host);
        Click(*dialog, "okButton");
        QCOMPARE(m_messages.size(), 1);
        // The message begins with the rejected host in quotes, e.g. "Error: \"example.com\"".
        QVERIFY2(m_messages[0].startsWith(QStringLiteral("Error: \"") + host + '"'),
                 qPrintable(m_messages[0]));
        // It also names, in quotes, the word the host had to contain.
        QVERIFY2(m_messages[0].contains(marker), qPrintable(m_messages[0]));
        QCOMPARE(dialog->Tabs().currentWidget()->objectName(), QStringLiteral("networkPage"));
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(Snapshot() == snapshot);
        QCOMPARE(m_nRefreshes, 0);
    }

    // Host edits are trimmed and lower-cased; empty or blank text stores the engine's default; a
    // port is kept.
    void hostsAreStoredAsHostNames_data() {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::newRow("lower-cased, trimmed") << "googleHostEdit"
                                              << " WWW.Google.CO.UK "
                                              << "sSearchHostGoogle"
                                              << "www.google.co.uk";
        QTest::newRow("empty search host is the default") << "ramblerHostEdit"
                                                          << ""
                                                          << "sSearchHostRambler"
                                                          << "nova.rambler.ru";
        QTest::newRow("empty rank host is the default") << "pageRankHostEdit"
                                                        << "  "
                                                        << "sPageRankHost"
                                                        << "toolbarqueries.google.com";
        QTest::newRow("rank host with port") << "pageRankHostEdit"
                                             << "127.0.0.1:8080"
                                             << "sPageRankHost"
                                             << "127.0.0.1:8080";
    }
    void hostsAreStoredAsHostNames() {
        QFETCH(QString, edit);
        QFETCH(QString, typed);
        QFETCH(QString, key);
        QFETCH(QString, stored);
        const auto dialog = Open();
        Control<QLineEdit>(*dialog, edit).setText(typed);
        Click(*dialog, "okButton");
        // None of these entries is refused.
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(Stored(key.toStdString()), stored.toStdString());
    }

    // The autosave file edit and browse button follow the check box; the browse hook stands in for
    // the file dialog.
    void autosaveCheckEnablesFileChoice() {
        const auto dialog = Open();
        auto& check = Control<QCheckBox>(*dialog, "autosaveCheck");
        auto& edit = Control<QLineEdit>(*dialog, "autosaveFileEdit");
        auto& browse = Control<QToolButton>(*dialog, "autosaveBrowseButton");
        // init only set the file name, so autosave starts off with both controls disabled.
        QVERIFY(!check.isChecked() && !edit.isEnabled() && !browse.isEnabled());
        QCOMPARE(edit.text(), DataPath("autosave.txt"));
        check.click();
        QVERIFY(edit.isEnabled() && browse.isEnabled());

        QString started;
        QString answer = QStringLiteral("/tmp/chosen.txt");
        // Captures the path the chooser starts from and answers with the current `answer`.
        dialog->GeneralPage().m_chooseAutosaveFile = [&](const QString& startPath) {
            started = startPath;
            return answer;
        };
        browse.click();
        // The chooser starts from the name currently in the edit.
        QCOMPARE(started, DataPath("autosave.txt"));
        QCOMPARE(edit.text(), answer);
        answer.clear();  // a cancelled file dialog keeps the name
        browse.click();
        // The empty answer left the earlier choice in place.
        QCOMPARE(edit.text(), QStringLiteral("/tmp/chosen.txt"));
        Click(*dialog, "okButton");
        // OK stores both the switch and the chosen name.
        QCOMPARE(Stored("bAutosave"), std::string("1"));
        QCOMPARE(Stored("sAutoSaveFileName"), std::string("/tmp/chosen.txt"));
    }

    // Only a size the user chose is written; the next opening takes it.
    void sizeIsRemembered() {
        // Only a resize by the user is written; opening and cancelling without one leaves the
        // files alone.
        const CSnapshot snapshot = Snapshot();
        {
            const auto dialog = Open();
            dialog->show();
            // The dialog must be on screen before its size means anything.
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            Click(*dialog, "cancelButton");
        }
        QVERIFY(Snapshot() == snapshot);
        {
            const auto dialog = Open();
            dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
            // Grows the dialog by 123 by 45 pixels.
            dialog->resize(dialog->width() + 123, dialog->height() + 45);
            const QSize chosen = dialog->size();
            Click(*dialog, "cancelButton");
            // Opened while the first dialog still exists, and after Cancel, yet it takes the
            // chosen size.
            const auto reopened = Open();
            QCOMPARE(reopened->size(), chosen);
        }
    }

    // Screen readers and tests reach every control by name.
    void everyControlIsNamed() {
        // Every button, line edit, spin box and tab widget needs an object name and an accessible
        // name.
        const auto dialog = Open();
        const QList<QWidget*> controls = dialog->findChildren<QWidget*>();
        int checked = 0;
        for (QWidget* control : controls) {
            // Children of a tab bar, spin box or line edit belong to a composite control and are
            // skipped.
            QWidget* owner = control->parentWidget();
            // Parts of a composite control: the tab bar's scroll arrows, a spin box's edit,
            // a line edit's clear button.
            if (qobject_cast<QTabBar*>(owner) || qobject_cast<QAbstractSpinBox*>(owner) ||
                qobject_cast<QLineEdit*>(owner)) {
                continue;
            }
            if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control) ||
                qobject_cast<QAbstractSpinBox*>(control) || qobject_cast<QTabWidget*>(control)) {
                QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
                QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
                // The final count guards against controls slipping past the type filter unchecked.
                ++checked;
            }
        }
        // Switches, radios, spins, the autosave edit and browse button, the two list buttons,
        // the host edits, the run limits, the dialog buttons and the tabs.
        QCOMPARE(checked, 18 + 2 + 5 + 2 + 2 + 6 + 3 + 3 + 1);
    }

    // Started in Russian, as the program starts, the dialog and its messages are Russian.
    void russianInterfaceShowsARussianDialog() {
        // A full window set up from a profile written before Start, unlike the other tests, which
        // build the dialog over their own app.
        test::CWindowFixture window("127.0.0.1:9");
        // Language 1 is written under the app's section so the program starts in Russian.
        window.WriteProfileInt("m_iLanguage", 1, "CLumoraZadozidEzerivuveApp");
        QVERIFY(window.Start());
        // Empty hooks: this test only reads the texts and the refusal message.
        CSettingsDialog dialog(window.App(), {});
        QStringList shown;
        dialog.m_showMessage = [&](const QString& text, const QString& caption) {
            shown << caption + QStringLiteral(": ") + text;
        };
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Настройки"));
        const QStringList tabs{dialog.Tabs().tabText(0), dialog.Tabs().tabText(1),
                               dialog.Tabs().tabText(2)};
        QCOMPARE(tabs, (QStringList{"Общие", "Сбор слов", "Сеть"}));
        QCOMPARE(Control<QPushButton>(dialog, "okButton").toolTip(),
                 QStringLiteral("Применить новые настройки"));
        QCOMPARE(Control<QSpinBox>(dialog, "frequencySpin").accessibleName(),
                 QStringLiteral("Минимальная Плотность Слов:"));
        QCOMPARE(Control<QLineEdit>(dialog, "googleHostEdit").accessibleName(),
                 QStringLiteral("Поисковый сервер Google:"));
        // Autosave on with no file name makes OK refuse, so the message text can be checked.
        Control<QCheckBox>(dialog, "autosaveCheck").setChecked(true);
        Control<QLineEdit>(dialog, "autosaveFileEdit").clear();
        Click(dialog, "okButton");
        QCOMPARE(shown, QStringList{"Ошибка: Выберите файл для автосохранения"});
    }

    // The word-list editor shows a title and prompt for each mode.
    void wordListEditorModes_data() {
        QTest::addColumn<bool>("stopWords");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("stop words")
            << true << "Edit Stop Words"
            << "Enter Stop Words - words that will be ignored during keyword harvesting";
        QTest::newRow("filters")
            << false << "Edit Filters"
            << "Enter filters - words and symbols that will be ignored during keyword harvesting";
    }
    void wordListEditorModes() {
        QFETCH(bool, stopWords);
        QFETCH(QString, title);
        QFETCH(QString, prompt);
        const QString text = QStringLiteral("один\r\ntwo words\r\n");
        // Built directly, not through the settings dialog's hook.
        CStopWordsDialog dialog(*m_app, stopWords, text);
        QCOMPARE(dialog.windowTitle(), title);
        QCOMPARE(Control<QLabel>(dialog, "promptLabel").text(), prompt);
        QCOMPARE(dialog.Text(), text);
        Control<QPlainTextEdit>(dialog, "listEdit").setPlainText(QStringLiteral("a\nb"));
        // Plain line ends come back as "\r\n", and no line end is added after the last line.
        QCOMPARE(dialog.Text(), QStringLiteral("a\r\nb"));
        QCOMPARE(Control<QPushButton>(dialog, "okButton").toolTip(), QStringLiteral("OK"));
        QCOMPARE(Control<QPushButton>(dialog, "cancelButton").toolTip(), QStringLiteral("Cancel"));
    }

    // Turns newline-separated name and pattern pairs into Qt's "Name (patterns);;..." filter.
    void fileFilterInQtForm_data() {
        QTest::addColumn<QString>("pairs");
        QTest::addColumn<QString>("filter");
        QTest::newRow("English") << "Text Files (*.txt)\n*.txt\nAll files (*.*)\n*.*\n"
                                 << "Text Files (*.txt);;All files (*.*)";
        QTest::newRow("Russian") << "Текстовые файлы (*.txt)\n*.txt\nВсе файлы (*.*)\n*.*\n"
                                 << "Текстовые файлы (*.txt);;Все файлы (*.*)";
        // A name lacking its pattern gets the patterns appended, with ";" between patterns turned
        // into spaces.
        QTest::newRow("name without its pattern, two patterns") << "Documents\n*.doc;*.rtf\n"
                                                                << "Documents (*.doc *.rtf)";
        // A trailing name with no pattern line is dropped.
        QTest::newRow("name without a pattern") << "Text\n*.txt\nOdd\n"
                                                << "Text (*.txt)";
    }
    void fileFilterInQtForm() {
        QFETCH(QString, pairs);
        QFETCH(QString, filter);
        QCOMPARE(QtFileFilter(pairs), filter);
    }

  private:
    QTemporaryDir m_dir;
    std::unique_ptr<CLumoraZadozidEzerivuveApp> m_app;
    int m_nRefreshes = 0;
    QList<int> m_languages;
    QStringList m_messages;
    // What the editor hook returns for each list; set by tests before clicking the list buttons
    // and reset in init.
    std::optional<QString> m_editedStopWords;
    std::optional<QString> m_editedFilters;
    // The text the editor hook last received, so tests can check what the lists looked like on the
    // way in.
    QString m_strStopWordsShown;
    QString m_strFiltersShown;
};

LZE_UI_TEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
