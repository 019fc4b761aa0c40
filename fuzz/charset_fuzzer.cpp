// Charset detection and conversion both ways.
#include <algorithm>

#include "engine/charset.h"
#include "fuzz/fuzz_input.h"

namespace {

std::string PercentDecoded(std::string_view text) {
    auto hex = [](char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out += static_cast<char>(hex(text[i + 1]) << 4 | hex(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lze;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string page = PageToWindows1251(bytes);
    // The same conversions in the input's own buffer.
    std::string inPlace(bytes);
    ConvertPageToWindows1251(inPlace);
    std::string utf8InPlace(bytes);
    Utf8ToWindows1251InPlace(utf8InPlace);
    if (inPlace != page || utf8InPlace != Utf8ToWindows1251(bytes)) {
        __builtin_trap();
    }
    const std::string utf8 = Windows1251ToUtf8(page);
    // Every Windows-1251 text survives the trip out to UTF-8 and back, but for 0x98.
    std::string expected = page;
    for (char& c : expected) {
        if (static_cast<unsigned char>(c) == 0x98) {
            c = '?';
        }
    }
    if (Utf8ToWindows1251(utf8) != expected) {
        __builtin_trap();
    }
    // In a page, what the code page cannot hold leaves no question mark behind. (A page
    // whose bytes are mostly not UTF-8 is not read as UTF-8, whatever it declares.)
    std::string declared = "<meta charset=utf-8>" + std::string(bytes);
    const bool readAsUtf8 = PageCharset(declared, {}) == "utf-8";
    ConvertPageToWindows1251(declared);
    std::string browsed(bytes);
    Utf8PageToWindows1251InPlace(browsed);
    if (readAsUtf8 && (std::count(declared.begin(), declared.end(), '?') !=
                           std::count(bytes.begin(), bytes.end(), '?') ||
                       declared.substr(20) != browsed)) {
        __builtin_trap();
    }
    // An address loses no character on its way into the code page: out to UTF-8 and
    // percent-decoded, it is the address again.
    if (bytes.find('%') == std::string_view::npos) {
        if (PercentDecoded(Windows1251ToUtf8(AddressToWindows1251(bytes, "utf-8"))) != bytes) {
            __builtin_trap();
        }
        AddressToWindows1251(bytes, "shift_jis");
        AddressToWindows1251(bytes, "koi8-r");
    }
    // A page's bytes end at a NUL; a UTF-16 page's become UTF-8 that the UTF-8 conversion
    // reads whole: two UTF-16 bytes give at most three of UTF-8.
    std::string taken(bytes);
    TakePageBytes(taken);
    if (taken.find('\0') != std::string::npos) {
        __builtin_trap();
    }
    if (StartsWithUtf16Bom(bytes)) {
        if (!StartsWithUtf8Bom(taken) || taken.size() > 3 + (bytes.size() - 2) / 2 * 3 ||
            !IsValidUtf8(taken)) {
            __builtin_trap();
        }
    }
    return 0;
}
