// A multi-line text to harvest from: web page addresses or search keywords, typed, pasted
// or loaded from a file. The caller splits it into entries.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CEnterTextDialog : public QDialog {
    Q_OBJECT
  public:
    // title and prompt already translated.
    CEnterTextDialog(CLumoraZadozidEzerivuveApp& app, const QString& title, const QString& prompt,
                     QWidget* parent = nullptr);

    QString Text() const;
    QPlainTextEdit& Edit() const { return *m_pEdit; }

    // The clipboard's text replaces the whole edit; a clipboard without text changes nothing.
    void OnPaste();
    // Asks for a file (starting from the one loaded last) and shows its lines.
    void OnLoadFromFile();
    // The file's lines replace the edit; a file that cannot be read empties it.
    void LoadFile(const QString& path);

  private:
    CLumoraZadozidEzerivuveApp& m_app;
    QPlainTextEdit* m_pEdit;
};

}  // namespace lze
