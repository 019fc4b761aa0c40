/*
 * Builds a checksummed rank request for an address and reads the rank from the reply. The query
 * text becomes signed-byte words, CheckHash folds them with Mix into 32 bits, and the signed
 * decimal of that hash goes after "ch=6" in the request. QueryPageRank fetches the request through
 * LoadUrl and parses the body; GetPageRank adds the label and a "0" fallback.
 */
#include "fetch/page_rank.h"

#include "fetch/load_url.h"

namespace lze {

namespace {

constexpr std::uint32_t kGoldenRatio = 0x9E3779B9u;
constexpr std::uint32_t kChecksumSeed = 0x3B8D5C27u;

// Word i of the block, as an unsigned value shifted into byte position `shift`.
std::uint32_t Shifted(const std::int32_t* words, std::size_t i, int shift) {
    // The signed word becomes unsigned before the shift, so -128 is 0xFFFFFF80 and, shifted by 8,
    // 0xFFFF8000: its sign bits reach every higher byte.
    return static_cast<std::uint32_t>(words[i]) << shift;
}

// Four words from i, added rather than OR'ed, so a negative word's spilled bits carry into the
// bytes above it; four words must exist from i.
std::uint32_t Block(const std::int32_t* words, std::size_t i) {
    return Shifted(words, i, 0) + Shifted(words, i + 1, 8) + Shifted(words, i + 2, 16) +
           Shifted(words, i + 3, 24);
}

}  // namespace

// Each row uses values the row before just changed, so the rows must run in this order.
void Mix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c) {
    // clang-format off
    a -= b; a -= c; a ^= c >> 13;
    b -= c; b -= a; b ^= a << 8;
    c -= a; c -= b; c ^= b >> 13;
    a -= b; a -= c; a ^= c >> 12;
    b -= c; b -= a; b ^= a << 16;
    c -= a; c -= b; c ^= b >> 5;
    a -= b; a -= c; a ^= c >> 3;
    b -= c; b -= a; b ^= a << 10;
    c -= a; c -= b; c ^= b >> 15;
    // clang-format on
}

std::uint32_t CheckHash(const std::int32_t* k, std::size_t n) {
    std::uint32_t a = kGoldenRatio;
    std::uint32_t b = kGoldenRatio;
    std::uint32_t c = kChecksumSeed;
    std::size_t i = 0;
    std::size_t remaining = n;
    while (remaining >= 12) {
        a += Block(k, i);
        b += Block(k, i + 4);
        c += Block(k, i + 8);
        Mix(a, b, c);
        i += 12;
        remaining -= 12;
    }
    // The length goes into c's lowest byte, which is why the tail below adds c's words only at
    // shifts 8, 16 and 24.
    c += static_cast<std::uint32_t>(n);
    // clang-format off
    switch (remaining) {
        case 11: c += Shifted(k, i + 10, 24); [[fallthrough]];
        case 10: c += Shifted(k, i + 9, 16); [[fallthrough]];
        case 9: c += Shifted(k, i + 8, 8); [[fallthrough]];
        case 8: b += Shifted(k, i + 7, 24); [[fallthrough]];
        case 7: b += Shifted(k, i + 6, 16); [[fallthrough]];
        case 6: b += Shifted(k, i + 5, 8); [[fallthrough]];
        case 5: b += Shifted(k, i + 4, 0); [[fallthrough]];
        case 4: a += Shifted(k, i + 3, 24); [[fallthrough]];
        case 3: a += Shifted(k, i + 2, 16); [[fallthrough]];
        case 2: a += Shifted(k, i + 1, 8); [[fallthrough]];
        case 1: a += Shifted(k, i, 0); [[fallthrough]];
        default: break;
    }
    // clang-format on
    Mix(a, b, c);
    return c;
}

std::vector<std::int32_t> PageRankWords(std::string_view text) {
    std::vector<std::int32_t> words;
    words.reserve(text.size());
    for (const char ch : text) {
        // The cast through signed char sign-extends each byte the same way whatever the platform's
        // char signedness.
        words.push_back(static_cast<std::int32_t>(static_cast<signed char>(ch)));
    }
    return words;
}

std::string PageRankQueryText(std::string_view address) {
    std::string query = "info:";
    // An https address already names its scheme; only an address with none gets "http://".
    const bool hasScheme =
        address.find("http://") != std::string_view::npos || address.substr(0, 8) == "https://";
    if (!hasScheme) {
        query += "http://";
    }
    query += address;
    return query;
}

std::string PageRankChecksumText(std::string_view queryText) {
    const std::vector<std::int32_t> words = PageRankWords(queryText);
    const std::uint32_t hash = CheckHash(words.data(), words.size());
    // Read as signed, a hash of 0xFFFFFFFF prints "-1", so the request carries "ch=6-1".
    return std::to_string(static_cast<std::int32_t>(hash));
}

std::string PageRankRequestUrl(std::string_view address, std::string_view host) {
    const std::string query = PageRankQueryText(address);
    std::string request = "http://";
    request += host;
    request += "/search?client=navclient-auto&ch=6";
    request += PageRankChecksumText(query);
    request += "&features=Rank&q=";
    // The query goes in unescaped; Fetch passes the whole request through ToWireAddress before
    // sending it.
    request += query;
    return request;
}

std::string ParsePageRankResponse(std::string_view response) {
    const std::size_t start = response.find("Rank_");
    if (start == std::string_view::npos) {
        return "0";
    }
    const std::size_t end = response.find('\n', start);
    if (end == std::string_view::npos) {
        return "";
    }
    const std::string_view line = response.substr(start, end - start);
    // For "Rank_1:0:4\n" the line is "Rank_1:0:4" and the text after its last colon is "4"; a line
    // with no colon comes back whole.
    const std::size_t colon = line.rfind(':');
    return std::string(colon == std::string_view::npos ? line : line.substr(colon + 1));
}

std::optional<std::string> QueryPageRank(std::string_view address, std::string_view host,
                                         const CFetchOptions& options) {
    std::string request = PageRankRequestUrl(address, host);
    const std::string response = LoadUrl(request, options);
    // A failed fetch, a 404, a non-text reply and an empty body all arrive as the empty text, so
    // each counts as no answer.
    if (response.empty()) {
        return std::nullopt;
    }
    return ParsePageRankResponse(response);
}

std::string GetPageRank(std::string_view address, bool bare, std::string_view host,
                        const CFetchOptions& options) {
    std::string result = bare ? std::string() : std::string(kPageRankLabel);
    // Parsing the empty text finds no "Rank_" and gives "0".
    result += QueryPageRank(address, host, options).value_or(ParsePageRankResponse({}));
    return result;
}

}  // namespace lze
