/*
 * Builds the results panel and moves browser pages through the harvest pipeline on a one-thread
 * pool. OnPageLoaded numbers each submission through m_nSubmitted. OnHarvested records the ticket
 * in m_nReceived and takes the page state; for interactive pages it also relists the page and
 * emits PageShown. The count line is shared by browser loading, run fetching and the keyword
 * count, and each end call writes the count only when no other state still holds the line. The
 * exports read the checked keywords from the model in the engine's code page.
 */
#include "ui/results_dlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "engine/charset.h"
#include "pipeline/export.h"
#include "ui/app.h"
#include "ui/file_dialogs.h"
#include "ui/icons.h"
#include "ui/keyword_list_model.h"
#include "ui/run_then_callback.h"

namespace lze {

namespace {

// The text serves as label, tooltip and accessible name alike.
QPushButton* MakeExportButton(const QString& text, const char* icon, QWidget* parent) {
    auto* button = new QPushButton(CommandIcon(icon), text, parent);
    button->setIconSize(QSize(16, 16));
    button->setToolTip(text);
    button->setAccessibleName(text);
    return button;
}

// The page state is move-only; a run keeps its pages, the panel lists a copy.
CPageHarvest CopyOf(const CPageHarvest& page) {
    // Only the address, the keywords and the result addresses are carried over; every other member
    // starts at its default.
    CPageHarvest copy;
    copy.m_strPageUrl = page.m_strPageUrl;
    copy.m_pageKeywords = page.m_pageKeywords;
    copy.m_resultUrls = page.m_resultUrls;
    return copy;
}

}  // namespace

CResultsDlg::CResultsDlg(const CLumoraZadozidEzerivuveApp& app, QWidget* parent)
    : QWidget(parent),
      m_app(app),
      m_pCountLine(new QLabel(QStringLiteral("0") + app.Translate(" Keywords Harvested"), this)),
      m_pList(new QListView(this)),
      m_pModel(new CKeywordListModel(this)),
      m_pCopy(MakeExportButton(app.Translate("Copy"), "edit-copy", this)),
      m_pSave(MakeExportButton(app.Translate("Save"), "document-save", this)),
      m_pMetaTag(MakeExportButton(app.Translate("Meta Tag"), "lze-meta-tag", this)) {
    // With a single thread, jobs finish in the order they were submitted, so tickets reach
    // OnHarvested in rising order.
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
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setAccessibleName(app.Translate("Keywords"));
    m_pCountLine->setAccessibleName(app.Translate("Results dialog"));
    SetEditable(app.Settings().bIsKeywordListEditable);

    // Both the panel and its list raise the request, and the position is in the raising widget's
    // coordinates, so that widget is captured for mapToGlobal.
    for (QWidget* widget : {static_cast<QWidget*>(this), static_cast<QWidget*>(m_pList)}) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [this, widget](const QPoint& position) { ShowContextMenu(widget, position); });
    }
    connect(m_pCopy, &QPushButton::clicked, this, &CResultsDlg::OnCopy);
    connect(m_pSave, &QPushButton::clicked, this, &CResultsDlg::OnSave);
    connect(m_pMetaTag, &QPushButton::clicked, this, &CResultsDlg::OnMetaTag);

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
    // The counter goes up before the job starts, so IsHarvesting is true until this ticket comes
    // back.
    const quint64 ticket = ++m_nSubmitted;
    // Read before the delivery is moved into the lambda.
    const bool interactive = delivery.interactive;
    RunThenCallback(
        m_workers, this,
        [delivery = std::move(delivery), settings = CHarvestSettings(m_app.Settings())] {
            auto page = std::make_shared<CPageHarvest>();
            page->OnPageLoaded(delivery, settings);
            return PageHarvestPtr(std::move(page));
        },
        [this, ticket, interactive](const PageHarvestPtr& page) {
            OnHarvested(ticket, page, interactive);
        });
}

void CResultsDlg::ShowRunPage(const CPageHarvest& page) {
    m_page = CopyOf(page);
    RefreshList();
    // No ticket changes: a browser page still in the pipeline can replace this page when it
    // arrives.
    emit PageProcessed();
}

