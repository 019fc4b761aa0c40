#include "ui/app.h"

#include <QCoreApplication>

#include "ui/browser_view.h"
#include "ui/main_frame.h"

namespace lze {

CLumoraZadozidEzerivuveApp::CLumoraZadozidEzerivuveApp() = default;
CLumoraZadozidEzerivuveApp::~CLumoraZadozidEzerivuveApp() = default;

bool CLumoraZadozidEzerivuveApp::InitInstance(const QStringList& arguments) {
    // The profile lives under the application title.
    QCoreApplication::setOrganizationName(QString::fromLatin1(kTitle));
    QCoreApplication::setApplicationName(QString::fromLatin1(kTitle));

    // Language, word lists and settings come before any window, so that every text the
    // windows show is already in the chosen language.
    m_settings = CWindowSettingsStore::Load();

    // Creating the frame creates its bars, the results panel and the browser view, whose
    // first navigation opens the start page.
    m_pMainFrame = std::make_unique<CMainFrame>(*this);
    m_pMainFrame->View().Navigate(StartPageAddress());

    const QString address = AddressArgument(arguments);
    if (!address.isEmpty()) {
        // Opened once the start page is up, so the start page is seen first.
        m_pMainFrame->View().NavigateAfterCurrentLoad(QStringLiteral("http://") + address);
    }

    m_pMainFrame->show();
    // Menus and the toolbar are installed here once they exist.
    m_pMainFrame->setWindowTitle(Translate(kTitle));
    return true;
}

QString CLumoraZadozidEzerivuveApp::Translate(const char* english) const {
    return QString::fromUtf8(english);
}

void CLumoraZadozidEzerivuveApp::SetHarvestingLevel(int level) {
    m_settings.iHarvestingLevel = level;
    CWindowSettingsStore::WriteInt("iHarvestingLevel", level);
}

void CLumoraZadozidEzerivuveApp::SetPopupsAllowed(bool allowed) {
    m_settings.bIsPopupsAllowed = allowed;
    CWindowSettingsStore::WriteInt("bIsPopupsAllowed", allowed ? 1 : 0);
}

void CLumoraZadozidEzerivuveApp::SetKeywordsCheckedByDefault(bool checked) {
    m_settings.bAreKeywordsCheckedByDefault = checked;
    CWindowSettingsStore::WriteInt("bAreKeywordsCheckedByDefault", checked ? 1 : 0);
}

QString CLumoraZadozidEzerivuveApp::StartPageAddress() {
    return QStringLiteral("qrc:/start/harvester.html?page=harvester");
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
