// The results panel: the keywords of the page processed last as a check list, with a count
// line above it and the export buttons below it. It owns the page state that the harvest
// pipeline fills.
#pragma once

#include <QThreadPool>
#include <QWidget>

#include "results/page_harvest.h"
#include "ui/page_harvest_job.h"

class QLabel;
class QListView;
class QPushButton;

namespace lze {

class CLumoraZadozidEzerivuveApp;
class CKeywordListModel;

class CResultsDlg : public QWidget {
    Q_OBJECT
  public:
    explicit CResultsDlg(const CLumoraZadozidEzerivuveApp& app, QWidget* parent = nullptr);
    ~CResultsDlg() override;

    // The pipeline runs on a worker; the page state and, for interactive pages, the list
    // follow when it is done. Only the newest page is taken.
    void OnPageLoaded(CPageDelivery delivery);

    void ShowLoading();
    void RefreshList();
    void CheckAll();

    const CPageHarvest& Page() const { return m_page; }
    const CKeywordListModel& Keywords() const { return *m_pModel; }
    QString CountLine() const;
    // True while a page handed in has not come back from the pipeline.
    bool IsHarvesting() const { return m_nReceived < m_nSubmitted; }
    // The count line reads "Loading".
    bool IsLoading() const { return m_bLoading; }

  signals:
    // The page state was replaced (after RefreshList for interactive pages).
    void PageProcessed();

  private:
    void OnHarvested(quint64 ticket, lze::PageHarvestPtr page, bool interactive);

    const CLumoraZadozidEzerivuveApp& m_app;
    QLabel* m_pCountLine;
    QListView* m_pList;
    CKeywordListModel* m_pModel;
    QPushButton* m_pCopy;
    QPushButton* m_pSave;
    QPushButton* m_pMetaTag;

    CPageHarvest m_page;

    // One worker keeps pages in order; the tickets drop results that a newer page overtook.
    QThreadPool m_workers;
    quint64 m_nSubmitted = 0;
    quint64 m_nReceived = 0;
    // The page submitted last when "Loading" was shown.
    quint64 m_nLoadingAfter = 0;
    bool m_bLoading = false;
};

}  // namespace lze
