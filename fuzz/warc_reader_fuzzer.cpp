// The WARC page reader on any bytes, plain or gzip, with its bounds made small by the input's
// first byte so that the paths at the bounds are reached too.
#include <sstream>

#include "fuzz/fuzz_input.h"
#include "warc/warc_pages.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lze;
    fuzz::CFuzzInput input(data, size);
    const std::uint8_t bounds = input.Byte();
    const std::size_t maxPageBytes = bounds & 1 ? 64 : 1 << 20;
    CWarcLimits limits;
    limits.maxHeaderBytes = bounds & 2 ? 96 : 256 * 1024;
    std::istringstream in(input.Rest());
    CWarcPageReader reader(in, maxPageBytes, limits);
    CWarcPage page;
    std::uint64_t pages = 0;
    while (reader.Next(page)) {
        ++pages;
        if (page.body.size() > maxPageBytes) {
            __builtin_trap();
        }
        for (const std::string& error : reader.TakeErrors()) {
            if (error.empty()) {
                __builtin_trap();
            }
        }
    }
    if (reader.Pages() != pages) {
        __builtin_trap();
    }
    reader.TakeErrors();
    // The archive's own damage is a part of the errors, and only an archive with none is whole.
    if (reader.DamageErrors() > reader.Errors()) {
        __builtin_trap();
    }
    return 0;
}
