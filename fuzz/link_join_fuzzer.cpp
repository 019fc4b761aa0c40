// The link join: a page address and an HREF.
#include "engine/link_join.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lze;
    fuzz::CFuzzInput input(data, size);
    const std::string pageUrl = input.Line();
    const std::string href = input.Rest();
    const std::string host = GetHostName(pageUrl);
    const std::string link = ResolveLink(host, pageUrl, href);
    // Whatever the join gives is empty or an http(s) address.
    const std::string head = link.substr(0, 8);
    std::string lower;
    for (char c : head) {
        lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c);
    }
    if (!link.empty() && lower.rfind("http://", 0) != 0 && lower.rfind("https://", 0) != 0) {
        __builtin_trap();
    }
    return 0;
}
