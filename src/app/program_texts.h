// Russian texts of what the program shows beyond the fixed dictionary: the labels, hints
// and messages of the commands, dialogs and tabs that grew around it. Looked up by Translate
// like the dictionary's own entries.
#pragma once

#include <span>
#include <string_view>
#include <utility>

namespace lze {

std::span<const std::pair<std::string_view, std::string_view>> ProgramTexts();

}  // namespace lze
