// The profile as a per-user INI file, through QSettings.
#pragma once

#include <memory>
#include <string>

#include "app/profile_store.h"

class QSettings;

namespace lze {

// Sections of the profile are INI groups. Every write is flushed to the file at once, so
// another store on the same file (or the next start) sees it.
class CIniProfileStore : public IProfileStore {
  public:
    // The file at DefaultProfilePath() (user_folders.h).
    CIniProfileStore();
    explicit CIniProfileStore(const std::string& iniPath);
    ~CIniProfileStore() override;
    CIniProfileStore(const CIniProfileStore&) = delete;
    CIniProfileStore& operator=(const CIniProfileStore&) = delete;

    std::int32_t ReadInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const override;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const override;
    void WriteInt(std::string_view section, std::string_view key, std::int32_t value) override;
    void WriteString(std::string_view section, std::string_view key,
                     std::string_view value) override;

    const std::string& Path() const { return m_path; }

  private:
    std::string m_path;
    std::unique_ptr<QSettings> m_settings;
};

}  // namespace lze
