// The options of `lze` commands: one table per command, from which the arguments are parsed
// and the help (and the man page made from it) is written, so the two cannot drift apart.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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
    bool quiet = false;                                     // --quiet
};

// One option of a command's table.
struct COptionSpec {
    std::string_view name;   // "--depth"
    std::string_view value;  // what it takes, as help shows it ("N"); empty for a flag
    std::string_view help;   // one line
    // Accepted but left out of the help: kept so that command lines written for an earlier
    // version still run, where the option has no use for this command.
    bool hidden = false;
};

using CommandFn = int (*)(const std::vector<std::string>& args);

// A command: what its help shows, the options it accepts, and what runs it.
struct CCommandSpec {
    std::string_view name;
    std::string_view operands;     // after the name in the usage line ("URL [OPTIONS]")
    std::string_view summary;      // one line, for the command list
    std::string_view description;  // a paragraph
    std::span<const COptionSpec> options;
    std::string_view example;  // one or more command lines, LF between them
    CommandFn run = nullptr;
};

// The arguments of a command as its table reads them: the options in the order given (with
// their values; "--name=value" is the same as "--name value") and the operands. "--" ends the
// options. Throws CUsageError for an option the table lacks (naming the command's --help),
// for a missing value, and for a value given to a flag.
struct CParsedArguments {
    std::vector<std::pair<std::string_view, std::string>> options;
    std::vector<std::string> operands;
};
CParsedArguments ParseArguments(const CCommandSpec& command, const std::vector<std::string>& args);

// Whether the arguments ask for the command's help (-h or --help as an option).
bool AsksForHelp(const CCommandSpec& command, const std::vector<std::string>& args);

// Takes an option that every command shares into options; returns false for any other.
// Throws CUsageError for a bad value.
bool ApplyCommonOption(std::string_view name, const std::string& value, CCommonOptions& options);

// --jobs: how many pages `lze harvest` works on at once. One per processor unless given;
// ParseJobs throws CUsageError for anything but a number from 1 to 1024.
std::size_t DefaultJobs();
std::size_t ParseJobs(const std::string& value);

// Windows-1251 text to UTF-8 written on one line of stdout (LF ends it); control characters
// of the text are shown as U+FFFD.
void PrintLine(const std::string& cp1251);
// The same for every line of a list, written in large blocks.
void PrintLines(const std::vector<std::string>& cp1251Lines);
void PrintLines(const std::vector<std::string_view>& cp1251Lines);
// The same for a text of whole lines, each ended by LF.
void PrintLineText(std::string_view cp1251Lines);

}  // namespace lze::cli
