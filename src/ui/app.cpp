#include "ui/app.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

#include "app/ini_profile_store.h"
#include "app/start_up.h"
#include "engine/charset.h"
#include "ui/browser_view.h"
#include "ui/icons.h"
#include "ui/main_frame.h"

namespace lze {

CLumoraZadozidEzerivuveApp::CLumoraZadozidEzerivuveApp()
    : CLumoraZadozidEzerivuveApp(std::make_unique<CIniProfileStore>(), {}) {}

CLumoraZadozidEzerivuveApp::CLumoraZadozidEzerivuveApp(std::unique_ptr<IProfileStore> store,
                                                       std::string dataFolder)
    : m_showError([](const QString& message) { QMessageBox::critical(nullptr, message, message); }),
      m_pStore(std::move(store)),
      m_wordLists(*m_pStore, std::move(dataFolder)) {}

CLumoraZadozidEzerivuveApp::~CLumoraZadozidEzerivuveApp() = default;

bool CLumoraZadozidEzerivuveApp::InitInstance(const QStringList& arguments) {
    QCoreApplication::setApplicationName(QString::fromLatin1(kTitle));
    ChooseIconTheme();

    // Language, word lists and settings come before any window, so that every text the
    // windows show (a word list error included) is already in the chosen language.
    for (const std::string& message :
         LoadApplicationState(*m_pStore, m_wordLists, m_dictionary, m_settings)) {
        m_showError(QString::fromStdString(message));
    }

    // Creating the frame creates its bars, the results panel and the browser view, whose
    // first navigation opens the start page.
    m_pMainFrame = std::make_unique<CMainFrame>(*this);
    m_pMainFrame->View().Navigate(StartPageAddress(m_dictionary.IsRussian()));

    const QString address = AddressArgument(arguments);
    if (!address.isEmpty()) {
        // Opened once the start page is up, so the start page is seen first.
        m_pMainFrame->View().NavigateAfterCurrentLoad(AddressWithScheme(address));
    }

    m_pMainFrame->show();
    m_pMainFrame->setWindowTitle(Translate(kTitle));
    return true;
}

QString CLumoraZadozidEzerivuveApp::Translate(const char* english) const {
    return QString::fromStdString(m_dictionary.Translate(english));
}

std::optional<QString> CLumoraZadozidEzerivuveApp::ReloadStopWords() {
    if (auto message = m_wordLists.LoadStopWords(m_settings.m_stopWords, m_dictionary)) {
        return QString::fromStdString(*message);
    }
    return std::nullopt;
}

void CLumoraZadozidEzerivuveApp::ReloadFilters() {
    m_wordLists.LoadFilters(m_settings.m_filters);
}

QString CLumoraZadozidEzerivuveApp::StopWordsText() const {
    return QString::fromStdString(
        Windows1251ToUtf8(CWordLists::JoinEntries(m_settings.m_stopWords)));
}

QString CLumoraZadozidEzerivuveApp::FiltersText() const {
    return QString::fromStdString(Windows1251ToUtf8(CWordLists::JoinEntries(m_settings.m_filters)));
}

std::optional<QString> CLumoraZadozidEzerivuveApp::ApplyEditedStopWords(const QString& text) {
    if (auto message = m_wordLists.ApplyEditedStopWords(
            m_settings.m_stopWords, Utf8ToWindows1251(text.toStdString()), m_dictionary)) {
        return QString::fromStdString(*message);
    }
    return std::nullopt;
}

void CLumoraZadozidEzerivuveApp::ApplyEditedFilters(const QString& text) {
    m_wordLists.ApplyEditedFilters(m_settings.m_filters, Utf8ToWindows1251(text.toStdString()));
}

void CLumoraZadozidEzerivuveApp::StoreLanguage(int language) {
    Set(&CSettingsRecord::m_iLanguage, language);
}

QString CLumoraZadozidEzerivuveApp::StartPageAddress(bool russian) {
    return russian ? QStringLiteral("qrc:/start/ru/harvester.html?page=harvester")
                   : QStringLiteral("qrc:/start/harvester.html?page=harvester");
}

QString CLumoraZadozidEzerivuveApp::AddressWithScheme(const QString& address) {
    // An address given with its scheme is opened as it is, not as "http://http://..." or
    // "http://file///...".
    static const QRegularExpression kScheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*://"));
    if (kScheme.match(address).hasMatch()) {
        return address;
    }
    // A file of this computer opens as a browser opens it.
    const QFileInfo file(address);
    if (file.isFile()) {
        return QUrl::fromLocalFile(file.absoluteFilePath()).toString();
    }
    return QStringLiteral("http://") + address;
}

QString CLumoraZadozidEzerivuveApp::AddressArgument(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            return argument;
        }
    }
    return {};
}

}  // namespace lze
