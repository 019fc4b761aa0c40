#include "app/file_text.h"

#include "engine/charset.h"

namespace lze {

namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (bytes.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if (!IsContinuation(c)) {
                return false;
            }
            code = (code << 6) | (c & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) ||
            (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string FileTextToWindows1251(std::string_view fileBytes) {
    if (!IsValidUtf8(fileBytes)) {
        return std::string(fileBytes);
    }
    if (StartsWithUtf8Bom(fileBytes)) {
        fileBytes.remove_prefix(3);
    }
    return Utf8ToWindows1251(fileBytes);
}

std::string Windows1251ToFileText(std::string_view cp1251) {
    return Windows1251ToUtf8(cp1251);
}

}  // namespace lze
