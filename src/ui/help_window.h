// The program's own documents (its help, its README) in a window of their own: reading them
// leaves the page on display, its keywords and their checks as they are.
#pragma once

#include <QDialog>
#include <QUrl>

class QTextBrowser;

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CHelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit CHelpWindow(const CLumoraZadozidEzerivuveApp& app, QWidget* parent = nullptr);

    // A document that ships inside the program: HTML, or Markdown for a ".txt" or ".md" one.
    void ShowDocument(const QUrl& document);
    QTextBrowser& Browser() const { return *m_pBrowser; }

    // The help in the interface language.
    static QUrl HelpContents(bool russian);

  private:
    QTextBrowser* m_pBrowser;
};

}  // namespace lze
