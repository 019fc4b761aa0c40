// The harvest bar's address line: an editable combo whose Enter key means Go.
#pragma once

#include <QComboBox>

namespace lze {

class CAddressCombo : public QComboBox {
    Q_OBJECT
  public:
    explicit CAddressCombo(QWidget* parent = nullptr);

    QString Address() const { return currentText(); }
    // The edit text changes; the drop-down list does not.
    void ShowAddress(const QString& address);
    // Adds the address to the drop-down list as typed, duplicates included.
    void Remember(const QString& address);

  signals:
    void EnterPressed();
};

}  // namespace lze
