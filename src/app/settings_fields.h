// The settings record's fields by profile key: load order, listing and write-through setters.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/profile_store.h"
#include "app/settings_record.h"

namespace lze {

using BoolField = bool CSettingsRecord::*;
using IntField = int CSettingsRecord::*;
using StringField = std::string CSettingsRecord::*;

struct CSettingField {
    std::string_view section;
    std::string_view key;
    std::variant<BoolField, IntField, StringField> field;
};

// Every stored field of the record, in the order the start-up load reads them. The word
// lists are not here: they live in their own files.
std::span<const CSettingField> SettingFields();

// Null for a key that is not a field of the record.
const CSettingField* FindSettingField(std::string_view key);

// The value as the profile holds it: booleans 0 or 1, integers in decimal, strings as they are.
std::string SettingValueText(const CSettingsRecord& record, const CSettingField& field);

struct CSettingValue {
    std::string section;
    std::string key;
    std::string value;
};
std::vector<CSettingValue> ListSettings(const CSettingsRecord& record);

// Write-through: each sets the record field and writes its key at once.
void SetSetting(IProfileStore& store, CSettingsRecord& record, BoolField field, bool value);
void SetSetting(IProfileStore& store, CSettingsRecord& record, IntField field, int value);
void SetSetting(IProfileStore& store, CSettingsRecord& record, StringField field,
                std::string value);
// Flips a switch (the menu toggles); returns the new value.
bool ToggleSetting(IProfileStore& store, CSettingsRecord& record, BoolField field);

// The same by key name with the value as text (KEY=VALUE of the command line). Booleans and
// integers take a strict decimal integer (any non-zero is true); ranges are not checked.
// False, with the reason in `error` and nothing changed, for an unknown key or a bad number.
bool SetSettingByName(IProfileStore& store, CSettingsRecord& record, std::string_view key,
                      std::string_view value, std::string& error);

}  // namespace lze
