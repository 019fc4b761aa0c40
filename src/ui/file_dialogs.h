// The file dialogs of the exports and autosave, and the clipboard hand-over.
#pragma once

#include <QString>

class QWidget;

namespace lze {

class CLumoraZadozidEzerivuveApp;

// The translated "Text Files (*.txt)" / "All files (*.*)" pairs as a file dialog filter.
QString TextFileFilter(const CLumoraZadozidEzerivuveApp& app);

// The save-file dialog of the keyword exports and autosave: "keywords.txt" in the folder
// `suggested` (or `suggested` itself when it names a file; the home folder when empty), ".txt"
// added to a name without one, the overwrite prompt on. Empty when cancelled.
QString AskSaveFileName(QWidget* parent, const CLumoraZadozidEzerivuveApp& app,
                        const QString& title, const QString& suggested = {});

// What a save-file dialog offers: its filter (as QtFileFilter gives it), the suffix added to a
// name without one, and the name first shown.
struct CSaveFileKind {
    QString filter;
    QString suffix;
    QString defaultName;
};
QString AskSaveFileName(QWidget* parent, const QString& title, const CSaveFileKind& kind,
                        const QString& suggested = {});

// Replaces the clipboard's content with the text, and the X11 selection's where there is one.
void PutTextOnClipboard(const QString& text);

}  // namespace lze
