#include "cli/cli_text.h"

#include "engine/charset.h"

namespace lze::cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at text[i] (RFC 3629), 0 when there is none.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto at = [&text](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    if (i + length > text.size() || at(i + 1) < low || at(i + 1) > high) {
        return 0;
    }
    for (std::size_t k = 2; k < length; ++k) {
        if (!IsContinuation(at(i + k))) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string ValidUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length = SequenceLength(bytes, i);
        if (length == 0) {
            out.append(kReplacement);
            ++i;
        } else {
            out.append(bytes.substr(i, length));
            i += length;
        }
    }
    return out;
}

std::string TerminalText(std::string_view bytes, bool keepLineEnds) {
    const std::string valid = ValidUtf8(bytes);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        const auto c = static_cast<unsigned char>(valid[i]);
        const bool lineEnd =
            keepLineEnds &&
            (c == '\n' || (c == '\r' && i + 1 < valid.size() && valid[i + 1] == '\n'));
        if ((c < 0x20 && c != '\t' && !lineEnd) || c == 0x7F) {
            out.append(kReplacement);
        } else if (c == 0xC2 && i + 1 < valid.size() &&
                   static_cast<unsigned char>(valid[i + 1]) <= 0x9F) {
            // U+0080 to U+009F, the C1 controls (the continuation byte is at least 0x80).
            out.append(kReplacement);
            ++i;
        } else {
            out.push_back(valid[i]);
        }
    }
    return out;
}

std::string AddressToEngineText(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t length = SequenceLength(utf8, i);
        if (length == 1) {
            out.push_back(utf8[i]);
            ++i;
            continue;
        }
        const std::string_view character = utf8.substr(i, length == 0 ? 1 : length);
        if (length > 0) {
            // Held by the code page when it comes back unchanged; a transliteration does not.
            const std::string engine = Utf8ToWindows1251(character);
            if (engine.size() == 1 && Windows1251ToUtf8(engine) == character) {
                out.append(engine);
                i += length;
                continue;
            }
        }
        for (char byte : character) {
            const auto b = static_cast<unsigned char>(byte);
            out.push_back('%');
            out.push_back(kHex[b >> 4]);
            out.push_back(kHex[b & 0x0F]);
        }
        i += character.size();
    }
    return out;
}

}  // namespace lze::cli
