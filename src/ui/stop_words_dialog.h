// Placeholder until the word-list editor lands.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CStopWordsDialog : public QDialog {
    Q_OBJECT
  public:
    CStopWordsDialog(const CLumoraZadozidEzerivuveApp& app, bool stopWords, const QString& text,
                     QWidget* parent = nullptr);
    QString Text() const;

  private:
    QPlainTextEdit* m_pEdit;
};

}  // namespace lze
