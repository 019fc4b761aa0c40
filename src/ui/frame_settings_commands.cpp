// The Settings menu's commands: switches, counts, word lists, autosave and language. Every
// change is written at once and the page on display is harvested again with it.
#include <QMessageBox>
#include <QTimer>

#include "ui/app.h"
#include "ui/autosave_writer.h"
#include "ui/browser_view.h"
#include "ui/enter_number_dialog.h"
#include "ui/file_dialogs.h"
#include "ui/main_frame.h"
#include "ui/settings_dialog.h"
#include "ui/stop_words_dialog.h"

namespace lze {

void CMainFrame::OnToggle(BoolField field) {
    m_app.Set(field, !(m_app.Settings().*field));
    m_pView->RefreshHarvest();
}

void CMainFrame::OnCountPrompt(IntField field) {
    CEnterNumberDialog dialog(m_app, m_app.Settings().*field, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    m_app.Set(field, dialog.m_nValue);
    m_pView->RefreshHarvest();
}

void CMainFrame::OnEditStopWords() {
    // The file may have changed since start-up (another program, the settings dialog).
    if (const auto message = m_app.ReloadStopWords()) {
        QMessageBox::critical(this, *message, *message);
    }
    CStopWordsDialog dialog(m_app, true, m_app.StopWordsText(), this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (const auto message = m_app.ApplyEditedStopWords(dialog.Text())) {
        QMessageBox::critical(this, *message, *message);
    }
    m_pView->RefreshHarvest();
}

void CMainFrame::OnSettings() {
    CSettingsDialogHooks hooks;
    hooks.refreshHarvest = [this] { m_pView->RefreshHarvest(); };
    hooks.changeLanguage = [this](int language) { OnLanguageChosen(language); };
    CSettingsDialog dialog(m_app, std::move(hooks), this);
    dialog.exec();
    // The dialog may have switched autosave or chosen another file; the writer follows.
    const auto file = m_pAutosave->File();
    if (m_app.Settings().bAutosave &&
        (!file || file->Path() != m_app.Settings().sAutoSaveFileName)) {
        m_pAutosave->Start();
    } else if (!m_app.Settings().bAutosave && m_pAutosave->File()) {
        m_pAutosave->Stop();
    }
}

void CMainFrame::OnStartAutosave() {
    // Autosave runs from here on, also when the file dialog is cancelled: then into the file
    // it had.
    m_pAutosave->Start();
    const QString path =
        AskSaveFileName(this, m_app, m_app.Translate("Select file for autosave"),
                        QString::fromStdString(m_app.Settings().sAutoSaveFileName));
    if (!path.isEmpty()) {
        m_pAutosave->Start(path);
    }
}

void CMainFrame::OnStopAutosave() {
    m_pAutosave->Stop();
}

void CMainFrame::OnLanguageChosen(int language) {
    const int current = m_app.Settings().m_iLanguage == 0 ? 0 : 1;
    if (language == current) {
        return;
    }
    QMessageBox::information(this, m_app.Translate("Information"),
                             m_app.Translate("For take effect,please restart ..."));
    m_app.StoreLanguage(language);
    // Closed once the command (and a dialog that chose it) has returned.
    QTimer::singleShot(0, this, &QWidget::close);
}

}  // namespace lze
