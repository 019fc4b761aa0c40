// Pictures of the settings dialog for the documentation: the three tabs in English and the
// General tab in Russian, saved as PNG files into the folder given (default "docs").
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

#include "app/ini_profile_store.h"
#include "ui/app.h"
#include "ui/main_frame.h"
#include "ui/settings_dialog.h"

namespace {

struct CShot {
    int tab;
    const char* file;
};

// The program as it starts in the language given, against a profile and data folder of its
// own, so the pictures show the first-run settings and the user's profile stays untouched.
bool SaveTabs(int language, std::initializer_list<CShot> shots, const QDir& folder) {
    QTemporaryDir scratch;
    const std::string profile = scratch.filePath(QStringLiteral("profile.ini")).toStdString();
    lze::CIniProfileStore(profile).WriteInt(lze::kAppSection, lze::kLanguageKey, language);
    // The autosave file as a first run names it on a typical machine, not the scratch folder.
    lze::CIniProfileStore(profile).WriteString(
        lze::kSettingsSection, "sAutoSaveFileName",
        "/home/user/.local/share/LumoraZadozidEzerivuve/autosave.txt");
    lze::CLumoraZadozidEzerivuveApp app(std::make_unique<lze::CIniProfileStore>(profile),
                                        scratch.filePath(QStringLiteral("data")).toStdString());
    app.m_showError = [](const QString& message) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
    };
    if (!app.InitInstance({})) {
        return false;
    }
    app.MainFrame()->hide();
    lze::CSettingsDialog dialog(app, {});
    dialog.show();
    for (const CShot& shot : shots) {
        dialog.Tabs().setCurrentIndex(shot.tab);
        QApplication::processEvents();
        const QString path = folder.filePath(QString::fromLatin1(shot.file));
        if (!dialog.grab().save(path)) {
            std::fprintf(stderr, "Cannot save %s\n", qPrintable(path));
            return false;
        }
        std::printf("Saved %s\n", qPrintable(path));
    }
    return true;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs"));
    const bool saved = SaveTabs(0,
                                {{0, "settings-general.png"},
                                 {1, "settings-harvesting.png"},
                                 {2, "settings-network.png"}},
                                folder) &&
                       SaveTabs(1, {{0, "settings-general-ru.png"}}, folder);
    return saved ? 0 : 1;
}
