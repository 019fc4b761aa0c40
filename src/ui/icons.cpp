#include "ui/icons.h"

#include <QFile>

namespace lze {

void ChooseIconTheme() {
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
