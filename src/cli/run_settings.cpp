#include "cli/run_settings.h"

#include <cstdio>
#include <filesystem>

#include "app/ini_profile_store.h"
#include "app/memory_profile_store.h"
#include "app/settings_fields.h"
#include "app/start_up.h"
#include "app/user_folders.h"
#include "app/word_lists.h"
#include "cli/cli_text.h"
#include "cli/local_input.h"

namespace lze::cli {

namespace {

// Reads the user's profile; keeps what is written in memory, so a command-line run leaves
// the profile as it found it (the start-up writes "Root Folder", --set writes its key).
class CReadOnlyProfile : public IProfileStore {
  public:
    explicit CReadOnlyProfile(const std::optional<std::string>& path)
        : m_file(path ? std::make_unique<CIniProfileStore>(*path)
                      : std::make_unique<CIniProfileStore>()) {}

    std::int32_t ReadInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const override {
        return m_written.Contains(section, key) ? m_written.ReadInt(section, key, defaultValue)
                                                : m_file->ReadInt(section, key, defaultValue);
    }
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const override {
        return m_written.Contains(section, key) ? m_written.ReadString(section, key, defaultValue)
                                                : m_file->ReadString(section, key, defaultValue);
    }
    void WriteInt(std::string_view section, std::string_view key, std::int32_t value) override {
        m_written.WriteInt(section, key, value);
    }
    void WriteString(std::string_view section, std::string_view key,
                     std::string_view value) override {
        m_written.WriteString(section, key, value);
    }

  private:
    std::unique_ptr<CIniProfileStore> m_file;
    CMemoryProfileStore m_written;
};

}  // namespace

std::unique_ptr<CRunEnvironment> LoadRunEnvironment(const CCommonOptions& options) {
    // The word lists' folder is made and seeded when missing, as the user's own is on first
    // start; a mistyped --data-dir made a folder of defaults where the user meant their lists.
    if (options.dataDir && !IsDirectory(*options.dataDir)) {
        throw CInputError("--data-dir " + *options.dataDir + ": no such folder");
    }
    // A profile that cannot be read gave every setting its default without a word.
    if (options.profile) {
        std::error_code error;
        const auto status = std::filesystem::status(*options.profile, error);
        if (!std::filesystem::exists(status)) {
            throw CInputError("--profile " + *options.profile + ": no such file");
        }
        if (std::filesystem::is_directory(status)) {
            throw CInputError("--profile " + *options.profile + " is a folder");
        }
    }
    auto environment = std::make_unique<CRunEnvironment>();
    CReadOnlyProfile profile(options.profile);
    const CWordLists wordLists(profile, options.dataDir.value_or(std::string()));
    for (const std::string& message :
         LoadApplicationState(profile, wordLists, environment->language, environment->record)) {
        std::fprintf(stderr, "lze: %s\n", TerminalText(message).c_str());
    }
    for (const auto& [key, value] : options.sets) {
        std::string error;
        if (!SetSettingByName(profile, environment->record, key, value, error)) {
            throw CUsageError("--set " + key + ": " + error);
        }
    }
    return environment;
}

}  // namespace lze::cli
