// The editor of the stop word list or, in its filter mode, of the filter list, as text with
// one entry per line. It only edits: the caller decides what the text becomes.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CStopWordsDialog : public QDialog {
    Q_OBJECT
  public:
    // stopWords true edits stop words, false filters; `text` is the list as its editor shows
    // it (every entry followed by CR LF).
    CStopWordsDialog(const CLumoraZadozidEzerivuveApp& app, bool stopWords, const QString& text,
                     QWidget* parent = nullptr);

    // The edited text, every line ended by CR LF as the lists' texts are.
    QString Text() const;

  private:
    QPlainTextEdit* m_pEdit;
};

}  // namespace lze
