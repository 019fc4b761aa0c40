/*
 * Wraps Qt's file dialog and clipboard for the exports. It provides the translated text-file
 * filter, a save dialog set up from a CSaveFileKind with its start folder and name taken from a
 * suggested path, and a clipboard write. The AskSaveFileName overload that takes the app only
 * fills a kind with the text filter, the "txt" suffix and "keywords.txt", then hands over to the
 * general one.
 */
#include "ui/file_dialogs.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "ui/app.h"
#include "ui/file_filter.h"

namespace lze {

QString TextFileFilter(const CLumoraZadozidEzerivuveApp& app) {
    return QtFileFilter(app.Translate("Text Files (*.txt)\n*.txt\nAll files (*.*)\n*.*\n"));
}

QString AskSaveFileName(QWidget* parent, const CLumoraZadozidEzerivuveApp& app,
                        const QString& title, const QString& suggested) {
    return AskSaveFileName(
        parent, title,
        CSaveFileKind{TextFileFilter(app), QStringLiteral("txt"), QStringLiteral("keywords.txt")},
        suggested);
}

QString AskSaveFileName(QWidget* parent, const QString& title, const CSaveFileKind& kind,
                        const QString& suggested) {
    QFileDialog dialog(parent, title);
    dialog.setObjectName(QStringLiteral("saveFileDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(kind.filter);
    dialog.setDefaultSuffix(kind.suffix);
    const QFileInfo info(suggested);
    // An empty or folder path opens in that folder (or the home folder) with the kind's default
    // name. Any other path is split: "C:/out/list.txt" opens in C:/out with "list.txt" selected,
    // even if the file does not exist yet.
    if (suggested.isEmpty() || info.isDir()) {
        dialog.setDirectory(suggested.isEmpty() ? QDir::homePath() : suggested);
        dialog.selectFile(kind.defaultName);
    } else {
        dialog.setDirectory(info.absolutePath());
        dialog.selectFile(info.fileName());
    }
    // A rejected dialog or an empty selection gives an empty QString, which callers take as
    // cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    // Only the first selected file counts, with native separators (backslashes on Windows).
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

void PutTextOnClipboard(const QString& text) {
    QClipboard* clipboard = QApplication::clipboard();
    clipboard->setText(text, QClipboard::Clipboard);
    if (clipboard->supportsSelection()) {
        clipboard->setText(text, QClipboard::Selection);
    }
}

}  // namespace lze
