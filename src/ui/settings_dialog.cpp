#include "ui/settings_dialog.h"

namespace lze {

CSettingsDialog::CSettingsDialog(CLumoraZadozidEzerivuveApp&, CSettingsDialogHooks, QWidget* parent)
    : QDialog(parent) {}

}  // namespace lze
