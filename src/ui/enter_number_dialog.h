// "Enter Number": one whole number for the count settings of the Settings menu.
#pragma once

#include <QDialog>

class QLineEdit;

namespace lze {

class CLumoraZadozidEzerivuveApp;

class CEnterNumberDialog : public QDialog {
    Q_OBJECT
  public:
    CEnterNumberDialog(const CLumoraZadozidEzerivuveApp& app, int value, QWidget* parent = nullptr);

    // The number accepted; the preset value until OK.
    int m_nValue;

    QLineEdit& Edit() const { return *m_pEdit; }

  public slots:
    // An edit that does not hold a whole number keeps the dialog open.
    void accept() override;

  private:
    const CLumoraZadozidEzerivuveApp& m_app;
    QLineEdit* m_pEdit;
};

}  // namespace lze
