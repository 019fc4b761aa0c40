// Whole-file writes of the exports, with the file layer's failure texts.
#pragma once

#include <string>
#include <string_view>

namespace lze {

// Replaces the file's content with bytes: written to a temporary file beside it, flushed and
// renamed over it, so that a crash leaves the old or the new content. False with the
// failure text ("Empty file path", "Can't open file " + path, "Error writing to file").
bool ReplaceFileContent(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace lze