void CResultsDlg::OnHarvested(quint64 ticket, const PageHarvestPtr& page, bool interactive) {
    // Jobs arrive in order, so once the newest ticket is in, m_nReceived equals m_nSubmitted and
    // IsHarvesting turns false.
    m_nReceived = ticket;
    // The worker is done with it; nothing else reads it.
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
    emit PageProcessed();
    // A page that is not interactive replaces the state without relisting or emitting PageShown,
    // so the autosave skips it.
    if (interactive) {
        emit PageShown();
    }
}

void CResultsDlg::ShowLoading() {
    m_bLoading = true;
    // Any page with a ticket up to this value was handed in before the navigation began.
    m_nLoadingAfter = m_nSubmitted;
    m_pCountLine->setText(m_app.Translate("Loading"));
}

void CResultsDlg::EndLoading() {
    m_bLoading = false;
    // A page still in the pipeline sets the count line when it is listed.
    if (!m_bFetching && !IsHarvesting()) {
        m_pCountLine->setText(CountText());
    }
}

void CResultsDlg::ShowFetching() {
    m_bFetching = true;
    m_pCountLine->setText(m_app.Translate("Loading"));
}

void CResultsDlg::EndFetching() {
    // A call with no fetch open leaves the count line alone.
    if (!m_bFetching) {
        return;
    }
    m_bFetching = false;
    if (!m_bLoading) {
        m_pCountLine->setText(CountText());
    }
}

QString CResultsDlg::CountText() const {
    // Example: 12 keywords give "12" followed by the translated suffix.
    return QString::number(m_page.m_pageKeywords.size()) + m_app.Translate(" Keywords Harvested");
}

void CResultsDlg::RefreshList() {
    // A freshly listed page ends both the loading and the fetching states.
    m_bLoading = false;
    m_bFetching = false;
    m_pCountLine->setText(CountText());
    // Every row starts checked or unchecked according to the setting at the time of listing.
    m_pModel->SetKeywords(m_page.m_pageKeywords, m_app.Settings().bAreKeywordsCheckedByDefault);
    // A new page is read from its first keyword, wherever the last one was scrolled to.
    m_pList->scrollToTop();
}

void CResultsDlg::CheckAll() {
    m_pModel->CheckAll();
}

void CResultsDlg::SetEditable(bool editable) {
    m_pModel->SetEditable(editable);
    // Editing starts on a double click or the platform's edit key; a read-only list starts none.
    m_pList->setEditTriggers(editable ? QAbstractItemView::DoubleClicked |
                                            QAbstractItemView::EditKeyPressed
                                      : QAbstractItemView::NoEditTriggers);
}

QString CResultsDlg::CopyText() const {
    // The model holds Windows-1251 text, which is converted to UTF-8 before it becomes a QString.
    return QString::fromStdString(Windows1251ToUtf8(lze::CopyText(m_pModel->CheckedKeywords())));
}

QString CResultsDlg::MetaTagText() const {
    return QString::fromStdString(Windows1251ToUtf8(lze::MetaTagText(m_pModel->CheckedKeywords())));
}

void CResultsDlg::OnCopy() {
    PutTextOnClipboard(CopyText());
}

void CResultsDlg::OnMetaTag() {
    PutTextOnClipboard(MetaTagText());
}

void CResultsDlg::OnSave() {
    // The file gets the engine's code-page text unconverted, unlike the clipboard. The text is
    // built before the dialog opens.
    const std::string text = lze::CopyText(m_pModel->CheckedKeywords());
    const QString path = AskSaveFileName(window(), m_app, m_app.Translate("Save"));
    // An empty path means the user cancelled.
    if (path.isEmpty()) {
        return;
    }
    const CSaveResult result = SaveKeywordText(path.toStdString(), text);
    if (!result.ok) {
        // The caption is the program's own and stays in English.
        QMessageBox::critical(this, QStringLiteral("Can't Save Keywords"),
                              QString::fromStdString(result.message));
    }
}

void CResultsDlg::ShowContextMenu(QWidget* source, const QPoint& position) {
    // Until a menu is set, a right click does nothing.
    if (m_pContextMenu != nullptr) {
        m_pContextMenu->popup(source->mapToGlobal(position));
    }
}

QString CResultsDlg::CountLine() const {
    return m_pCountLine->text();
}

}  // namespace lze
