// A profile held in memory: tests, and runs that must leave the user's profile alone.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "app/profile_store.h"

namespace lze {

// Values are kept as text, as an INI file keeps them, so an integer read of a string value
// behaves as it would there.
class CMemoryProfileStore : public IProfileStore {
  public:
    std::int32_t ReadInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const override;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const override;
    void WriteInt(std::string_view section, std::string_view key, std::int32_t value) override;
    void WriteString(std::string_view section, std::string_view key,
                     std::string_view value) override;

    bool Contains(std::string_view section, std::string_view key) const;
    std::size_t Size() const { return m_values.size(); }
    int WriteCount() const { return m_writeCount; }

  private:
    std::map<std::pair<std::string, std::string>, std::string> m_values;
    int m_writeCount = 0;
};

}  // namespace lze
