/*
 * Asks for a non-negative integer, starting from the given value, and stores it in m_nValue only
 * when OK is pressed with text that parses. The validator limits typing to the range 0 to INT_MAX.
 * accept checks again because the edit can still be empty when OK is pressed.
 */
#include "ui/enter_number_dialog.h"

#include <QDialogButtonBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

#include "ui/app.h"

namespace lze {

CEnterNumberDialog::CEnterNumberDialog(const CLumoraZadozidEzerivuveApp& app, int value,
                                       QWidget* parent)
    : QDialog(parent), m_nValue(value), m_app(app), m_pEdit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("enterNumberDialog"));
    setWindowTitle(app.Translate("Enter Number"));
    auto* prompt = new QLabel(app.Translate("Enter number:"), this);
    prompt->setBuddy(m_pEdit);
    m_pEdit->setObjectName(QStringLiteral("numberEdit"));
    m_pEdit->setAccessibleName(prompt->text());
    // Digits only: the count settings have no use for a sign.
    m_pEdit->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), m_pEdit));
    m_pEdit->setText(QString::number(value));
    // Selected so that the first keystroke replaces the old number.
    m_pEdit->selectAll();

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setAccessibleName(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(app.Translate("Cancel"));
    buttons->button(QDialogButtonBox::Cancel)->setAccessibleName(app.Translate("Cancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &CEnterNumberDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CEnterNumberDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(m_pEdit);
    layout->addWidget(buttons);
}

void CEnterNumberDialog::accept() {
    bool ok = false;
    const int value = m_pEdit->text().toInt(&ok);
    // Empty text fails here, for example after the user clears the edit. The dialog then stays
    // open with the focus back in the edit.
    if (!ok) {
        QMessageBox::warning(this, windowTitle(), m_app.Translate("Please enter an integer."));
        m_pEdit->setFocus();
        return;
    }
    m_nValue = value;
    QDialog::accept();
}

}  // namespace lze
