// lze: the command-line harvester.
#include <cstdio>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "cli/cli_options.h"
#include "cli/cli_text.h"
#include "cli/commands.h"
#include "cli/run_commands.h"

namespace {

constexpr const char* kUsage =
    "usage: lze harvest [--url ADDRESS] [--links] [--max-page-size BYTES] [--profile FILE]\n"
    "                   [--data-dir DIR] [--set KEY=VALUE]... [--format text|json]\n"
    "                   [FILE|-]...\n"
    "       lze harvest --warc FILE|- [--warc FILE]... [--links] [--format json|text] ...\n";

using Command = std::function<int(const std::vector<std::string>&)>;

const std::map<std::string, Command>& Commands() {
    static const std::map<std::string, Command> commands = {
        {"harvest", lze::cli::RunHarvestCommand},   {"pages", lze::cli::RunPagesCommand},
        {"crawl", lze::cli::RunCrawlCommand},       {"search", lze::cli::RunSearchCommand},
        {"pagerank", lze::cli::RunPageRankCommand},
    };
    return commands;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        std::fputs(lze::cli::kRunCommandsUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    auto command = Commands().find(args[0]);
    if (command == Commands().end()) {
        std::fprintf(stderr, "lze: unknown command '%s' (try lze --help)\n",
                     lze::cli::TerminalText(args[0]).c_str());
        return 2;
    }
    try {
        return command->second(std::vector<std::string>(args.begin() + 1, args.end()));
    } catch (const lze::cli::CUsageError& e) {
        // Messages quote what was typed or read: shown safe for the terminal.
        std::fprintf(stderr, "lze: %s\n", lze::cli::TerminalText(e.what()).c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lze: %s\n", lze::cli::TerminalText(e.what()).c_str());
        return 1;
    }
}
