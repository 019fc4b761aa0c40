// The results panel: the keywords of the page processed last as a check list, with a count
// line above it and the export buttons below it. It owns the page state that the harvest
// pipeline fills.
#pragma once

#include <QThreadPool>
#include <QWidget>
#include <memory>

#include "pipeline/page_harvest.h"

class QLabel;
class QMenu;
class QListView;
class QPushButton;

namespace lze {

class CLumoraZadozidEzerivuveApp;
class CKeywordListModel;

using PageHarvestPtr = std::shared_ptr<CPageHarvest>;

class CResultsDlg : public QWidget {
    Q_OBJECT
  public:
    explicit CResultsDlg(const CLumoraZadozidEzerivuveApp& app, QWidget* parent = nullptr);
    ~CResultsDlg() override;

    // The pipeline runs on a worker; the page state and, for interactive pages, the list
    // follow when it is done. Only the newest page is taken.
    void OnPageLoaded(CPageDelivery delivery);

    // A page that a harvest run fetched: it replaces the page state and is listed.
    void ShowRunPage(const CPageHarvest& page);

    void ShowLoading();
    // The navigation that "Loading" announced showed the listed page again.
    void EndLoading();
    // A harvest run fetches a page that the list will show. A fetch that lists nothing (refused
    // by robots.txt, or the run stopped) ends with EndFetching, which gives the count line back
    // to the page listed, unless the browser is loading one.
    void ShowFetching();
    void EndFetching();
    void RefreshList();
    void CheckAll();

    // The exports of the checked keywords as listed.
    void OnCopy();
    void OnSave();
    void OnMetaTag();
    QString CopyText() const;
    QString MetaTagText() const;

    // The right-click menu of the panel and its list (the frame's "Result" menu).
    void SetContextMenu(QMenu* menu) { m_pContextMenu = menu; }
    // Follows the "editable list" setting.
    void SetEditable(bool editable);

    const CPageHarvest& Page() const { return m_page; }
    const CKeywordListModel& Keywords() const { return *m_pModel; }
    QString CountLine() const;
    // True while a page handed in has not come back from the pipeline.
    bool IsHarvesting() const { return m_nReceived < m_nSubmitted; }
    // The count line reads "Loading".
    bool IsLoading() const { return m_bLoading || m_bFetching; }

  signals:
    // The page state was replaced (after RefreshList for interactive pages).
    void PageProcessed();
    // A page of the browser was processed and listed.
    void PageShown();

  private:
    void OnHarvested(quint64 ticket, const PageHarvestPtr& page, bool interactive);
    void ShowContextMenu(QWidget* source, const QPoint& position);
    QString CountText() const;

    const CLumoraZadozidEzerivuveApp& m_app;
    QLabel* m_pCountLine;
    QListView* m_pList;
    CKeywordListModel* m_pModel;
    QPushButton* m_pCopy;
    QPushButton* m_pSave;
    QPushButton* m_pMetaTag;
    QMenu* m_pContextMenu = nullptr;

    CPageHarvest m_page;

    // One worker keeps pages in order; the tickets drop results that a newer page overtook.
    QThreadPool m_workers;
    quint64 m_nSubmitted = 0;
    quint64 m_nReceived = 0;
    // The page submitted last when "Loading" was shown.
    quint64 m_nLoadingAfter = 0;
    bool m_bLoading = false;
    bool m_bFetching = false;
};

}  // namespace lze
