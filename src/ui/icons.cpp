#include "ui/icons.h"

#include <QFile>

namespace lze {

void ChooseIconTheme() {
    // Some platform plugins (offscreen, bare X servers) look for themes nowhere but in the
    // program's resources; the freedesktop folders are added where they are missing.
    QStringList paths = QIcon::themeSearchPaths();
    const QString dataDirs =
        qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    for (const QString& dir : dataDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString icons = dir + QStringLiteral("/icons");
        if (!paths.contains(icons)) {
            paths << icons;
        }
    }
    QIcon::setThemeSearchPaths(paths);
    if (!QIcon::themeName().isEmpty() && QIcon::themeName() != QLatin1String("hicolor")) {
        return;
    }
    for (const char* theme : {"Adwaita", "breeze", "Tango"}) {
        QIcon::setThemeName(QString::fromLatin1(theme));
        if (QIcon::hasThemeIcon(QStringLiteral("go-previous"))) {
            return;
        }
    }
}

QIcon CommandIcon(const char* name) {
    const QString bundled = QStringLiteral(":/icons/%1.svg").arg(QLatin1String(name));
    if (QFile::exists(bundled)) {
        return QIcon(bundled);
    }
    return QIcon::fromTheme(QLatin1String(name));
}

}  // namespace lze
