#include "ui/results_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "ui/app.h"
#include "ui/keyword_list_model.h"

namespace lze {

namespace {

QPushButton* MakeExportButton(const QString& text, QStyle::StandardPixmap icon, QWidget* parent) {
    auto* button = new QPushButton(parent->style()->standardIcon(icon), text, parent);
    button->setIconSize(QSize(16, 16));
    button->setToolTip(text);
    // The exports arrive with the keyword commands.
    button->setEnabled(false);
    return button;
}

}  // namespace

CResultsDlg::CResultsDlg(const CLumoraZadozidEzerivuveApp& app, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_pCountLine(new QLabel(QStringLiteral("0") + app.Translate(" Keywords Harvested"), this)),
      m_pList(new QListView(this)),
      m_pModel(new CKeywordListModel(this)),
      m_pCopy(MakeExportButton(app.Translate("Copy"), QStyle::SP_FileDialogContentsView, this)),
      m_pSave(MakeExportButton(app.Translate("Save"), QStyle::SP_DialogSaveButton, this)),
      m_pMetaTag(
          MakeExportButton(app.Translate("Meta Tag"), QStyle::SP_FileDialogDetailedView, this)) {
    qRegisterMetaType<lze::PageHarvestPtr>();
    m_workers.setMaxThreadCount(1);

    m_pCountLine->setObjectName(QStringLiteral("countLine"));
    m_pCopy->setObjectName(QStringLiteral("copyButton"));
    m_pSave->setObjectName(QStringLiteral("saveButton"));
    m_pMetaTag->setObjectName(QStringLiteral("metaTagButton"));
    QFont countFont = m_pCountLine->font();
    countFont.setBold(true);
    m_pCountLine->setFont(countFont);

    // Thousands of rows stay fast with fixed-height rows and no per-row sizing.
    m_pList->setObjectName(QStringLiteral("keywordList"));
    m_pList->setModel(m_pModel);
    m_pList->setUniformItemSizes(true);
    m_pList->setLayoutMode(QListView::Batched);
    m_pList->setBatchSize(500);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(m_pCopy);
    buttons->addWidget(m_pSave);
    buttons->addWidget(m_pMetaTag);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    layout->addWidget(m_pCountLine);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
}

CResultsDlg::~CResultsDlg() {
    // A job in flight reports to this panel; let it finish first.
    m_workers.clear();
    m_workers.waitForDone();
}

void CResultsDlg::OnPageLoaded(CPageDelivery delivery) {
    auto* job = new CPageHarvestJob(++m_nSubmitted, std::move(delivery), m_app.Settings());
    connect(job, &CPageHarvestJob::Harvested, this, &CResultsDlg::OnHarvested,
            Qt::QueuedConnection);
    m_workers.start(job);
}

void CResultsDlg::OnHarvested(quint64 ticket, lze::PageHarvestPtr page, bool interactive) {
    m_nReceived = ticket;
    m_page = std::move(*page);
    if (interactive) {
        // A navigation announced after this page was handed in is still loading.
        const bool stillLoading = m_bLoading && ticket <= m_nLoadingAfter;
        RefreshList();
        if (stillLoading) {
            m_bLoading = true;
            m_pCountLine->setText(m_app.Translate("Loading"));
        }
    }
    // Autosave of the page's record belongs here.
    emit PageProcessed();
}

void CResultsDlg::ShowLoading() {
    m_bLoading = true;
    m_nLoadingAfter = m_nSubmitted;
    m_pCountLine->setText(m_app.Translate("Loading"));
}

void CResultsDlg::RefreshList() {
    m_bLoading = false;
    m_pCountLine->setText(QString::number(m_page.m_pageKeywords.size()) +
                          m_app.Translate(" Keywords Harvested"));
    m_pModel->SetKeywords(m_page.m_pageKeywords, m_app.Settings().bAreKeywordsCheckedByDefault);
}

void CResultsDlg::CheckAll() {
    m_pModel->CheckAll();
}

QString CResultsDlg::CountLine() const {
    return m_pCountLine->text();
}

}  // namespace lze
