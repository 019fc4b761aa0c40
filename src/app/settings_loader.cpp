/*
 * Reads the language key on its own, then walks the field table to fill the record. Each read
 * falls back to the value a fresh record holds.
 */
#include "app/settings_loader.h"

#include "app/settings_fields.h"
#include "app/user_folders.h"

namespace lze {

std::int32_t LoadLanguage(const IProfileStore& store) {
    return store.ReadInt(kAppSection, kLanguageKey, 0);
}

void LoadSettingsRecord(const IProfileStore& store, const CWordLists& wordLists,
                        CSettingsRecord& record) {
    // A default-constructed record supplies every field's first-run default, including the search
    // hosts its constructor sets.
    const CSettingsRecord defaults;
    for (const CSettingField& field : SettingFields()) {
        if (const BoolField* flag = std::get_if<BoolField>(&field.field)) {
            if (*flag == &CSettingsRecord::bAutosave) {
                record.bAutosave = false;  // autosave never resumes by itself
            } else {
                record.*(*flag) = store.ReadBool(field.section, field.key, defaults.*(*flag));
            }
        } else if (const IntField* number = std::get_if<IntField>(&field.field)) {
            record.*(*number) = store.ReadInt(field.section, field.key, defaults.*(*number));
        } else {
            const StringField text = std::get<StringField>(field.field);
            std::string defaultValue = defaults.*text;
            // The autosave file's default depends on the word lists' root folder, so it is built
            // here rather than in the record.
            if (text == &CSettingsRecord::sAutoSaveFileName) {
                defaultValue = wordLists.GetRootFolder() + std::string(kAutosaveFileName);
            }
            record.*text = store.ReadString(field.section, field.key, defaultValue);
        }
    }
}

}  // namespace lze
