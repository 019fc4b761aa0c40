/*
 * Assembles the settings dialog from the three pages in a tab widget, with OK, Cancel and Set
 * Default buttons. m_pages lists the pages in tab order, and each step walks it: the constructor
 * calls every SetUp, OnSetDefault every SetDefaults, and accept every Validate and then every
 * Apply before the word lists and the frame's hooks. The remembered size is restored at
 * construction, noted in showEvent and saved in done.
 */
#include "ui/settings_dialog.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/profile_store.h"
#include "ui/app.h"
#include "ui/control_names.h"
#include "ui/dialog_icons.h"
#include "ui/setting_page_general.h"
#include "ui/setting_page_harvester.h"
#include "ui/setting_page_network.h"

namespace lze {

namespace {

// Adds a button in the given role with a 16 by 16 icon and a tooltip, and returns it for further
// connections.
QPushButton* AddButton(QDialogButtonBox& box, const QString& text, const QString& toolTip,
                       const QIcon& icon, QDialogButtonBox::ButtonRole role,
                       const char* objectName) {
    QPushButton* button = box.addButton(text, role);
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    button->setToolTip(toolTip);
    return Named(button, objectName, text);
}

}  // namespace

// The members are initialised in their declaration order, which puts m_pTabs before the pages that
// use it as parent, and the three page pointers before m_pages.
CSettingsDialog::CSettingsDialog(CLumoraZadozidEzerivuveApp& app, CSettingsDialogHooks hooks,
                                 QWidget* parent)
    : QDialog(parent),
      m_app(app),
      m_hooks(std::move(hooks)),
      m_size(app.Store(), std::string(kSettingsDialogSection)),
      m_pTabs(new QTabWidget(this)),
      m_pGeneral(new CSettingPageGeneral(app, m_pTabs)),
      m_pHarvester(new CSettingPageHarvester(app, m_pTabs)),
      m_pNetwork(new CSettingPageNetwork(app, m_pTabs)),
      m_pages{m_pGeneral, m_pHarvester, m_pNetwork} {
    setObjectName(QStringLiteral("settingsDialog"));
    setWindowTitle(app.Translate("Settings"));
    setSizeGripEnabled(true);
    m_showMessage = [this](const QString& text, const QString& caption) {
        QMessageBox::critical(this, caption, text);
    };

    Named(m_pTabs, "settingsTabs", app.Translate("Settings"));
    m_pTabs->addTab(m_pGeneral, app.Translate("General"));
    m_pTabs->addTab(m_pHarvester, app.Translate("Vuridediv"));
    m_pTabs->addTab(m_pNetwork, app.Translate("Network"));

    auto* buttons = new QDialogButtonBox(this);
    AddButton(*buttons, app.Translate("OK"), app.Translate("Set new settings"),
              ThemeIcon(*this, "dialog-ok", QStyle::SP_DialogOkButton),
              QDialogButtonBox::AcceptRole, "okButton");
    AddButton(*buttons, app.Translate("Cancel"),
              app.Translate("Close this dialog without change settings"),
              ThemeIcon(*this, "dialog-cancel", QStyle::SP_DialogCancelButton),
              QDialogButtonBox::RejectRole, "cancelButton");
    QPushButton* defaults = AddButton(
        *buttons, app.Translate("Set default settings"), app.Translate("Set default settings"),
        ThemeIcon(*this, "document-revert", QStyle::SP_DialogResetButton),
        QDialogButtonBox::ResetRole, "setDefaultButton");
    connect(buttons, &QDialogButtonBox::accepted, this, &CSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSettingsDialog::reject);
    // A ResetRole button raises neither accepted nor rejected, so its click is connected directly.
    connect(defaults, &QPushButton::clicked, this, &CSettingsDialog::OnSetDefault);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs, 1);
    layout->addWidget(buttons);

    for (CSettingPage* page : m_pages) {
        page->SetUp();
    }
    // The tab to open with is the profile's to say; the dialog never writes it.
    const int tab = app.Store().ReadInt(kSettingsDialogSection, kCurrentTabKey, 0);
    // A stored index outside the tabs falls back to the first, e.g. 5 with three tabs opens
    // General.
    m_pTabs->setCurrentIndex(tab >= 0 && tab < m_pTabs->count() ? tab : 0);
    m_pTabs->currentWidget()->setFocus();

    // Restored last, once the layout holds every control.
    m_size.Restore(*this);
}

void CSettingsDialog::accept() {
    // Every tab is checked before anything is written: a refused entry leaves the profile
    // and the word-list files exactly as they were.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        // Tabs are checked in order, so the first refusing tab is shown with its message and the
        // dialog stays open.
        if (auto message = m_pages[i]->Validate()) {
            m_pTabs->setCurrentIndex(static_cast<int>(i));
            m_showMessage(*message, m_app.Translate("Error"));
            return;
        }
    }
    // The language is compared before any Apply runs, against the stored value, which the General
    // tab's Apply does not write.
    const int language = m_pGeneral->ChosenLanguage();
    const bool languageChanged = language != m_app.Settings().m_iLanguage;
    for (CSettingPage* page : m_pages) {
        page->Apply();
    }
    m_pHarvester->ApplyWordLists();
    // QDialog::accept goes through done, so the size is saved and the dialog hidden before the
    // hooks run.
    QDialog::accept();

    if (m_hooks.refreshHarvest) {
        m_hooks.refreshHarvest();
    }
    if (languageChanged && m_hooks.changeLanguage) {
        m_hooks.changeLanguage(language);
    }
}

void CSettingsDialog::done(int result) {
    // Every close, OK or Cancel, passes here.
    m_size.SaveIfResized(*this);
    QDialog::done(result);
}

void CSettingsDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_size.Opened(*this);
}

void CSettingsDialog::OnSetDefault() {
    for (CSettingPage* page : m_pages) {
        // Only the controls change; nothing is written until OK, and Cancel after Set Default
        // keeps the profile as it was.
        page->SetDefaults();
    }
}

}  // namespace lze
