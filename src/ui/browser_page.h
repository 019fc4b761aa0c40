// The page inside the browser view: announces every navigation of the page before it starts
// and refuses new windows unless pop-ups are allowed.
#pragma once

#include <QWebEnginePage>
#include <functional>

namespace lze {

class CBrowserPage : public QWebEnginePage {
    Q_OBJECT
  public:
    CBrowserPage(QWebEngineProfile* profile, std::function<bool()> popupsAllowed,
                 QObject* parent = nullptr);

  signals:
    // Before every navigation of the page itself, redirects included; the frames inside it
    // (an advertisement, a video) are parts of the page, not pages. Every navigation goes
    // ahead.
    void NavigationRequested(const QUrl& url);
    void PopupRefused();

  protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;

  private:
    std::function<bool()> m_popupsAllowed;
};

}  // namespace lze
