#include "ui/file_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "ui/app.h"

namespace lze {

QString TextFileFilter(const CLumoraZadozidEzerivuveApp& app) {
    // Description and pattern lines alternate; a dialog filter wants "Description (patterns)".
    const QStringList lines = app.Translate("Text Files (*.txt)\n*.txt\nAll files (*.*)\n*.*\n")
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        QString description = lines[i];
        const QString pattern =
            lines[i + 1] == QLatin1String("*.*") ? QStringLiteral("*") : lines[i + 1];
        const qsizetype bracket = description.indexOf(QLatin1Char('('));
        if (bracket >= 0) {
            description.truncate(bracket);
        }
        filters << description.trimmed() + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return filters.join(QStringLiteral(";;"));
}

QString AskSaveFileName(QWidget* parent, const CLumoraZadozidEzerivuveApp& app,
                        const QString& title, const QString& suggested) {
    QString start = QDir::home().filePath(QStringLiteral("keywords.txt"));
    if (!suggested.isEmpty()) {
        const QFileInfo info(suggested);
        start = info.isDir() ? QDir(suggested).filePath(QStringLiteral("keywords.txt")) : suggested;
    }
    QString path = QFileDialog::getSaveFileName(parent, title, start, TextFileFilter(app));
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".txt");
    }
    return path;
}

void PutTextOnClipboard(const QString& text) {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection()) {
        clipboard->setText(text, QClipboard::Selection);
    }
}

}  // namespace lze
