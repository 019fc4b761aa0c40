// Whole text files: load one as CR LF lines, save one as the file's new content.
#pragma once

#include <string>

namespace lze {

// The file's lines, each followed by CR LF (a last line without a line end too), as
// Windows-1251 text (file_text.h); a CR before each LF is part of the line end. Empty when
// the file cannot be read.
std::string LoadTextFile(const std::string& path);

// The same lines as UTF-8 (FileTextToUtf8), for text shown to be edited: letters Windows-1251
// lacks are kept, so that an address loaded from a list still leads to its page.
std::string LoadTextFileUtf8(const std::string& path);

// The same lines with the bytes as they stand: for pages, whose charset the page pipeline
// decides.
std::string LoadTextFileRaw(const std::string& path);

// Writes the Windows-1251 text as the whole new content of the file, UTF-8 on disk, replacing
// the old content in one step (atomic_file.h). With useFileHandle false every LF is written
// as CR LF. False on any failure; nothing is reported.
bool SaveTextFile(const std::string& path, const std::string& text, bool useFileHandle);

}  // namespace lze
