// Icons of the dialog buttons: the desktop theme's where it has one, the style's otherwise.
#pragma once

#include <QIcon>
#include <QStyle>
#include <QWidget>

namespace lze {

inline QIcon ThemeIcon(const QWidget& widget, const char* themeName,
                       QStyle::StandardPixmap fallback) {
    return QIcon::fromTheme(QString::fromLatin1(themeName), widget.style()->standardIcon(fallback));
}

}  // namespace lze
