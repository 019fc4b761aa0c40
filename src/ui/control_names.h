// Every control a user can reach carries a stable object name (tests and style sheets find it
// by that) and an accessible name (what a screen reader says), set together here.
#pragma once

#include <QString>
#include <QWidget>

namespace lze {

// A label's text as spoken: without its mnemonic marker and the padding before the edit.
inline QString SpokenText(QString text) {
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text.trimmed();
}

template <typename Widget>
Widget* Named(Widget* widget, const char* objectName, const QString& accessibleName) {
    widget->setObjectName(QString::fromLatin1(objectName));
    widget->setAccessibleName(SpokenText(accessibleName));
    return widget;
}

}  // namespace lze
