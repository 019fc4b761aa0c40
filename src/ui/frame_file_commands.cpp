// The File, View, Edit and Help commands: printing, the empty document, the focus between
// panes, the help page and the about box.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusBar>
#include <QWebEngineView>

#include "app/text_files.h"
#include "ui/about_dialog.h"
#include "ui/address_combo.h"
#include "ui/app.h"
#include "ui/browser_view.h"
#include "ui/file_dialogs.h"
#include "ui/harvest_bar.h"
#include "ui/help_window.h"
#include "ui/main_frame.h"
#include "ui/results_dlg.h"

namespace lze {

namespace {

// The document type: its files hold nothing.
QString DocumentFilter(const CLumoraZadozidEzerivuveApp& app) {
    // Gives the translated title followed by " Files (*.lkh)", then an "All files (*)" entry.
    return app.Translate(CLumoraZadozidEzerivuveApp::kTitle) +
           QStringLiteral(" Files (*.lkh);;All files (*)");
}

}  // namespace

void CMainFrame::OnPrint() {
    // The printer is created on first use and kept, so the choices made in Print Setup carry over
    // to Print and back.
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    QPrintDialog dialog(m_pPrinter.get(), this);
    dialog.setWindowTitle(m_app.Translate("Print"));
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    QWebEngineView* browser = m_pView->Browser();
    // The page is drawn for the printer on its own time; the printer is kept until then.
    QAction* print = Action(ECommand::Print);
    // Printing runs asynchronously: the command stays disabled until printFinished. The
    // single-shot connection runs the handler once and then drops it, so repeated prints do not
    // stack handlers.
    print->setEnabled(false);
    connect(
        browser, &QWebEngineView::printFinished, this,
        [this, print](bool ok) {
            print->setEnabled(true);
            if (!ok) {
                statusBar()->showMessage(m_app.Translate("Printing failed"), 5000);
            }
        },
        Qt::SingleShotConnection);
    // The printer is a member, so it still exists when the page finishes drawing after this method
    // returns.
    browser->print(m_pPrinter.get());
}

void CMainFrame::OnPrintSetup() {
    if (!m_pPrinter) {
        m_pPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    QPageSetupDialog dialog(m_pPrinter.get(), this);
    dialog.setWindowTitle(m_app.Translate("Print Setup"));
    dialog.exec();
}

void CMainFrame::OnNewDocument() {
    // The document holds no data: a new one changes nothing but the title.
    setWindowTitle(m_app.Translate(CLumoraZadozidEzerivuveApp::kTitle));
}

void CMainFrame::OnOpenDocument() {
    const QString path =
        QFileDialog::getOpenFileName(this, m_app.Translate("Open..."), {}, DocumentFilter(m_app));
    // Opening reads no data. It only checks that the file is readable and reports one that is not;
    // a cancelled dialog does nothing.
    if (!path.isEmpty() && !QFileInfo(path).isReadable()) {
        QMessageBox::critical(this, m_app.Translate(CLumoraZadozidEzerivuveApp::kTitle),
                              m_app.Translate("Can't load ") + path);
    }
}

void CMainFrame::OnSaveDocument() {
    QString path = QFileDialog::getSaveFileName(
        this, m_app.Translate("Save"), QStringLiteral("RIZoraradir.lkh"), DocumentFilter(m_app));
    if (path.isEmpty()) {
        return;
    }
    // A name without a suffix gets ".lkh", e.g. "notes" becomes "notes.lkh". A name such as
    // "notes.txt" keeps its own suffix.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".lkh");
    }
    // The file is written with empty text, since the document holds no data.
    if (!SaveTextFile(path.toStdString(), {}, true)) {
        QMessageBox::critical(this, m_app.Translate(CLumoraZadozidEzerivuveApp::kTitle),
                              QStringLiteral("Can't open file ") + path);
    }
}

void CMainFrame::OnEditCommand(ECommand id) {
    QWidget* focus = QApplication::focusWidget();
    if (auto* edit = qobject_cast<QLineEdit*>(focus)) {
        // A focused line edit, such as the address line, does its own cut, copy or paste.
        id == ECommand::Cut ? edit->cut() : id == ECommand::Copy ? edit->copy() : edit->paste();
        return;
    }
    // The focus is in the browser view or one of its children: the command goes to the page.
    if (focus != nullptr && (focus == m_pView || m_pView->isAncestorOf(focus))) {
        m_pView->Browser()->triggerPageAction(id == ECommand::Cut    ? QWebEnginePage::Cut
                                              : id == ECommand::Copy ? QWebEnginePage::Copy
                                                                     : QWebEnginePage::Paste);
        return;
    }
    // The keyword list: its checked keywords, as the panel's Copy gives them.
    if (id == ECommand::Copy && focus != nullptr &&
        (focus == m_pResults || m_pResults->isAncestorOf(focus))) {
        // Cut and Paste on the keyword list, and any command with the focus elsewhere, do nothing.
        m_pResults->OnCopy();
    }
}

void CMainFrame::OnFocusPane(int step) {
    // The address line, the page, the keyword list: F6 goes round them.
    QWidget* panes[] = {m_pHarvestBar->AddressCombo().lineEdit(), m_pView->Browser(),
                        m_pResults->findChild<QListView*>(QStringLiteral("keywordList"))};
    // There are three panes, so the indexes run 0 to 2.
    constexpr int count = static_cast<int>(std::size(panes));
    int current = -1;
    QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < count; ++i) {
        // Current stays -1 when the focus is outside all three panes.
        if (focus != nullptr && (focus == panes[i] || panes[i]->isAncestorOf(focus))) {
            current = i;
        }
    }
    for (int tried = 1; tried <= count; ++tried) {
        // Adding 2*count keeps the index non-negative when stepping backwards. With the focus
        // outside (treated as index 0), F6 goes to index 1, the page, and Shift+F6 to (0-1+6)%3 =
        // 2, the keyword list. Hidden panes are skipped, and if none is visible the focus stays
        // where it is.
        QWidget* next = panes[((current < 0 ? 0 : current) + step * tried + 2 * count) % count];
        if (next->isVisible()) {
            next->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

void CMainFrame::OnHelpContents() {
    // The help page chosen depends on whether the dictionary is Russian.
    ShowDocument(CHelpWindow::HelpContents(m_app.Dictionary().IsRussian()));
}

void CMainFrame::OnAbout() {
    // Links in the about box open in the same help window, through ShowDocument.
    CAboutDialog dialog(
        m_app, [this](const QUrl& url) { ShowDocument(url); }, this);
    dialog.exec();
}

void CMainFrame::ShowDocument(const QUrl& document) {
    // The help window is created on first use and then reused for every document.
    if (m_pHelp == nullptr) {
        m_pHelp = new CHelpWindow(m_app, this);
    }
    m_pHelp->ShowDocument(document);
}

}  // namespace lze
