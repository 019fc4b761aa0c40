#include "ui/browser_page.h"

#include <QWebEngineView>

namespace lze {

CBrowserPage::CBrowserPage(QWebEngineProfile* profile, std::function<bool()> popupsAllowed,
                           QObject* parent)
    : QWebEnginePage(profile, parent), m_popupsAllowed(std::move(popupsAllowed)) {}

bool CBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) {
    // A frame's address announced as the page's put it into the address line (where Go
    // would crawl from it) and filed the page's keywords under it.
    if (isMainFrame) {
        emit NavigationRequested(url);
    }
    return true;
}

QWebEnginePage* CBrowserPage::createWindow(WebWindowType) {
    if (!m_popupsAllowed()) {
        emit PopupRefused();
        return nullptr;
    }
    // An allowed pop-up is a plain browser window of its own; its pages are not harvested.
    // It hangs off the view so that it goes before the view's profile.
    auto* window = new QWebEngineView(qobject_cast<QWidget*>(parent()));
    window->setWindowFlag(Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto* page = new QWebEnginePage(profile(), window);
    window->setPage(page);
    window->resize(800, 600);
    window->show();
    return page;
}

}  // namespace lze
