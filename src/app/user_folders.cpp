/*
 * Works out where the per-user profile file and data folder live, from the XDG base directory
 * variables with the home folder as fallback, and creates and seeds the data folder. HomeFolder
 * feeds XdgBase, which both default paths build on. EnsureDataFolder writes the two default word
 * lists only into a folder it has just made.
 */
#include "app/user_folders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/atomic_file.h"

namespace lze {

namespace {

constexpr std::string_view kProgramName = "LumoraZadozidEzerivuve";

// $HOME wins when set and not empty, then the password entry of the real user id; "." is the last
// resort, which leaves every derived path relative to the working directory.
std::string HomeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return home;
    }
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return entry->pw_dir;
    }
    return ".";
}

// The base directory specification ignores relative values.
std::string XdgBase(const char* variable, std::string_view fallbackUnderHome) {
    // An empty variable fails the '/' test too. With XDG_CONFIG_HOME unset and HOME=/home/u, the
    // result is "/home/u/.config".
    if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
        return value;
    }
    return HomeFolder() + "/" + std::string(fallbackUnderHome);
}

}  // namespace

std::string DefaultProfilePath() {
    const std::string name(kProgramName);
    // The program name is both the folder and the file stem: BASE/NAME/NAME.ini.
    return XdgBase("XDG_CONFIG_HOME", ".config") + "/" + name + "/" + name + ".ini";
}

std::string DefaultDataFolder() {
    return XdgBase("XDG_DATA_HOME", ".local/share") + "/" + std::string(kProgramName) + "/";
}

std::string WithTrailingSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') {
        folder.push_back('/');
    }
    return folder;
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a directory counts as one.
    return !path.empty() && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool EnsureDataFolder(const std::string& folder) {
    // Returning early here means an existing folder is never reseeded.
    if (IsDirectory(folder)) {
        return true;
    }
    std::error_code error;
    // The error code keeps create_directories from throwing; success is judged by checking the
    // folder again.
    std::filesystem::create_directories(folder, error);
    if (!IsDirectory(folder)) {
        return false;
    }
    const std::string root = WithTrailingSlash(folder);
    // A failed seed write is swallowed, and the result stays true because the folder exists.
    try {
        WriteFileAtomically(root + std::string(kStopWordsFileName), kDefaultStopWordsFile);
        WriteFileAtomically(root + std::string(kFiltersFileName), kDefaultFiltersFile);
    } catch (const std::exception&) {
        // The folder is there; the lists report their own absence when loaded.
    }
    return true;
}

}  // namespace lze
