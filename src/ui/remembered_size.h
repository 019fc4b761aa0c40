// A resizable dialog's size, kept in the profile (section "Settings", keys profile name +
// " Width" and " Height") from one opening to the next.
#pragma once

#include <QSize>
#include <string>

class QWidget;

namespace lze {

class IProfileStore;

class CRememberedSize {
  public:
    CRememberedSize(IProfileStore& store, std::string profileName);

    // Resizes the window to the stored size when both sides are positive.
    void Restore(QWidget& window) const;
    // The size the window opened with; only a size the user changed from it is written, so a
    // dialog that is opened and closed leaves the profile as it was.
    void Opened(const QWidget& window);
    void SaveIfResized(const QWidget& window);

  private:
    IProfileStore& m_store;
    std::string m_strWidthKey;
    std::string m_strHeightKey;
    QSize m_openedSize;
};

}  // namespace lze
