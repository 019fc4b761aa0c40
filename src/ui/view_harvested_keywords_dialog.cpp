/*
 * Shows the harvested keywords as one editable text under a count line, and lets the user copy the
 * text, save it or ask for the site report. The keywords are joined by CopyText, converted from
 * Windows-1251 to UTF-8 and stripped of CR, so the editor holds lines ended by LF only. Copy and
 * Save both use ExportText, which restores CR LF line ends and a final line break. Because the
 * text is editable, any edits are copied and saved too. The Site Report button only emits
 * siteReportAsked; whoever connects to that signal opens the report.
 */
#include "ui/view_harvested_keywords_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/charset.h"
#include "pipeline/export.h"
#include "ui/app.h"
#include "ui/file_dialogs.h"
#include "ui/icons.h"

namespace lze {

CViewHarvestingResultsDialog::CViewHarvestingResultsDialog(const CLumoraZadozidEzerivuveApp& app,
                                                           const StringList& keywords,
                                                           QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_pCountLine(new QLabel(this)),
      m_pEdit(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("viewHarvestedKeywordsDialog"));
    setWindowTitle(app.Translate("View Harvested Keywords"));
    setSizeGripEnabled(true);
    resize(480, 520);

    m_pCountLine->setObjectName(QStringLiteral("countLine"));
    // The count is the size of the list passed in; it does not follow later edits to the text.
    m_pCountLine->setText(QString::number(keywords.size()) +
                          app.Translate(" keywords were successfully harvested"));
    m_pEdit->setObjectName(QStringLiteral("keywordsEdit"));
    m_pEdit->setAccessibleName(app.Translate("Keywords"));
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    QString text = QString::fromStdString(Windows1251ToUtf8(lze::CopyText(keywords)));
    // Removing CR leaves LF-only lines, the form the plain-text editor works in.
    text.remove(QLatin1Char('\r'));
    m_pEdit->setPlainText(text);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* copy = buttons->addButton(app.Translate("Copy"), QDialogButtonBox::ActionRole);
    QPushButton* save = buttons->addButton(app.Translate("Save"), QDialogButtonBox::ActionRole);
    QPushButton* report =
        buttons->addButton(app.Translate("Site Report..."), QDialogButtonBox::ActionRole);
    QPushButton* close = buttons->addButton(app.Translate("Close"), QDialogButtonBox::RejectRole);
    report->setObjectName(QStringLiteral("siteReportButton"));
    report->setIcon(CommandIcon("x-office-spreadsheet"));
    copy->setObjectName(QStringLiteral("copyButton"));
    save->setObjectName(QStringLiteral("saveButton"));
    close->setObjectName(QStringLiteral("closeButton"));
    copy->setIcon(CommandIcon("edit-copy"));
    save->setIcon(CommandIcon("document-save"));
    close->setIcon(CommandIcon("window-close"));
    // Tooltips and accessible names repeat each button's translated text. autoDefault is off so
    // Enter does not press a button.
    for (QPushButton* button : {copy, save, report, close}) {
        button->setToolTip(button->text());
        button->setAccessibleName(button->text());
        button->setAutoDefault(false);
    }
    connect(copy, &QPushButton::clicked, this, &CViewHarvestingResultsDialog::OnCopy);
    connect(save, &QPushButton::clicked, this, &CViewHarvestingResultsDialog::OnSave);
    // Connects a signal to a signal: the click only emits siteReportAsked.
    connect(report, &QPushButton::clicked, this, &CViewHarvestingResultsDialog::siteReportAsked);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pCountLine);
    layout->addWidget(m_pEdit, 1);
    layout->addWidget(buttons);
}

// Replaces the count line with a message giving the skipped and failed counts.
void CViewHarvestingResultsDialog::SayNoPageWasHarvested(int skipped, int failed) {
    m_pCountLine->setText(m_app.Translate("No page could be harvested (%1 skipped, %2 failed)")
                              .arg(skipped)
                              .arg(failed));
}

QString CViewHarvestingResultsDialog::CountLine() const {
    return m_pCountLine->text();
}

// Adds a final LF if it is missing, then turns each LF into CR LF. For example, "a\nb" becomes
// "a\r\nb\r\n". An empty text stays empty.
QString CViewHarvestingResultsDialog::ExportText() const {
    QString text = m_pEdit->toPlainText();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) {
        text += QLatin1Char('\n');
    }
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void CViewHarvestingResultsDialog::OnCopy() {
    PutTextOnClipboard(ExportText());
}

void CViewHarvestingResultsDialog::OnSave() {
    // An empty path means the user cancelled, so nothing is written.
    const QString path = AskSaveFileName(this, m_app, m_app.Translate("Save"));
    if (path.isEmpty()) {
        return;
    }
    // toStdString gives UTF-8, which is the encoding SaveUtf8KeywordText writes.
    const CSaveResult result = SaveUtf8KeywordText(path.toStdString(), ExportText().toStdString());
    if (!result.ok) {
        QMessageBox::critical(this, QStringLiteral("Can't Save Keywords"),
                              QString::fromStdString(result.message));
    }
}

}  // namespace lze
