// Options that every `lze` command shares, and the small helpers they need.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace lze::cli {

// A usage error: the command prints it on one line and exits 2.
class CUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum class EOutputFormat { Text, Json };

struct CCommonOptions {
    std::optional<std::string> profile;                     // --profile FILE
    std::optional<std::string> dataDir;                     // --data-dir DIR
    std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE
    EOutputFormat format = EOutputFormat::Text;             // --format text|json
};

// Takes the shared option at args[i] (and its value) when it is one; returns false otherwise.
// Throws CUsageError for a shared option with a missing or bad value.
bool ParseCommonOption(const std::vector<std::string>& args, std::size_t& i,
                       CCommonOptions& options);

// The value of the option at args[i]; throws CUsageError when it is missing.
std::string TakeValue(const std::vector<std::string>& args, std::size_t& i);

// Windows-1251 text to UTF-8 written on one line of stdout (LF ends it); control characters
// of the text are shown as U+FFFD.
void PrintLine(const std::string& cp1251);
// The same for every line of a list, written in large blocks.
void PrintLines(const std::vector<std::string>& cp1251Lines);

// A JSON string of valid UTF-8 text; control characters (C0, DEL, C1) are escaped.
std::string JsonString(const std::string& utf8);

}  // namespace lze::cli
