// The page-rank response parser, and the request checksum over any address.
#include "fetch/page_rank.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lze;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string rank = ParsePageRankResponse(bytes);
    // The rank text is "0" for an answer without a rank, else a part of one line of it.
    if (rank.find('\n') != std::string::npos || (rank != "0" && rank.size() > size)) {
        __builtin_trap();
    }
    const std::vector<std::int32_t> words = PageRankWords(bytes);
    (void)CheckHash(words.data(), words.size());
    return 0;
}
