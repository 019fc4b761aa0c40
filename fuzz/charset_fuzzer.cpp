// Charset detection and conversion both ways.
#include "engine/charset.h"
#include "fuzz/fuzz_input.h"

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
    return 0;
}
