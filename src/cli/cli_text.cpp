#include "cli/cli_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/charset.h"

namespace lze::cli {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the well-formed UTF-8 sequence at text[i] (RFC 3629), 0 when there is none.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    std::uint32_t codePoint = 0;
    return static_cast<unsigned char>(text[i]) < 0x80 ? 1 : DecodeUtf8At(text, i, codePoint);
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
    // One pass: a whole page's vocabulary goes through here on its way out.
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    const auto at = [&bytes](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        // Printable ASCII and tabs, most of any text, are copied a run at a time.
        std::size_t run = i;
        while (run < size && ((at(run) >= 0x20 && at(run) < 0x7F) || at(run) == '\t')) {
            ++run;
        }
        out.append(bytes.substr(i, run - i));
        i = run;
        if (i == size) {
            break;
        }
        const unsigned char c = at(i);
        if (c < 0x80) {
            const bool lineEnd =
                keepLineEnds && (c == '\n' || (c == '\r' && i + 1 < size && bytes[i + 1] == '\n'));
            if (lineEnd) {
                out.push_back(static_cast<char>(c));
            } else {
                out.append(kReplacement);
            }
            ++i;
            continue;
        }
        const std::size_t length = SequenceLength(bytes, i);
        // An ill-formed byte, or U+0080 to U+009F (the C1 controls).
        if (length == 0 || (c == 0xC2 && at(i + 1) <= 0x9F)) {
            out.append(kReplacement);
            i += length == 0 ? 1 : length;
            continue;
        }
        out.append(bytes.substr(i, length));
        i += length;
    }
    return out;
}

std::size_t WriteEngineTextForTerminal(std::string_view cp1251, bool keepLineEnds, char* out) {
    struct CByteText {
        std::array<char, 4> bytes;
        std::uint8_t size;
    };
    // CR's text depends on the byte after it.
    static constexpr std::uint8_t kCarriageReturn = 0xFF;
    // Per byte, its character as the terminal is shown it, looked up for every byte alike
    // outside the blocks copied whole below: a test for printable ASCII before each byte
    // mispredicted on every change between scripts.
    static const auto makeTable = [](bool keep) {
        std::array<CByteText, 256> table{};
        for (int b = 0; b < 256; ++b) {
            const std::string shown =
                TerminalText(Windows1251ToUtf8(std::string(1, static_cast<char>(b))), keep);
            CByteText& entry = table[static_cast<std::size_t>(b)];
            entry.size = static_cast<std::uint8_t>(std::min<std::size_t>(shown.size(), 4));
            std::copy_n(shown.begin(), entry.size, entry.bytes.begin());
        }
        table['\r'].size = kCarriageReturn;
        return table;
    };
    static const std::array<CByteText, 256> kKeepingLineEnds = makeTable(true);
    static const std::array<CByteText, 256> kReplacingLineEnds = makeTable(false);
    const std::array<CByteText, 256>& table = keepLineEnds ? kKeepingLineEnds : kReplacingLineEnds;
    const auto* in = reinterpret_cast<const unsigned char*>(cp1251.data());
    const std::size_t size = cp1251.size();
    char* write = out;
    const auto convert = [&](std::size_t i) {
        const CByteText& entry = table[in[i]];
        if (entry.size == kCarriageReturn) [[unlikely]] {
            if (keepLineEnds && i + 1 < size && in[i + 1] == '\n') {
                *write++ = '\r';
            } else {
                write = std::copy_n(kReplacement.data(), kReplacement.size(), write);
            }
            return;
        }
        std::memcpy(write, entry.bytes.data(), 4);  // the room is there: 3 bytes a byte at most
        write += entry.size;
    };
    std::size_t i = 0;
#if defined(__SSE2__)
    // Sixteen bytes that all stand for themselves (printable ASCII, tabs, kept line feeds) are
    // copied as they are: most keyword lists are mostly ASCII. A block of anything else goes
    // byte by byte through the table, so a text of another script costs one test in sixteen.
    const __m128i belowPrintable = _mm_set1_epi8(0x1F);
    const __m128i abovePrintable = _mm_set1_epi8(0x7F);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lineFeed = keepLineEnds ? _mm_set1_epi8('\n') : _mm_set1_epi8('\t');
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
        // Signed: the bytes from 0x80 on are below 0x1F.
        const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(block, belowPrintable),
                                                _mm_cmplt_epi8(block, abovePrintable));
        const __m128i same = _mm_or_si128(
            printable, _mm_or_si128(_mm_cmpeq_epi8(block, tab), _mm_cmpeq_epi8(block, lineFeed)));
        if (_mm_movemask_epi8(same) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(write), block);
            write += 16;
            continue;
        }
        for (std::size_t k = i; k < i + 16; ++k) {
            convert(k);
        }
    }
#endif
    for (; i < size; ++i) {
        convert(i);
    }
    return static_cast<std::size_t>(write - out);
}

std::string EngineTextForTerminal(std::string_view cp1251, bool keepLineEnds) {
    std::string out(cp1251.size() * 3 + 4, '\0');
    out.resize(WriteEngineTextForTerminal(cp1251, keepLineEnds, out.data()));
    return out;
}

}  // namespace lze::cli
