// The General tab: keyword check default, browser switches, autosave and the interface
// language.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "app/settings_fields.h"
#include "ui/setting_page.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CSettingPageGeneral : public CSettingPage {
    Q_OBJECT
  public:
    explicit CSettingPageGeneral(CLumoraZadozidEzerivuveApp& app, QWidget* parent = nullptr);

    void SetUp() override;
    void SetDefaults() override;
    std::optional<QString> Validate() const override;
    // Writes everything but the language: a language change needs the restart question,
    // which the caller asks once the dialog has closed.
    void Apply() override;

    // 0 English, 1 Russian, as the radio buttons stand.
    int ChosenLanguage() const;

    // The browse button's save-file dialog: the path chosen, empty when cancelled. Replaceable
    // so that a test need not drive a modal file dialog.
    std::function<QString(const QString& startPath)> m_chooseAutosaveFile;

  private:
    void OnAutosaveToggled(bool on);
    void OnBrowse();
    QString DefaultAutosaveFile() const;

    CLumoraZadozidEzerivuveApp& m_app;
    std::vector<std::pair<QCheckBox*, BoolField>> m_switches;
    QCheckBox* m_pAutosave;
    QLineEdit* m_pAutosaveFile;
    QToolButton* m_pBrowse;
    QRadioButton* m_pEnglish;
    QRadioButton* m_pRussian;
};

}  // namespace lze
