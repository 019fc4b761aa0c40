// The per-user profile: integer and string values by section and key.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lze {

// Section and key names of the profile.
inline constexpr std::string_view kSettingsSection = "Settings";
inline constexpr std::string_view kAppSection = "CLumoraZadozidEzerivuveApp";
inline constexpr std::string_view kSettingsDialogSection = "CSettingsDialog";
inline constexpr std::string_view kEnterTextDialogSection = "CEnterTextDialog";
// The main window's bars and docked results panel (their places and sizes), by the panel's
// profile name.
inline constexpr std::string_view kFrameStateSection = "m_wndResultDlg";
inline constexpr std::string_view kFrameStateKey = "State";
inline constexpr std::string_view kFrameGeometryKey = "Geometry";
inline constexpr std::string_view kLanguageKey = "m_iLanguage";
inline constexpr std::string_view kRootFolderKey = "Root Folder";
inline constexpr std::string_view kCurrentTabKey = "CurrentTab";
inline constexpr std::string_view kLastTextFileKey = "OnBnClickedButtonFromFile";

// Reads never fail: a missing or unreadable value yields the default. Writes take effect at
// once; a failed write is ignored (the caller keeps its new value for the run).
// Booleans are integers 0 and 1; any non-zero integer reads as true.
class IProfileStore {
  public:
    virtual ~IProfileStore() = default;

    virtual std::int32_t ReadInt(std::string_view section, std::string_view key,
                                 std::int32_t defaultValue) const = 0;
    virtual std::string ReadString(std::string_view section, std::string_view key,
                                   std::string_view defaultValue) const = 0;
    virtual void WriteInt(std::string_view section, std::string_view key, std::int32_t value) = 0;
    virtual void WriteString(std::string_view section, std::string_view key,
                             std::string_view value) = 0;

    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const {
        return ReadInt(section, key, defaultValue ? 1 : 0) != 0;
    }
    void WriteBool(std::string_view section, std::string_view key, bool value) {
        WriteInt(section, key, value ? 1 : 0);
    }
};

}  // namespace lze
