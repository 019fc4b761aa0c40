#include "ui/browser_page.h"

#include <QWebEngineView>

namespace lze {

CBrowserPage::CBrowserPage(QWebEngineProfile* profile, std::function<bool()> popupsAllowed,
                           QObject* parent)
    : QWebEnginePage(profile, parent), m_popupsAllowed(std::move(popupsAllowed)) {}

bool CBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType, bool) {
    emit NavigationRequested(url);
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
