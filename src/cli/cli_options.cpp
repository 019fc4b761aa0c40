#include "cli/cli_options.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <thread>

#include "cli/cli_text.h"
#include "engine/charset.h"

namespace lze::cli {

namespace {

bool IsHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

bool IsOption(std::string_view arg) {
    return arg.size() > 1 && arg[0] == '-';
}

const COptionSpec* FindOption(const CCommandSpec& command, std::string_view name) {
    for (const COptionSpec& option : command.options) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// The option name of an argument: "--name=value" is named by what comes before "=".
std::string_view OptionName(std::string_view arg) {
    return arg.starts_with("--") ? arg.substr(0, arg.find('=')) : arg;
}

}  // namespace

CParsedArguments ParseArguments(const CCommandSpec& command, const std::vector<std::string>& args) {
    CParsedArguments parsed;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--") {
            parsed.operands.insert(parsed.operands.end(), args.begin() + i + 1, args.end());
            break;
        }
        if (!IsOption(arg)) {
            parsed.operands.push_back(arg);
            continue;
        }
        const std::string_view name = OptionName(arg);
        const COptionSpec* option = FindOption(command, name);
        if (option == nullptr) {
            throw CUsageError("unknown option " + arg + " (try lze " + std::string(command.name) +
                              " --help)");
        }
        const bool inlineValue = name.size() < arg.size();
        if (option->value.empty()) {
            if (inlineValue) {
                throw CUsageError("option " + std::string(name) + " takes no value");
            }
            parsed.options.emplace_back(option->name, std::string());
        } else if (inlineValue) {
            parsed.options.emplace_back(option->name, arg.substr(name.size() + 1));
        } else if (i + 1 < args.size()) {
            parsed.options.emplace_back(option->name, args[++i]);
        } else {
            throw CUsageError("option " + arg + " needs a value");
        }
    }
    return parsed;
}

bool AsksForHelp(const CCommandSpec& command, const std::vector<std::string>& args) {
    for (std::size_t i = 0; i < args.size() && args[i] != "--"; ++i) {
        if (IsHelp(args[i])) {
            return true;
        }
        // The value of an option is never an option itself (--set --help sets a key).
        const COptionSpec* option = FindOption(command, args[i]);
        if (option != nullptr && !option->value.empty()) {
            ++i;
        }
    }
    return false;
}

bool ApplyCommonOption(std::string_view name, const std::string& value, CCommonOptions& options) {
    if (name == "--profile") {
        options.profile = value;
    } else if (name == "--data-dir") {
        options.dataDir = value;
    } else if (name == "--set") {
        std::size_t eq = value.find('=');
        if (eq == std::string::npos || eq == 0) {
            throw CUsageError("--set takes KEY=VALUE, not '" + value + "'");
        }
        options.sets.emplace_back(value.substr(0, eq), value.substr(eq + 1));
    } else if (name == "--format") {
        if (value == "text") {
            options.format = EOutputFormat::Text;
        } else if (value == "json") {
            options.format = EOutputFormat::Json;
        } else {
            throw CUsageError("--format takes text or json, not '" + value + "'");
        }
    } else if (name == "--quiet") {
        options.quiet = true;
    } else {
        return false;
    }
    return true;
}

std::size_t DefaultJobs() {
    return std::max(1u, std::thread::hardware_concurrency());
}

std::size_t ParseJobs(const std::string& value) {
    std::size_t jobs = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
    if (error != std::errc() || end != value.data() + value.size() || jobs == 0 || jobs > 1024) {
        throw CUsageError("--jobs takes a number of pages from 1 to 1024, not '" + value + "'");
    }
    return jobs;
}

namespace {

// Lines become blocks of about a megabyte, each converted in one pass and written in one call.
constexpr std::size_t kBlock = 1 << 20;

// A block of whole lines, each with its line end, as terminal-safe UTF-8 on stdout. The
// converted text's buffer is kept from call to call rather than allocated and zeroed again
// for every page.
void WriteLineBlock(std::string_view cp1251) {
    thread_local std::string keptUtf8;
    std::string& utf8 = keptUtf8;
    // The same terminal-safe text as PrintLine gives, line ends kept.
    utf8.resize(std::max(utf8.size(), 3 * cp1251.size() + 4));
    const std::size_t size = WriteEngineTextForTerminal(cp1251, true, utf8.data());
    std::fwrite(utf8.data(), 1, size, stdout);
}

template <typename Lines>
void PrintLinesOf(const Lines& cp1251Lines) {
    // A run prints one list a page, most of them a few kilobytes: the block takes what the
    // lines need up to its size.
    std::size_t bytes = 0;
    for (std::string_view line : cp1251Lines) {
        bytes += line.size() + 1;
        if (bytes >= kBlock) {
            break;
        }
    }
    std::string block;
    block.reserve(std::min(bytes, kBlock) + 4096);
    for (std::string_view line : cp1251Lines) {
        block.append(line).push_back('\n');
        if (block.size() >= kBlock) {
            WriteLineBlock(block);
            block.clear();
        }
    }
    if (!block.empty()) {
        WriteLineBlock(block);
    }
}

}  // namespace

void PrintLine(const std::string& cp1251) {
    std::string line = EngineTextForTerminal(cp1251);
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void PrintLines(const std::vector<std::string>& cp1251Lines) {
    PrintLinesOf(cp1251Lines);
}

void PrintLines(const std::vector<std::string_view>& cp1251Lines) {
    PrintLinesOf(cp1251Lines);
}

void PrintLineText(std::string_view cp1251Lines) {
    // Blocks end after a line end, past the block size for a longer line: a CR that ends a
    // line must meet its LF in the same block to be kept.
    while (!cp1251Lines.empty()) {
        std::size_t size = cp1251Lines.size();
        if (size > kBlock) {
            std::size_t lineEnd = cp1251Lines.rfind('\n', kBlock - 1);
            if (lineEnd == std::string_view::npos) {
                lineEnd = cp1251Lines.find('\n', kBlock);
            }
            size = lineEnd != std::string_view::npos ? lineEnd + 1 : size;
        }
        WriteLineBlock(cp1251Lines.substr(0, size));
        cp1251Lines.remove_prefix(size);
    }
}

}  // namespace lze::cli
