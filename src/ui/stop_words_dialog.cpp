/*
 * Edits either the stop word list or the filter list as plain text with one entry per line; the
 * stopWords flag picks the object name, the title and the prompt. The caller passes the list text
 * in and, once the dialog is accepted, reads it back through Text(). Text() turns the editor's LF
 * line breaks into CR LF.
 */
#include "ui/stop_words_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/app.h"
#include "ui/control_names.h"
#include "ui/dialog_icons.h"

namespace lze {

CStopWordsDialog::CStopWordsDialog(const CLumoraZadozidEzerivuveApp& app, bool stopWords,
                                   const QString& text, QWidget* parent)
    : QDialog(parent), m_pEdit(new QPlainTextEdit(this)) {
    // Each mode gets its own object name, so the two uses can be told apart by name.
    setObjectName(stopWords ? QStringLiteral("stopWordsDialog") : QStringLiteral("filtersDialog"));
    setWindowTitle(app.Translate(stopWords ? "Edit Stop Words" : "Edit Filters"));
    setSizeGripEnabled(true);

    auto* prompt = new QLabel(
        app.Translate(
            stopWords ? "Enter Stop Words - words that will be ignored during keyword harvesting"
                      : "Enter filters - words and symbols that will be ignored during keyword "
                        "harvesting"),
        this);
    prompt->setObjectName(QStringLiteral("promptLabel"));
    prompt->setWordWrap(true);
    // The buddy lets the label's mnemonic move focus to the edit.
    prompt->setBuddy(m_pEdit);

    // One entry per line: long entries scroll rather than wrap, so a line is an entry.
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pEdit->setPlainText(text);
    Named(m_pEdit, "listEdit", prompt->text());

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(app.Translate("OK"), QDialogButtonBox::AcceptRole);
    ok->setIcon(ThemeIcon(*this, "dialog-ok", QStyle::SP_DialogOkButton));
    ok->setToolTip(app.Translate("OK"));
    Named(ok, "okButton", ok->text());
    QPushButton* cancel = buttons->addButton(app.Translate("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setIcon(ThemeIcon(*this, "dialog-cancel", QStyle::SP_DialogCancelButton));
    cancel->setToolTip(app.Translate("Cancel"));
    Named(cancel, "cancelButton", cancel->text());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_pEdit, 1);
    layout->addWidget(buttons);
    resize(420, 360);
    // The edit gets focus at once, so the user can type without clicking first.
    m_pEdit->setFocus();
}

QString CStopWordsDialog::Text() const {
    // The edit keeps lines apart with LF; the lists' texts and files use CR LF.
    QString text = m_pEdit->toPlainText();
    // Each LF becomes CR LF; for example, "a\nb\n" becomes "a\r\nb\r\n".
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text;
}

}  // namespace lze
