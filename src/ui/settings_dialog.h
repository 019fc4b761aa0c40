// Placeholder until the settings dialog lands.
#pragma once

#include <QDialog>
#include <functional>

namespace lze {

class CLumoraZadozidEzerivuveApp;

struct CSettingsDialogHooks {
    std::function<void()> refreshHarvest;
    std::function<void(int language)> changeLanguage;
};

class CSettingsDialog : public QDialog {
    Q_OBJECT
  public:
    CSettingsDialog(CLumoraZadozidEzerivuveApp& app, CSettingsDialogHooks hooks,
                    QWidget* parent = nullptr);
};

}  // namespace lze
