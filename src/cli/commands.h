// The commands of `lze`; each takes the arguments after its name and returns the exit code.
// A command throws CUsageError for bad arguments (exit 2).
#pragma once

#include <string>
#include <vector>

namespace lze::cli {

int RunHarvestCommand(const std::vector<std::string>& args);

}  // namespace lze::cli
