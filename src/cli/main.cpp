// lze: the command-line harvester.
#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "cli/cli_help.h"
#include "cli/cli_options.h"
#include "cli/cli_text.h"

namespace {

void Print(const std::string& text, FILE* stream) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

// Output the system would not take (a full disk, a closed file) fails the command: the C
// library keeps the error to itself until it is asked.
int WithOutputWritten(int status) {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (flushed && !std::ferror(stdout)) {
        return status;
    }
    if (!flushed && errno != 0) {
        std::fprintf(stderr, "lze: cannot write the output: %s\n", std::strerror(errno));
    } else {
        std::fputs("lze: cannot write the output\n", stderr);
    }
    return 1;
}

int Run(std::vector<std::string> args) {
    using namespace lze::cli;
    if (args.empty()) {
        Print(MainHelp(), stderr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        // `lze help COMMAND` as `lze COMMAND --help`.
        const CCommandSpec* command = args.size() > 1 ? FindCommand(args[1]) : nullptr;
        Print(command ? CommandHelp(*command) : MainHelp(), stdout);
        return 0;
    }
    if (args[0] == "--version") {
        Print(VersionText(), stdout);
        return 0;
    }
    const CCommandSpec* command = FindCommand(args[0]);
    if (command == nullptr) {
        std::fprintf(stderr, "lze: unknown command '%s' (try lze --help)\n",
                     TerminalText(args[0]).c_str());
        return 2;
    }
    args.erase(args.begin());
    if (AsksForHelp(*command, args)) {
        Print(CommandHelp(*command), stdout);
        return 0;
    }
    try {
        return command->run(args);
    } catch (const CUsageError& e) {
        // Messages quote what was typed or read: shown safe for the terminal.
        std::fprintf(stderr, "lze: %s\n", TerminalText(e.what()).c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lze: %s\n", TerminalText(e.what()).c_str());
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Every page is harvested through buffers of about its size, made and freed again page
    // after page. By default the C library hands freed memory at the top of the heap back
    // to the system and maps large buffers anew each time, so the kernel faults in and
    // zeroes the same amount of memory for every page; kept, it is reused. Peak memory
    // stays what the largest page needs.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return WithOutputWritten(Run(std::vector<std::string>(argv + 1, argv + argc)));
}
