/*
 * Decides a text file's encoding from its bytes alone: a UTF-16 byte order mark first, then UTF-8
 * validity, and otherwise Windows-1251 as it stands.
 */
#include "app/file_text.h"

#include "engine/charset.h"

namespace lze {

std::string FileTextToWindows1251(std::string_view fileBytes) {
    if (StartsWithUtf16Bom(fileBytes)) {
        return Utf8ToWindows1251(Utf16ToUtf8(fileBytes));
    }
    if (!IsValidUtf8(fileBytes)) {
        return std::string(fileBytes);
    }
    if (StartsWithUtf8Bom(fileBytes)) {
        // The UTF-8 byte order mark is three bytes long. Empty input is valid UTF-8 and gives an
        // empty result.
        fileBytes.remove_prefix(3);
    }
    return Utf8ToWindows1251(fileBytes);
}

std::string FileTextToUtf8(std::string_view fileBytes) {
    if (StartsWithUtf16Bom(fileBytes)) {
        return Utf16ToUtf8(fileBytes);
    }
    if (!IsValidUtf8(fileBytes)) {
        return Windows1251ToUtf8(fileBytes);
    }
    if (StartsWithUtf8Bom(fileBytes)) {
        fileBytes.remove_prefix(3);
    }
    return std::string(fileBytes);
}

std::string Windows1251ToFileText(std::string_view cp1251) {
    return Windows1251ToUtf8(cp1251);
}

}  // namespace lze
