/*
 * Maps each stored member of the settings record to its profile section and key through one table
 * of member pointers. Each pointer sits in a variant whose alternative tells boolean, integer and
 * string fields apart. Listing, lookup by key name and the write-through setters all walk this
 * table. The typed setters find a member's key by comparing member pointers and throw for a member
 * not in the table. The by-name setter parses the text, picks a setter by the variant's
 * alternative and reports failures through an error string instead.
 */
#include "app/settings_fields.h"

#include <stdexcept>

#include "app/strict_int.h"

namespace lze {

namespace {

using R = CSettingsRecord;
constexpr std::string_view S = kSettingsSection;

// Table order is the start-up load order, with the language first. Every key is distinct, so a key
// alone identifies an entry. Entries wrapped in BoolField{} or IntField{} hold the record's
// member-pointer type explicitly. The others take their alternative from the pointer's type.
const CSettingField kFields[] = {
    {kAppSection, kLanguageKey, &R::m_iLanguage},
    {S, "bAutosave", &R::bAutosave},
    {S, "sAutoSaveFileName", &R::sAutoSaveFileName},
    {S, "bSaveURLToAutoSaveFile", &R::bSaveURLToAutoSaveFile},
    {S, "bAreKeywordsCheckedByDefault", &R::bAreKeywordsCheckedByDefault},
    {S, "bIsKeywordListEditable", &R::bIsKeywordListEditable},
    {S, "bIsPopupsAllowed", &R::bIsPopupsAllowed},
    {S, "bIsImagesAllowed", &R::bIsImagesAllowed},
    {S, "bShouldExtractKeywordsFromMetaTags", BoolField{&R::bShouldExtractKeywordsFromMetaTags}},
    {S, "bShouldExtractKeywordsFromHTML", BoolField{&R::bShouldExtractKeywordsFromHTML}},
    {S, "iMaxNumberOfHarvestedKeywordsPerPage", IntField{&R::iMaxNumberOfHarvestedKeywordsPerPage}},
    {S, "iMaxNumberOfProcessedUrlsPerSite", &R::iMaxNumberOfProcessedUrlsPerSite},
    {S, "iMaxWordLength", IntField{&R::iMaxWordLength}},
    {S, "iMaxPhraseLength", IntField{&R::iMaxPhraseLength}},
    {S, "iMinKeywordFrequency", IntField{&R::iMinKeywordFrequency}},
    {S, "bShouldExtract1WordKeywords", BoolField{&R::bShouldExtract1WordKeywords}},
    {S, "bShouldExtract2WordKeywords", BoolField{&R::bShouldExtract2WordKeywords}},
    {S, "bShouldExtract3WordKeywords", BoolField{&R::bShouldExtract3WordKeywords}},
    {S, "iHarvestingLevel", &R::iHarvestingLevel},
    {S, "iMaxPagesPerRun", &R::iMaxPagesPerRun},
    {S, "bSkipDeadHosts", &R::bSkipDeadHosts},
    {S, "bObeyRobotsTxt", &R::bObeyRobotsTxt},
    {S, "bGrabAlt", BoolField{&R::bGrabAlt}},
    {S, "bGrabH1", BoolField{&R::bGrabH1}},
    {S, "bGrabH2", BoolField{&R::bGrabH2}},
    {S, "bGrabH3", BoolField{&R::bGrabH3}},
    {S, "bGrabH4", BoolField{&R::bGrabH4}},
    {S, "bGrabH5", BoolField{&R::bGrabH5}},
    {S, "bGrabTagTitle", BoolField{&R::bGrabTagTitle}},
    {S, "bGrabTitle", BoolField{&R::bGrabTitle}},
    {S, "sSearchHostGoogle", &R::sSearchHostGoogle},
    {S, "sSearchHostYahoo", &R::sSearchHostYahoo},
    {S, "sSearchHostMsn", &R::sSearchHostMsn},
    {S, "sSearchHostRambler", &R::sSearchHostRambler},
    {S, "sSearchHostYandex", &R::sSearchHostYandex},
    {S, "sPageRankHost", &R::sPageRankHost},
};

// Linear search of the table: std::get_if yields a pointer only when the entry holds the same
// alternative as Field, so a bool member is never compared with an int member. The first match is
// returned.
template <typename Field>
const CSettingField& FieldOf(Field member) {
    for (const CSettingField& field : kFields) {
        if (const Field* candidate = std::get_if<Field>(&field.field);
            candidate != nullptr && *candidate == member) {
            return field;
        }
    }
    // Every stored member is in the table; reaching here is a programming error.
    throw std::logic_error("settings field without a profile key");
}

}  // namespace

std::span<const CSettingField> SettingFields() {
    return kFields;
}

// Compares the key exactly and case-sensitively and ignores the section. Because the keys are
// distinct, this still finds the single right entry. Returns a pointer into the static table.
const CSettingField* FindSettingField(std::string_view key) {
    for (const CSettingField& field : kFields) {
        if (field.key == key) {
            return &field;
        }
    }
    return nullptr;
}

// Booleans become "1" or "0", which ReadBool reads back as the same value. The last line handles
// the string alternative, the only one left after the two checks.
std::string SettingValueText(const CSettingsRecord& record, const CSettingField& field) {
    if (const BoolField* flag = std::get_if<BoolField>(&field.field)) {
        return record.*(*flag) ? "1" : "0";
    }
    if (const IntField* number = std::get_if<IntField>(&field.field)) {
        return std::to_string(record.*(*number));
    }
    return record.*std::get<StringField>(field.field);
}

// One value per table entry, in table order, so the listing follows the load order.
std::vector<CSettingValue> ListSettings(const CSettingsRecord& record) {
    std::vector<CSettingValue> values;
    values.reserve(std::size(kFields));
    for (const CSettingField& field : kFields) {
        values.push_back(
            {std::string(field.section), std::string(field.key), SettingValueText(record, field)});
    }
    return values;
}

void SetSetting(IProfileStore& store, CSettingsRecord& record, BoolField field, bool value) {
    const CSettingField& entry = FieldOf(field);
    record.*field = value;
    store.WriteBool(entry.section, entry.key, value);
}

void SetSetting(IProfileStore& store, CSettingsRecord& record, IntField field, int value) {
    const CSettingField& entry = FieldOf(field);
    record.*field = value;
    store.WriteInt(entry.section, entry.key, value);
}

// The string is written to the store before being moved into the record; after the move, value
// would no longer hold the text.
void SetSetting(IProfileStore& store, CSettingsRecord& record, StringField field,
                std::string value) {
    const CSettingField& entry = FieldOf(field);
    store.WriteString(entry.section, entry.key, value);
    record.*field = std::move(value);
}

// Goes through SetSetting, so the flipped value reaches the store at once; the record field then
// already holds the new value.
bool ToggleSetting(IProfileStore& store, CSettingsRecord& record, BoolField field) {
    SetSetting(store, record, field, !(record.*field));
    return record.*field;
}

// Strings are taken as given, even when empty. Booleans and integers must pass ParseInt32 first,
// so "abc" or "1.5" leave record and store untouched. Example: key "bGrabH1" with value "2" parses
// to 2, which is non-zero, so the field becomes true and the store gets "1".
bool SetSettingByName(IProfileStore& store, CSettingsRecord& record, std::string_view key,
                      std::string_view value, std::string& error) {
    const CSettingField* entry = FindSettingField(key);
    if (entry == nullptr) {
        error = "unknown setting '" + std::string(key) + "'";
        return false;
    }
    if (const StringField* text = std::get_if<StringField>(&entry->field)) {
        SetSetting(store, record, *text, std::string(value));
        return true;
    }
    std::int32_t number = 0;
    if (!ParseInt32(value, number)) {
        error = std::string(key) + " takes a whole number, not '" + std::string(value) + "'";
        return false;
    }
    // Not a string, so the entry is a bool or, failing that, an int field.
    if (const BoolField* flag = std::get_if<BoolField>(&entry->field)) {
        SetSetting(store, record, *flag, number != 0);
    } else {
        SetSetting(store, record, std::get<IntField>(entry->field), number);
    }
    return true;
}

}  // namespace lze
