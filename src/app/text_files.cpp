/*
 * Loads whole files by reading their bytes, converting the charset as asked and ending every line
 * with CR LF. Saves by turning Windows-1251 text into the file's form and replacing the file
 * atomically. A file error becomes an empty text or a false result and is not thrown.
 */
#include "app/text_files.h"

#include "app/atomic_file.h"
#include "app/file_handle.h"
#include "app/file_text.h"

namespace lze {

namespace {

std::string ReadFileBytes(const std::string& path) {
    try {
        CFileHandle file(path);
        file.OpenRead();
        std::string bytes = file.ReadAll();
        file.Close();
        return bytes;
    } catch (const CFileError&) {
        return {};
    }
}

// Example: "a\nb\r\n" becomes "a\r\nb\r\n", and "a\nb" also becomes "a\r\nb\r\n". After a final LF
// the text is empty, so no blank line is added; an empty input gives an empty result.
std::string ToCrLfLines(std::string_view text) {
    std::string lines;
    lines.reserve(text.size() + text.size() / 16 + 2);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.append(line);
        lines.append("\r\n");
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string LfToCrLf(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        if (c == '\n') {
            out.push_back('\r');
        }
        out.push_back(c);
    }
    return out;
}

}  // namespace

std::string LoadTextFile(const std::string& path) {
    return ToCrLfLines(FileTextToWindows1251(ReadFileBytes(path)));
}

std::string LoadTextFileUtf8(const std::string& path) {
    return ToCrLfLines(FileTextToUtf8(ReadFileBytes(path)));
}

std::string LoadTextFileRaw(const std::string& path) {
    return ToCrLfLines(ReadFileBytes(path));
}

bool SaveTextFile(const std::string& path, const std::string& text, bool useFileHandle) {
    // With useFileHandle true, the text keeps its line ends as they stand.
    const std::string bytes = Windows1251ToFileText(useFileHandle ? text : LfToCrLf(text));
    try {
        WriteFileAtomically(path, bytes);
        return true;
    } catch (const CFileError&) {
        return false;
    }
}

}  // namespace lze
