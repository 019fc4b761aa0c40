// The word-list readers: file bytes to the stop word and filter lists, and back to a file.
#include "app/file_text.h"
#include "app/word_lists.h"
#include "engine/file_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lze;
    const std::string text =
        FileTextToWindows1251(std::string_view(reinterpret_cast<const char*>(data), size));
    StringList stopWords;
    CFileParser::SplitList(text, stopWords);
    StringList filters;
    CFileParser::SplitLines(filters, text, "\n");
    // A saved stop word list reads back as itself, unless an entry holds a line end (a list
    // split at commas keeps them inside its entries, and the file then splits there) or the
    // byte 0x98, which Windows-1251 leaves undefined (it is saved as U+FFFD).
    for (const std::string& entry : stopWords) {
        if (entry.find_first_of("\n\x98") != std::string::npos) {
            return 0;
        }
    }
    const std::string saved = Windows1251ToFileText(CWordLists::JoinEntries(stopWords));
    StringList reread;
    CFileParser::SplitList(FileTextToWindows1251(saved), reread);
    if (reread != stopWords) {
        __builtin_trap();
    }
    return 0;
}
