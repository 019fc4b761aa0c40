// Whole-file replacement that a crash cannot leave half written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lze {

// Writes the bytes to a new file in the target's folder, forces them to the disk and renames
// it over the target, so the target holds either its old or its new content at any moment.
// An existing target's permissions are kept. Throws CFileError ("Can't open file <path>",
// "Error writing to file", ...) and removes the temporary file on failure.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Throws the CFileError that WriteFileAtomically would throw before writing a byte (the
// folder missing or shut, the target a folder): its temporary file is made beside the target
// and removed again. For a caller that writes only at the end of a long piece of work.
void CheckFileCanBeReplaced(const std::string& path);

// The same for bytes made piece by piece, so that they need not be held whole: produce calls
// write for each piece in order. An exception of produce removes the temporary file and
// passes on.
using WritePieceFn = std::function<void(std::string_view piece)>;
void WriteFileAtomically(const std::string& path,
                         const std::function<void(const WritePieceFn& write)>& produce);

}  // namespace lze
