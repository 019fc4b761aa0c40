/*
 * Keeps profile values in a map keyed by (section, key) pairs, every value stored as text. Integer
 * reads parse that text strictly with ParseInt32 and fall back to the default, so a string value
 * read as an integer acts like a missing key. Each write, integer or string, adds one to a counter
 * the tests can read.
 */
#include "app/memory_profile_store.h"

#include "app/strict_int.h"

namespace lze {

namespace {

std::pair<std::string, std::string> Slot(std::string_view section, std::string_view key) {
    return {std::string(section), std::string(key)};
}

}  // namespace

std::int32_t CMemoryProfileStore::ReadInt(std::string_view section, std::string_view key,
                                          std::int32_t defaultValue) const {
    auto found = m_values.find(Slot(section, key));
    std::int32_t value = defaultValue;
    // A key holding "7x", " 7" or an empty text fails the strict parse, so the default comes back
    // just as for a missing key.
    if (found != m_values.end() && ParseInt32(found->second, value)) {
        return value;
    }
    return defaultValue;
}

std::string CMemoryProfileStore::ReadString(std::string_view section, std::string_view key,
                                            std::string_view defaultValue) const {
    auto found = m_values.find(Slot(section, key));
    return found != m_values.end() ? found->second : std::string(defaultValue);
}

void CMemoryProfileStore::WriteInt(std::string_view section, std::string_view key,
                                   std::int32_t value) {
    m_values[Slot(section, key)] = std::to_string(value);
    ++m_writeCount;
}

void CMemoryProfileStore::WriteString(std::string_view section, std::string_view key,
                                      std::string_view value) {
    m_values[Slot(section, key)] = std::string(value);
    ++m_writeCount;
}

bool CMemoryProfileStore::Contains(std::string_view section, std::string_view key) const {
    return m_values.count(Slot(section, key)) != 0;
}

}  // namespace lze
