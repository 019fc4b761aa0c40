// A shell command run to its end, for the tests that drive lze, wget or Python as processes.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace lze::test {

struct CShellRun {
    std::string out;    // everything the command wrote to stdout
    int exitCode = -1;  // -1 when it did not exit normally
};

inline CShellRun RunShell(const std::string& command) {
    CShellRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        run.out.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

}  // namespace lze::test
