/*
 * Builds the text-entry dialog: a prompt label over a plain-text edit, with OK and Cancel plus two
 * action buttons, Paste and Load From File. Paste and Load each replace the whole edit. Paste
 * takes the clipboard's text. Load takes a file picked in an open-file dialog whose start path is
 * read from the app's store and written back after each pick, so the next Load starts at the last
 * file chosen. Text returns the edit as it stands, so the caller reads it after exec returns.
 */
#include "ui/enter_text_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/text_files.h"
#include "ui/app.h"
#include "ui/file_dialogs.h"
#include "ui/icons.h"

namespace lze {

CEnterTextDialog::CEnterTextDialog(CLumoraZadozidEzerivuveApp& app, const QString& title,
                                   const QString& prompt, QWidget* parent)
    : QDialog(parent), m_app(app), m_pEdit(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("enterTextDialog"));
    setWindowTitle(title);
    setSizeGripEnabled(true);
    resize(520, 360);

    auto* promptLabel = new QLabel(prompt, this);
    promptLabel->setWordWrap(true);
    // A mnemonic in the prompt moves the focus to the edit, and screen readers announce the edit
    // by the same prompt text.
    promptLabel->setBuddy(m_pEdit);
    m_pEdit->setObjectName(QStringLiteral("textEdit"));
    m_pEdit->setAccessibleName(prompt);
    // Without wrapping, each typed, pasted or loaded address or keyword stays on one visual line,
    // so what is shown line by line is what the caller splits.
    m_pEdit->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    // Only Cancel is relabelled through the app's translation; OK keeps Qt's own text.
    cancel->setText(app.Translate("Cancel"));
    QPushButton* paste = buttons->addButton(app.Translate("Paste"), QDialogButtonBox::ActionRole);
    QPushButton* load =
        buttons->addButton(app.Translate("Load From File"), QDialogButtonBox::ActionRole);
    paste->setObjectName(QStringLiteral("pasteButton"));
    load->setObjectName(QStringLiteral("loadFromFileButton"));
    paste->setIcon(CommandIcon("edit-paste"));
    load->setIcon(CommandIcon("document-open"));
    // Tooltips and accessible names drop the '&' mnemonic markers, so a button text such as
    // "&Cancel" gives "Cancel".
    for (QPushButton* button : {ok, cancel, paste, load}) {
        const QString text = button->text().remove(QLatin1Char('&'));
        button->setToolTip(text);
        button->setAccessibleName(text);
    }
    // ActionRole buttons emit neither accepted nor rejected, so Paste and Load From File leave the
    // dialog open; only OK and Cancel close it.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(paste, &QPushButton::clicked, this, &CEnterTextDialog::OnPaste);
    connect(load, &QPushButton::clicked, this, &CEnterTextDialog::OnLoadFromFile);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel);
    // Stretch factor 1 gives the edit all extra height when the resizable dialog grows.
    layout->addWidget(m_pEdit, 1);
    layout->addWidget(buttons);
    // Focus goes to the edit, so typing can start at once.
    m_pEdit->setFocus();
}

QString CEnterTextDialog::Text() const {
    return m_pEdit->toPlainText();
}

void CEnterTextDialog::OnPaste() {
    const QMimeData* clipboard = QApplication::clipboard()->mimeData();
    // The clipboard may hold no data at all (null) or no text; in both cases the edit keeps what
    // it has.
    if (clipboard != nullptr && clipboard->hasText()) {
        m_pEdit->setPlainText(clipboard->text());
    }
}

void CEnterTextDialog::OnLoadFromFile() {
    // The start point is the path stored by an earlier pick, under the same section and key
    // written below.
    const QString last = QString::fromStdString(
        m_app.Store().ReadString(kEnterTextDialogSection, kLastTextFileKey, "Keywords"));
    const QString path = QFileDialog::getOpenFileName(this, m_app.Translate("Load From File"), last,
                                                      TextFileFilter(m_app));
    // Cancelling the file dialog gives an empty path: nothing is stored and the edit is unchanged.
    if (path.isEmpty()) {
        return;
    }
    // The path is stored before the file is read, so even a file that then fails to load becomes
    // the next start point.
    m_app.Store().WriteString(kEnterTextDialogSection, kLastTextFileKey, path.toStdString());
    LoadFile(path);
}

void CEnterTextDialog::LoadFile(const QString& path) {
    // The file layer gives its lines with CR LF; the edit shows them one per line. The text
    // stays UTF-8, so that an address keeps the letters Windows-1251 lacks, as when typed.
    QString text = QString::fromStdString(LoadTextFileUtf8(path.toStdString()));
    // Only CR LF pairs are joined; a lone CR or LF is left as it is.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_pEdit->setPlainText(text);
}

}  // namespace lze
