/*
 * An editable address combo that re-emits Enter in its line edit as EnterPressed, grows its list
 * only through Remember and changes only the edit text in ShowAddress.
 */
#include "ui/address_combo.h"

#include <QLineEdit>

namespace lze {

CAddressCombo::CAddressCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    // The list grows only through Go, which appends the address itself.
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The width hint rests on 28 characters rather than the longest item, so long addresses do not
    // widen the bar.
    setMinimumContentsLength(28);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    lineEdit()->setPlaceholderText(QStringLiteral("http://"));
    connect(lineEdit(), &QLineEdit::returnPressed, this, &CAddressCombo::EnterPressed);
}

void CAddressCombo::ShowAddress(const QString& address) {
    setEditText(address);
}

void CAddressCombo::Remember(const QString& address) {
    addItem(address);
}

}  // namespace lze
