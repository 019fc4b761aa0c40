#include "ui/browser_view.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include "engine/charset.h"
#include "ui/app.h"
#include "ui/browser_page.h"

namespace lze {

namespace {

// A profile without a storage name keeps nothing on disk: no cache, no cookies file.
QWebEngineProfile* MakeProfile(const CSettingsRecord& settings, QObject* parent) {
    auto* profile = new QWebEngineProfile(parent);
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    QWebEngineSettings* s = profile->settings();
    // Pages are read, not run: no scripts, no plug-ins; images as the user chose.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadImages, settings.bIsImagesAllowed);
    return profile;
}

}  // namespace

CLumoraZadozidEzerivuveView::CLumoraZadozidEzerivuveView(const CLumoraZadozidEzerivuveApp& app,
                                                         QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_pProfile(MakeProfile(app.Settings(), this)),
      m_pPage(new CBrowserPage(
          m_pProfile, [&app] { return app.Settings().bIsPopupsAllowed; }, this)),
      m_pBrowser(new QWebEngineView(this)) {
    m_pBrowser->setPage(m_pPage);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pBrowser);

    connect(m_pPage, &CBrowserPage::NavigationRequested, this,
            &CLumoraZadozidEzerivuveView::OnBeforeNavigate);
    connect(m_pPage, &CBrowserPage::PopupRefused, this, &CLumoraZadozidEzerivuveView::PopupRefused);
    connect(m_pPage, &QWebEnginePage::loadingChanged, this,
            &CLumoraZadozidEzerivuveView::OnLoadingChanged);
    connect(m_pPage, &QWebEnginePage::loadFinished, this, [this] {
        m_bBusy = false;
        m_bAnnounced = false;
        OnNavigateComplete();
    });
}

CLumoraZadozidEzerivuveView::~CLumoraZadozidEzerivuveView() {
    // A page going away answers its pending source requests, empty: they find the view
    // half gone and must leave it alone.
    m_bClosing = true;
    // Pages (the view's and any pop-up's) must go before their profile.
    qDeleteAll(findChildren<QWebEngineView*>(Qt::FindDirectChildrenOnly));
    delete m_pPage;
    delete m_pProfile;
}

void CLumoraZadozidEzerivuveView::Navigate(const QString& address) {
    m_pBrowser->load(QUrl::fromUserInput(address));
}

void CLumoraZadozidEzerivuveView::NavigateAfterCurrentLoad(const QString& address) {
    if (!m_bBusy && !m_pBrowser->url().isEmpty()) {
        Navigate(address);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection =
        connect(m_pPage, &QWebEnginePage::loadFinished, this, [this, address, connection] {
            disconnect(*connection);
            Navigate(address);
        });
}

void CLumoraZadozidEzerivuveView::RefreshHarvest() {
    m_strLastSource.clear();
    m_pBrowser->load(m_pBrowser->url());
}

void CLumoraZadozidEzerivuveView::Back() {
    m_pBrowser->back();
}
void CLumoraZadozidEzerivuveView::Forward() {
    m_pBrowser->forward();
}
void CLumoraZadozidEzerivuveView::Stop() {
    m_pBrowser->stop();
}
void CLumoraZadozidEzerivuveView::Refresh() {
    m_pBrowser->reload();
}

QUrl CLumoraZadozidEzerivuveView::CurrentUrl() const {
    return m_pBrowser->url();
}

void CLumoraZadozidEzerivuveView::OnLoadingChanged(const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) {
        m_bStopped = true;
        return;
    }
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
        // A server's own error page (a 404 with its text) is a page like any other.
        m_bErrorPage = info.isErrorPage();
        m_strLoadError = info.errorString();
        return;
    }
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus) {
        return;
    }
    m_bBusy = true;
    m_bErrorPage = false;
    m_bStopped = false;
    // Some loads (about:blank among them) never ask for permission; announce them here.
    if (!m_bAnnounced) {
        OnBeforeNavigate(info.url());
    }
    m_bAnnounced = false;
}

void CLumoraZadozidEzerivuveView::OnBeforeNavigate(const QUrl& url) {
    m_bAnnounced = true;
    m_strUrl = url.toString(QUrl::FullyEncoded).toStdString();
    emit BeforeNavigate(url);
}

void CLumoraZadozidEzerivuveView::OnNavigateComplete() {
    // The page is read under the address announced last, as it stands now. By the time the
    // source arrives the browser has said whether the load failed.
    QPointer<CLumoraZadozidEzerivuveView> self(this);
    m_pPage->toHtml([self, url = m_strUrl](const QString& html) {
        if (self && !self->m_bClosing) {
            self->OnSourceReady(url, html);
        }
    });
}

void CLumoraZadozidEzerivuveView::OnSourceReady(std::string url, const QString& html) {
    const QUrl shown = m_pBrowser->url();
    if (m_bStopped && shown.toString(QUrl::FullyEncoded).toStdString() != url) {
        // The new page never came: the one on display stays, under its own address, and is
        // not harvested again under the address that was asked for.
        m_strUrl = shown.toString(QUrl::FullyEncoded).toStdString();
        emit NavigationAbandoned(shown);
        return;
    }
    if (m_bErrorPage) {
        // The browser's error page for an address that gave no page is its own markup, not
        // the page's: the address is harvested as an empty page, as a run does, each time.
        m_strLastSource.clear();
        ShowLoadError(QString::fromStdString(url));
        emit PageLoaded(CPageDelivery{std::move(url), std::string(), true, true});
        return;
    }
    // The browser has decoded the page already; the harvest gets it in its own code page.
    std::string source = html.toUtf8().toStdString();
    Utf8PageToWindows1251InPlace(source);
    // A reload of the same page is not harvested again; the same HTML at another address
    // is another page (an address with and without "index.html").
    if (source == m_strLastSource && url == m_strLastSourceUrl) {
        emit PageUnchanged();
        return;
    }
    m_strLastSource = source;
    m_strLastSourceUrl = url;
    emit PageLoaded(CPageDelivery{std::move(url), std::move(source), true, true});
}

void CLumoraZadozidEzerivuveView::ShowLoadError(const QString& url) {
    // That error page draws its text by script, and pages run none here: without this it
    // stays blank. The text goes in as text, never as markup, in the program's own world.
    const QJsonArray texts{m_app.Translate("The page could not be loaded"), url, m_strLoadError};
    const QString script =
        QStringLiteral(
            "(function (t) {"
            "  const body = document.createElement('body');"
            "  for (const [tag, text] of [['h2', t[0]], ['p', t[1]], ['p', t[2]]]) {"
            "    const e = document.createElement(tag); e.textContent = text; body.append(e);"
            "  }"
            "  document.documentElement.replaceChildren(document.createElement('head'), body);"
            "})(%1)")
            .arg(QString::fromUtf8(QJsonDocument(texts).toJson(QJsonDocument::Compact)));
    m_pPage->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

}  // namespace lze
