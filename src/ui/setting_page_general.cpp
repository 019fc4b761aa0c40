/*
 * Builds the General tab from a table of switches plus fixed autosave and language controls, and
 * moves values between those controls and the settings record. The constructor creates one check
 * box per kSwitches entry and keeps it paired with its field in m_switches, in table order. SetUp
 * reads the record into the controls, SetDefaults fills them from the table and fixed values,
 * Validate refuses autosave without a file, and Apply writes through the app's setters. The
 * language radios are only read back through ChosenLanguage, for the dialog to act on after it
 * closes.
 */
#include "ui/setting_page_general.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/user_folders.h"
#include "ui/app.h"
#include "ui/control_names.h"
#include "ui/dialog_icons.h"
#include "ui/file_dialogs.h"

namespace lze {

namespace {

// One row of the switch table: the control's object name, its untranslated label, the record field
// it edits and the value Set Default gives it.
struct CSwitch {
    const char* objectName;
    const char* label;
    BoolField field;
    bool defaultValue;
};

// In the order they are shown; the default is what Set Default puts in.
const CSwitch kSwitches[] = {
    {"keywordsCheckedCheck", "Keywords Checked By Default",
     &CSettingsRecord::bAreKeywordsCheckedByDefault, true},
    {"popupsCheck", "Allow Pop-ups", &CSettingsRecord::bIsPopupsAllowed, false},
    {"imagesCheck", "Turn On Images", &CSettingsRecord::bIsImagesAllowed, true},
    {"recordUrlsCheck", "Record URLs", &CSettingsRecord::bSaveURLToAutoSaveFile, true},
};

}  // namespace

CSettingPageGeneral::CSettingPageGeneral(CLumoraZadozidEzerivuveApp& app, QWidget* parent)
    : CSettingPage(parent),
      m_app(app),
      m_pAutosave(new QCheckBox(app.Translate("Autosave"), this)),
      m_pAutosaveFile(new QLineEdit(this)),
      m_pBrowse(new QToolButton(this)),
      m_pEnglish(new QRadioButton(app.Translate("English"), this)),
      m_pRussian(new QRadioButton(app.Translate("Russian"), this)) {
    setObjectName(QStringLiteral("generalPage"));
    // Opens the save dialog in the folder of the current entry, e.g. "/data/lists/auto.txt" starts
    // in "/data/lists"; a test may replace this after construction.
    m_chooseAutosaveFile = [this](const QString& startPath) {
        return AskSaveFileName(this, m_app, m_app.Translate("Select file for autosave"),
                               QFileInfo(startPath).absolutePath());
    };

    auto* layout = new QVBoxLayout(this);
    for (const CSwitch& entry : kSwitches) {
        auto* box = new QCheckBox(app.Translate(entry.label), this);
        Named(box, entry.objectName, box->text());
        // m_switches grows in kSwitches order, so index i here matches kSwitches[i]; SetDefaults
        // relies on that pairing.
        m_switches.emplace_back(box, entry.field);
        layout->addWidget(box);
    }

    auto* autosaveGroup = new QGroupBox(app.Translate("Autosave"), this);
    autosaveGroup->setObjectName(QStringLiteral("autosaveGroup"));
    Named(m_pAutosave, "autosaveCheck", m_pAutosave->text());
    Named(m_pAutosaveFile, "autosaveFileEdit", app.Translate("Select file for autosave"));
    m_pBrowse->setIcon(ThemeIcon(*this, "document-save-as", QStyle::SP_DialogSaveButton));
    m_pBrowse->setToolTip(app.Translate("Select file for autosave"));
    Named(m_pBrowse, "autosaveBrowseButton", m_pBrowse->toolTip());
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_pAutosaveFile, 1);
    fileRow->addWidget(m_pBrowse);
    auto* autosaveLayout = new QVBoxLayout(autosaveGroup);
    autosaveLayout->addWidget(m_pAutosave);
    autosaveLayout->addLayout(fileRow);
    layout->addWidget(autosaveGroup);

