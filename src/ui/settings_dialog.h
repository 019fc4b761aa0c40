// The settings dialog (F9): every setting of the record on three tabs, the word-list editors
// and the defaults. OK validates every tab, then writes every value, then the word lists;
// Cancel writes nothing.
#pragma once

#include <QDialog>
#include <functional>
#include <vector>

#include "ui/remembered_size.h"

class QTabWidget;

namespace lze {

class CLumoraZadozidEzerivuveApp;
class CSettingPage;
class CSettingPageGeneral;
class CSettingPageHarvester;
class CSettingPageNetwork;

// What happens in the frame after a successful OK.
struct CSettingsDialogHooks {
    // Harvest the page shown again under the new settings; called once.
    std::function<void()> refreshHarvest;
    // The language radio differs from the stored language: the frame asks for the restart,
    // stores the language and closes. The dialog does not store it itself.
    std::function<void(int language)> changeLanguage;
};

class CSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    CSettingsDialog(CLumoraZadozidEzerivuveApp& app, CSettingsDialogHooks hooks,
                    QWidget* parent = nullptr);

    CSettingPageGeneral& GeneralPage() const { return *m_pGeneral; }
    CSettingPageHarvester& HarvesterPage() const { return *m_pHarvester; }
    CSettingPageNetwork& NetworkPage() const { return *m_pNetwork; }
    QTabWidget& Tabs() const { return *m_pTabs; }

    // A refused entry is reported here: an error box by default; tests record it instead of
    // blocking on a modal box.
    std::function<void(const QString& text, const QString& caption)> m_showMessage;

    // OK.
    void accept() override;
    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void OnSetDefault();

    CLumoraZadozidEzerivuveApp& m_app;
    CSettingsDialogHooks m_hooks;
    CRememberedSize m_size;
    QTabWidget* m_pTabs;
    CSettingPageGeneral* m_pGeneral;
    CSettingPageHarvester* m_pHarvester;
    CSettingPageNetwork* m_pNetwork;
    std::vector<CSettingPage*> m_pages;
};

}  // namespace lze
