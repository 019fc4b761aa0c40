// Where the per-user profile and data folder live (XDG base directories).
#pragma once

#include <string>
#include <string_view>

namespace lze {

inline constexpr std::string_view kStopWordsFileName = "stopwords.txt";
inline constexpr std::string_view kFiltersFileName = "filters.txt";
inline constexpr std::string_view kAutosaveFileName = "autosave.txt";

// $XDG_CONFIG_HOME/LumoraZadozidEzerivuve/LumoraZadozidEzerivuve.ini (~/.config by default).
std::string DefaultProfilePath();

// $XDG_DATA_HOME/LumoraZadozidEzerivuve/ (~/.local/share by default), with a trailing '/'.
// The program folder of the word lists and the default autosave file.
std::string DefaultDataFolder();

// Appends '/' unless the folder already ends with one (an empty folder stays empty).
std::string WithTrailingSlash(std::string folder);

bool IsDirectory(const std::string& path);

// Creates the folder (and its parents) when it is missing and then seeds it with the default
// "stopwords.txt" and an empty "filters.txt". An existing folder is left as it is, so a
// word list the user deleted stays deleted. False when the folder cannot be made.
bool EnsureDataFolder(const std::string& folder);

// The word lists that ship with the program (UTF-8, CR LF line ends).
extern const std::string_view kDefaultStopWordsFile;
extern const std::string_view kDefaultFiltersFile;

}  // namespace lze