    auto* languageGroup = new QGroupBox(app.Translate("Language"), this);
    languageGroup->setObjectName(QStringLiteral("languageGroup"));
    Named(m_pEnglish, "englishRadio", m_pEnglish->text());
    Named(m_pRussian, "russianRadio", m_pRussian->text());
    auto* languageLayout = new QVBoxLayout(languageGroup);
    languageLayout->addWidget(m_pEnglish);
    languageLayout->addWidget(m_pRussian);
    layout->addWidget(languageGroup);
    layout->addStretch(1);

    connect(m_pAutosave, &QCheckBox::toggled, this, &CSettingPageGeneral::OnAutosaveToggled);
    connect(m_pBrowse, &QToolButton::clicked, this, &CSettingPageGeneral::OnBrowse);
}

// Any stored language other than 0 checks the Russian radio; e.g. a stored 2 shows Russian,
// ChosenLanguage then gives 1, and OK reports that as a change.
void CSettingPageGeneral::SetUp() {
    const CSettingsRecord& settings = m_app.Settings();
    for (const auto& [box, field] : m_switches) {
        box->setChecked(settings.*field);
    }
    // An empty name would leave nothing to start autosave with; the default is offered.
    const QString file = QString::fromStdString(settings.sAutoSaveFileName);
    m_pAutosaveFile->setText(file.isEmpty() ? DefaultAutosaveFile() : file);
    m_pAutosave->setChecked(settings.bAutosave);
    // setChecked emits toggled only when the state changes, so the enabled state of the file row
    // is set directly as well.
    OnAutosaveToggled(settings.bAutosave);
    (settings.m_iLanguage == 0 ? m_pEnglish : m_pRussian)->setChecked(true);
}

void CSettingPageGeneral::SetDefaults() {
    for (std::size_t i = 0; i < m_switches.size(); ++i) {
        m_switches[i].first->setChecked(kSwitches[i].defaultValue);
    }
    // Set Default turns autosave off but still puts the default path in the disabled edit, so
    // turning autosave on later starts from it.
    m_pAutosave->setChecked(false);
    OnAutosaveToggled(false);
    m_pAutosaveFile->setText(DefaultAutosaveFile());
}

std::optional<QString> CSettingPageGeneral::Validate() const {
    // The trimmed text is tested, so an entry of only spaces counts as empty.
    if (m_pAutosave->isChecked() && m_pAutosaveFile->text().trimmed().isEmpty()) {
        return m_app.Translate("Please select a file for autosave");
    }
    return std::nullopt;
}

void CSettingPageGeneral::Apply() {
    m_app.Set(&CSettingsRecord::bAutosave, m_pAutosave->isChecked());
    // An empty edit with autosave off keeps the stored name for the next start of autosave.
    const QString file = m_pAutosaveFile->text().trimmed();
    if (!file.isEmpty()) {
        m_app.Set(&CSettingsRecord::sAutoSaveFileName, file.toStdString());
    }
    for (const auto& [box, field] : m_switches) {
        m_app.Set(field, box->isChecked());
    }
}

int CSettingPageGeneral::ChosenLanguage() const {
    return m_pEnglish->isChecked() ? 0 : 1;
}

void CSettingPageGeneral::OnAutosaveToggled(bool on) {
    m_pAutosaveFile->setEnabled(on);
    m_pBrowse->setEnabled(on);
}

void CSettingPageGeneral::OnBrowse() {
    const QString chosen = m_chooseAutosaveFile(m_pAutosaveFile->text());
    // An empty result is a cancel and leaves the entry as it was.
    if (!chosen.isEmpty()) {
        m_pAutosaveFile->setText(chosen);
    }
}

QString CSettingPageGeneral::DefaultAutosaveFile() const {
    // The root folder and kAutosaveFileName are concatenated as they stand; no separator is
    // inserted between them.
    return QString::fromStdString(m_app.WordLists().GetRootFolder() +
                                  std::string(kAutosaveFileName));
}

}  // namespace lze
