// The word-list readers: file bytes to the stop word and filter lists, and back to a file.
#include "app/file_text.h"
#include "app/word_lists.h"
#include "engine/splitting.h"
#include "engine/text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lze;
    // The file layer reads a file up to its first zero byte.
    const std::string text = FileTextToWindows1251(
        CutAtNul(std::string_view(reinterpret_cast<const char*>(data), size)));
    StringList stopWords;
    SplitList(text, stopWords);
    StringList filters;
    SplitLines(filters, text, "\n");
    // A saved stop word list reads back as itself, unless an entry holds a line end (a list
    // split at commas keeps them inside its entries, and the file then splits there), the
    // byte 0x98, which Windows-1251 leaves undefined (it is saved as U+FFFD), or two spaces
    // in a row (five halving passes leave them of a run of more than 32 spaces; the next
    // read halves them again).
    for (const std::string& entry : stopWords) {
        if (entry.find_first_of("\n\x98") != std::string::npos ||
            entry.find("  ") != std::string::npos) {
            return 0;
        }
    }
    const std::string saved = Windows1251ToFileText(CWordLists::JoinEntries(stopWords));
    StringList reread;
    SplitList(FileTextToWindows1251(saved), reread);
    if (reread != stopWords) {
        __builtin_trap();
    }
    return 0;
}
