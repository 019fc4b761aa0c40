/*
 * Keeps a dialog's width and height in the profile under two keys built from the profile name.
 * Call Restore, then Opened once the window shows, then SaveIfResized when it closes.
 */
#include "ui/remembered_size.h"

#include <QWidget>

#include "app/profile_store.h"

namespace lze {

CRememberedSize::CRememberedSize(IProfileStore& store, std::string profileName)
    : m_store(store),
      m_strWidthKey(profileName + " Width"),
      m_strHeightKey(profileName + " Height") {}

void CRememberedSize::Restore(QWidget& window) const {
    const int width = m_store.ReadInt(kSettingsSection, m_strWidthKey, 0);
    const int height = m_store.ReadInt(kSettingsSection, m_strHeightKey, 0);
    // A missing key reads as 0, which leaves the window at its default size.
    if (width > 0 && height > 0) {
        window.resize(width, height);
    }
}

void CRememberedSize::Opened(const QWidget& window) {
    m_openedSize = window.size();
}

void CRememberedSize::SaveIfResized(const QWidget& window) {
    const QSize size = window.size();
    // An invalid size means Opened was never called, so nothing is written.
    if (!m_openedSize.isValid() || size == m_openedSize || size.isEmpty()) {
        return;
    }
    m_store.WriteInt(kSettingsSection, m_strWidthKey, size.width());
    m_store.WriteInt(kSettingsSection, m_strHeightKey, size.height());
    // Stored as the new baseline, so a second call with no change writes nothing.
    m_openedSize = size;
}

}  // namespace lze
