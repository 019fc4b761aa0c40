/*
 * Maps profile reads and writes onto a QSettings INI file, with each entry addressed as
 * "section/key". Values are read back as text, and integers are parsed from that text with the
 * default as fallback. Each write is synced to the file at once.
 */
#include "app/ini_profile_store.h"

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "app/strict_int.h"
#include "app/user_folders.h"

namespace lze {

namespace {

QString QtText(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString KeyPath(std::string_view section, std::string_view key) {
    // For example, section "Main" and key "Lang" give "Main/Lang"; QSettings takes the slash as
    // the group separator.
    return QtText(section) + QLatin1Char('/') + QtText(key);
}

// INI values are text; a hand-edited value with commas reads back as a list.
bool ValueText(const QVariant& value, QString& text) {
    // A missing key is invalid, so the caller falls back to its default.
    if (!value.isValid()) {
        return false;
    }
    if (value.typeId() == QMetaType::QStringList) {
        // For example, a hand-written value 1,2 reads back as a list and is joined to "1, 2".
        text = value.toStringList().join(QStringLiteral(", "));
    } else {
        text = value.toString();
    }
    return true;
}

}  // namespace

CIniProfileStore::CIniProfileStore() : CIniProfileStore(DefaultProfilePath()) {}

CIniProfileStore::CIniProfileStore(const std::string& iniPath)
    : m_path(iniPath),
      m_settings(std::make_unique<QSettings>(QtText(iniPath), QSettings::IniFormat)) {}

CIniProfileStore::~CIniProfileStore() = default;

std::int32_t CIniProfileStore::ReadInt(std::string_view section, std::string_view key,
                                       std::int32_t defaultValue) const {
    QString text;
    if (!ValueText(m_settings->value(KeyPath(section, key)), text)) {
        return defaultValue;
    }
    std::int32_t value = defaultValue;
    // Surrounding spaces are allowed, so " 42 " gives 42. Text that ParseInt32 rejects, such as a
    // joined list, gives the default.
    return ParseInt32(text.trimmed().toStdString(), value) ? value : defaultValue;
}

std::string CIniProfileStore::ReadString(std::string_view section, std::string_view key,
                                         std::string_view defaultValue) const {
    QString text;
    if (!ValueText(m_settings->value(KeyPath(section, key)), text)) {
        return std::string(defaultValue);
    }
    // A key that is present but empty gives an empty string, not the default.
    return text.toStdString();
}

void CIniProfileStore::WriteInt(std::string_view section, std::string_view key,
                                std::int32_t value) {
    // Stored as an integer, but it still reads back through ValueText as text.
    m_settings->setValue(KeyPath(section, key), value);
    // Synced at once so that another store on the same file sees the value.
    m_settings->sync();
}

void CIniProfileStore::WriteString(std::string_view section, std::string_view key,
                                   std::string_view value) {
    m_settings->setValue(KeyPath(section, key), QtText(value));
    m_settings->sync();
}

}  // namespace lze
