// The browser view: the client area of the main frame. Every page that finishes loading in
// it goes, address and HTML, to the page harvest; pop-ups and images follow the settings.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "pipeline/page_harvest.h"

class QWebEngineLoadingInfo;
class QWebEngineProfile;
class QWebEngineView;

namespace lze {

class CLumoraZadozidEzerivuveApp;
class CBrowserPage;

class CLumoraZadozidEzerivuveView : public QWidget {
    Q_OBJECT
  public:
    explicit CLumoraZadozidEzerivuveView(const CLumoraZadozidEzerivuveApp& app,
                                         QWidget* parent = nullptr);
    ~CLumoraZadozidEzerivuveView() override;

    void Navigate(const QString& address);
    // Navigates once the page now loading has finished (at once when idle).
    void NavigateAfterCurrentLoad(const QString& address);
    // Hands the page on display to the harvest again, even when its HTML is unchanged.
    void RefreshHarvest();
    void Back();
    void Forward();
    void Stop();
    void Refresh();
    bool IsBusy() const { return m_bBusy; }
    QUrl CurrentUrl() const;

    QWebEngineView* Browser() const { return m_pBrowser; }

    // The address of the latest navigation announced, and the HTML (Windows-1251) last
    // handed to the harvest after a completed navigation, with its address.
    std::string m_strUrl;
    std::string m_strLastSource;
    std::string m_strLastSourceUrl;

  signals:
    void BeforeNavigate(const QUrl& url);
    // A completed navigation whose HTML or address differs from the last one handed on, or
    // one that failed (handed on as an empty page).
    void PageLoaded(const lze::CPageDelivery& delivery);
    // A completed navigation that showed the page handed on last again (a reload).
    void PageUnchanged();
    // A navigation that left the page on display as it was (a download, Stop before the new
    // page came): shown is that page's address.
    void NavigationAbandoned(const QUrl& shown);
    void PopupRefused();

  private:
    void OnLoadingChanged(const QWebEngineLoadingInfo& info);
    void OnBeforeNavigate(const QUrl& url);
    void OnNavigateComplete();
    void OnSourceReady(std::string url, const QString& html);
    void ShowLoadError(const QString& url);

    const CLumoraZadozidEzerivuveApp& m_app;
    QWebEngineProfile* m_pProfile;
    CBrowserPage* m_pPage;
    QWebEngineView* m_pBrowser;
    bool m_bBusy = false;
    // The load about to start was announced by its navigation request.
    bool m_bAnnounced = false;
    // The last load failed and the browser shows its own error page in place of the page;
    // the browser's reason.
    bool m_bErrorPage = false;
    QString m_strLoadError;
    // The last load was stopped or turned into a download.
    bool m_bStopped = false;
    bool m_bClosing = false;
};

}  // namespace lze
