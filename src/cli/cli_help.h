// The commands of `lze` and their help: `lze --help`, `lze COMMAND --help`, `lze --version`.
// The man page lze.1 is made from this help at build time (help_to_man.py), so the texts
// keep a shape that script reads: a usage block, paragraphs, and sections headed "Name:"
// whose entries are "  TERM  DESCRIPTION" lines.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cli/cli_options.h"

namespace lze::cli {

std::span<const CCommandSpec> CommandSpecs();
// Null for a name that is no command.
const CCommandSpec* FindCommand(std::string_view name);

std::string MainHelp();
std::string CommandHelp(const CCommandSpec& command);
// "lze VERSION" and a line end.
std::string VersionText();

}  // namespace lze::cli
