// One tab of the settings dialog. The dialog validates every tab before any of them writes,
// so a refused entry leaves the profile as it was.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>

namespace lze {

class CSettingPage : public QWidget {
  public:
    using QWidget::QWidget;

    // Fills the controls from the settings record.
    virtual void SetUp() = 0;
    // Fills the controls with the default values; nothing is written.
    virtual void SetDefaults() = 0;
    // The message that refuses the tab's entries, or nullopt when they can be written.
    virtual std::optional<QString> Validate() const { return std::nullopt; }
    // Writes the controls' values through the record's write-through setters.
    virtual void Apply() = 0;
};

}  // namespace lze
