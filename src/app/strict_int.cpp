/*
 * Parses a whole text as a 32-bit decimal integer with std::from_chars, also accepting one leading
 * '+'.
 */
#include "app/strict_int.h"

#include <charconv>

namespace lze {

bool ParseInt32(std::string_view text, std::int32_t& value) {
    // from_chars rejects a leading '+', which people do type.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') {
        text.remove_prefix(1);
    }
    std::int32_t parsed = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, parsed);
    if (text.empty() || error != std::errc() || stop != end) {
        return false;
    }
    value = parsed;
    return true;
}

}  // namespace lze
