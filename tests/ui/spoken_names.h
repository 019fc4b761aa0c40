// Screen readers, and the acceptance checks, find a control by its spoken name.
#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QStringList>
#include <QWebEngineView>
#include <QWidget>

namespace lze::test {

// The controls under root that a user reaches (shown, and taking the focus or a click)
// without a name that a screen reader can speak. A part that hands its focus to its control
// (a combo box's line) is spoken as that control; a web page names its own parts.
inline QStringList UnnamedControls(QWidget* root) {
    QStringList unnamed;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        const bool reachable = (widget->focusPolicy() & Qt::TabFocus) != 0 ||
                               qobject_cast<QAbstractButton*>(widget) != nullptr;
        if (!reachable || !widget->isVisibleTo(root) || widget->focusProxy() != nullptr) {
            continue;
        }
        bool inPage = false;
        for (QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget()) {
            inPage = inPage || qobject_cast<QWebEngineView*>(up) != nullptr;
        }
        if (inPage) {
            continue;
        }
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
        if (spoken == nullptr || spoken->text(QAccessible::Name).trimmed().isEmpty()) {
            unnamed << QStringLiteral("%1 '%2'").arg(
                QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
        }
    }
    return unnamed;
}

}  // namespace lze::test
