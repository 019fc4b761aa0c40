#include "engine/charset.h"

#include <iconv.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/text.h"

namespace lze {

namespace {

// Transliteration follows the C.UTF-8 locale whatever the user's locale is: the conversion
// switches the calling thread to it for the length of the call.
class CScopedCLocale {
  public:
    CScopedCLocale() {
        static locale_t cLocale = [] {
            locale_t l = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
            return l != static_cast<locale_t>(nullptr)
                       ? l
                       : newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
        }();
        m_previous = uselocale(cLocale);
    }
    ~CScopedCLocale() { uselocale(m_previous); }
    CScopedCLocale(const CScopedCLocale&) = delete;
    CScopedCLocale& operator=(const CScopedCLocale&) = delete;

  private:
    locale_t m_previous;
};

struct CIconvDeleter {
    void operator()(void* cd) const { iconv_close(static_cast<iconv_t>(cd)); }
};
using CIconvHandle = std::unique_ptr<void, CIconvDeleter>;

// Names pages and servers give charsets, as browsers know them, that iconv knows by another
// name; without them such a page was taken as Windows-1251, and its letters were garbled.
std::string IconvName(const std::string& name) {
    static constexpr std::pair<std::string_view, std::string_view> kAliases[] = {
        {"koi", "KOI8-R"},
        {"koi8_r", "KOI8-R"},
        {"x-mac-cyrillic", "MACCYRILLIC"},
        {"x-mac-ukrainian", "MACUKRAINIAN"},
        {"x-sjis", "SHIFT_JIS"},
        {"iso-8859-8-i", "ISO-8859-8"},
        {"ks_c_5601-1987", "CP949"},
    };
    for (const auto& [alias, iconvName] : kAliases) {
        if (name == alias) {
            return std::string(iconvName);
        }
    }
    return name;
}

CIconvHandle OpenIconv(const std::string& to, const std::string& from) {
    iconv_t cd = iconv_open(to.c_str(), IconvName(from).c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return nullptr;
    }
    return CIconvHandle(cd);
}

std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 1;
}

// Runs the whole input through cd. When the converter meets a byte it cannot take, skip is
// asked how many input bytes to drop; substitute stands for them in the output.
template <typename Skip>
std::string RunIconv(iconv_t cd, std::string_view in, Skip skip, char substitute) {
    std::string out;
    out.resize(in.size() + in.size() / 4 + 16);
    char* inPtr = const_cast<char*>(in.data());
    std::size_t inLeft = in.size();
    std::size_t written = 0;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char* outPtr = out.data() + written;
        std::size_t outLeft = out.size() - written;
        std::size_t r = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        written = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            out.resize(out.size() * 2 + 64);
            continue;
        }
        // EILSEQ or EINVAL (a sequence cut off at the end): one substitute for the bad bytes.
        std::size_t drop = std::min(inLeft, skip(std::string_view(inPtr, inLeft)));
        inPtr += drop;
        inLeft -= drop;
        if (written == out.size()) {
            out.resize(out.size() * 2 + 64);
        }
        out[written++] = substitute;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(written);
    return out;
}

// Drops one invalid byte, or the whole of a valid character that the target lacks.
std::size_t SkipUtf8(std::string_view rest) {
    auto lead = static_cast<unsigned char>(rest[0]);
    std::size_t n = Utf8SequenceLength(lead);
    if (n == 1 || n > rest.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < n; ++i) {
        if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;

// What stands in a page for a character with no form in the code page, and for bytes that
// are no character: a space, which ends a word. A '?' there made keywords of question marks
// out of every Greek or Chinese title.
constexpr char kPageSubstitute = ' ';

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// For every character below U+10000 that Windows-1251 holds, its byte there (as iconv maps
// it); 0 for the others. ASCII is left out: it maps to itself.
const std::array<unsigned char, 0x10000>& HeldCharacters() {
    static const auto table = [] {
        auto t = std::make_unique<std::array<unsigned char, 0x10000>>();
        t->fill(0);
        CIconvHandle cd = OpenIconv("UTF-8", "CP1251");
        for (int b = 0x80; cd && b < 0x100; ++b) {
            char in = static_cast<char>(b);
            char buf[8];
            char* inPtr = &in;
            std::size_t inLeft = 1;
            char* outPtr = buf;
            std::size_t outLeft = sizeof buf;
            if (iconv(static_cast<iconv_t>(cd.get()), &inPtr, &inLeft, &outPtr, &outLeft) ==
                static_cast<std::size_t>(-1)) {
                continue;  // the one byte the code page leaves undefined
            }
            const auto* u = reinterpret_cast<const unsigned char*>(buf);
            unsigned codePoint = 0;
            if (outPtr - buf == 2) {
                codePoint = (u[0] & 0x1Fu) << 6 | (u[1] & 0x3Fu);
            } else if (outPtr - buf == 3) {
                codePoint = (u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu);
            }
            if (codePoint >= 0x80 && codePoint < 0x10000) {
                (*t)[codePoint] = static_cast<unsigned char>(b);
            }
        }
        return t;
    }();
    return *table;
}

bool IsAsciiUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
char AsciiLower(char c) {
    return IsAsciiUpper(c) ? static_cast<char>(c + 0x20) : c;
}

bool IsAsciiLowerLetter(char c) {
    return c >= 'a' && c <= 'z';
}

// Whether the needle (ASCII lower-case) matches text at i, ASCII letters in either case.
bool MatchesCaseless(std::string_view text, std::size_t i, std::string_view needle) {
    for (std::size_t k = 0; k < needle.size(); ++k) {
        if (AsciiLower(text[i + k]) != needle[k]) {
            return false;
        }
    }
    return true;
}

// Case-insensitive search for an ASCII lower-case needle. Where the needle starts with two
// letters, sixteen positions are tested at a time: a byte with bit 5 set equals a small
// letter exactly when it is that letter in either case.
std::size_t FindCaseless(std::string_view text, std::string_view needle, std::size_t from = 0) {
    if (needle.empty() || text.size() < needle.size()) {
        return std::string_view::npos;
    }
    const std::size_t last = text.size() - needle.size();
    std::size_t i = from;
#if defined(__SSE2__)
    if (needle.size() >= 2 && IsAsciiLowerLetter(needle[0]) && IsAsciiLowerLetter(needle[1])) {
        const __m128i caseBit = _mm_set1_epi8(0x20);
        const __m128i first = _mm_set1_epi8(needle[0]);
        const __m128i second = _mm_set1_epi8(needle[1]);
        while (i <= last && text.size() - i >= 17) {
            const __m128i here = _mm_or_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i)), caseBit);
            const __m128i next = _mm_or_si128(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1)), caseBit);
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(
                _mm_and_si128(_mm_cmpeq_epi8(here, first), _mm_cmpeq_epi8(next, second))));
            while (mask != 0) {
                const std::size_t at = i + static_cast<unsigned>(__builtin_ctz(mask));
                if (at > last) {
                    return std::string_view::npos;
                }
                if (MatchesCaseless(text, at, needle)) {
                    return at;
                }
                mask &= mask - 1;
            }
            i += 16;
        }
    }
#endif
    for (; i <= last; ++i) {
        if (MatchesCaseless(text, i, needle)) {
            return i;
        }
    }
    return std::string_view::npos;
}

bool IsCharsetNameByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.' || c == ':';
}

bool IsWindows1251Name(const std::string& name) {
    return name == "windows-1251" || name == "cp1251" || name == "x-cp1251" || name == "win-1251" ||
           name == "windows1251";
}

// Converts from in[i] on while the bytes are ASCII or characters the code page holds, writing
// from to[write] on, and stops at the end or at the first byte iconv must take (i is left
// there). Every such character takes no more bytes out than it came in with, so to may be
// the input's own buffer: write never passes i.
void ConvertHeldRun(const unsigned char* in, std::size_t size, std::size_t& from, char* to,
                    std::size_t& written, char substitute) {
    // Kept in locals: a store through `to` might change any byte, as far as the compiler
    // knows, so the callers' variables would be read back from memory after every character.
    std::size_t i = from;
    std::size_t write = written;
    const std::array<unsigned char, 0x10000>& held = HeldCharacters();
    const bool ownBuffer = reinterpret_cast<const unsigned char*>(to) == in;
    while (i < size) {
        const unsigned char lead = in[i];
        if (lead < 0x80) {
#if defined(__SSE2__)
            // Sixteen bytes are stored at a time, up to the first byte above ASCII among
            // them: the output has room for the rest of the input, so a store of sixteen
            // never passes its end, and what follows the ASCII is overwritten next. The
            // loops below then take only the last few bytes of the text. In the input's own
            // buffer a whole block is stored only where it cannot reach a byte not yet read.
            while (i + 16 <= size) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                const auto high = static_cast<unsigned>(_mm_movemask_epi8(block));
                const unsigned ascii = high != 0 ? static_cast<unsigned>(__builtin_ctz(high)) : 16;
                if (ascii == 16 || !ownBuffer || write == i || i - write >= 16) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + write), block);
                } else {
                    std::memmove(to + write, in + i, ascii);
                }
                i += ascii;
                write += ascii;
                if (ascii < 16) {
                    break;
                }
            }
#endif
            for (std::uint64_t word = 0;
                 i + 8 <= size && (std::memcpy(&word, in + i, 8), word & kHighBits) == 0;
                 i += 8, write += 8) {
                std::memcpy(to + write, &word, 8);
            }
            while (i < size && in[i] < 0x80) {
                to[write++] = static_cast<char>(in[i++]);
            }
            continue;
        }
        unsigned codePoint = 0;
        std::size_t length = 0;
        if (lead >= 0xC2 && lead <= 0xDF && i + 1 < size && IsContinuation(in[i + 1])) {
            codePoint = (lead & 0x1Fu) << 6 | (in[i + 1] & 0x3Fu);
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF && i + 2 < size && IsContinuation(in[i + 1]) &&
                   IsContinuation(in[i + 2])) {
            codePoint = (lead & 0x0Fu) << 12 | (in[i + 1] & 0x3Fu) << 6 | (in[i + 2] & 0x3Fu);
            length = codePoint >= 0x800 && (codePoint < 0xD800 || codePoint > 0xDFFF) ? 3 : 0;
        }
        if (length == 0 && (i + 1 == size || !IsContinuation(in[i + 1]))) {
            // A byte no continuation follows cannot be a character: iconv would refuse it
            // and go on at the next byte, after one substitute. A page in a one-byte code page
            // that claims to be UTF-8 is made of such bytes, and going through iconv for
            // each took three times as long as the whole harvest of the page otherwise.
            to[write++] = substitute;
            ++i;
            continue;
        }
        if (length == 0 || held[codePoint] == 0) {
            break;
        }
        to[write++] = static_cast<char>(held[codePoint]);
        i += length;
    }
    from = i;
    written = write;
}

// The converter of the characters the code page lacks, one per thread: a converter keeps a
// state between calls.
const CIconvHandle& TransliteratingConverter() {
    thread_local CIconvHandle cd = OpenIconv("CP1251//TRANSLIT", "UTF-8");
    return cd;
}

// Where the piece that iconv takes from in[i] ends: at the next ASCII byte, which never
// belongs to a sequence, valid or not.
std::size_t IconvPieceEnd(const unsigned char* in, std::size_t size, std::size_t i) {
    std::size_t end = i + 1;
    while (end < size && in[end] >= 0x80) {
        ++end;
    }
    return end;
}

// A piece of characters the code page lacks, through iconv. Every '?' in what comes out
// stands for a character with no form in the code page or for bad bytes, since the piece
// holds no ASCII byte: substitute takes its place.
std::string ConvertLackingPiece(iconv_t cd, std::string_view piece, char substitute) {
    std::string out = RunIconv(cd, piece, SkipUtf8, substitute);
    if (substitute != '?') {
        std::replace(out.begin(), out.end(), '?', substitute);
    }
    return out;
}

std::string Utf8ToWindows1251With(std::string_view utf8, char substitute);

// The conversion of text from its byte `from` on, in its own buffer (the bytes before `from`
// are dropped). A transliteration longer than its character could overtake the input not
// yet read: from there on the output goes to a new buffer.
void Utf8ToWindows1251InPlaceFrom(std::string& text, std::size_t from, char substitute) {
    CScopedCLocale locale;
    const CIconvHandle& cd = TransliteratingConverter();
    if (!cd) {
        text.erase(0, from);
        return;
    }
    char* const data = text.data();
    const auto* in = reinterpret_cast<const unsigned char*>(data);
    const std::size_t size = text.size();
    std::size_t write = 0;
    std::size_t i = from;
    for (;;) {
        ConvertHeldRun(in, size, i, data, write, substitute);
        if (i == size) {
            break;
        }
        const std::size_t end = IconvPieceEnd(in, size, i);
        const std::string piece = ConvertLackingPiece(
            static_cast<iconv_t>(cd.get()), std::string_view(text).substr(i, end - i), substitute);
        if (write + piece.size() > end) {
            std::string out;
            out.reserve(write + piece.size() + (size - end));
            out.append(data, write).append(piece);
            out.append(Utf8ToWindows1251With(std::string_view(text).substr(end), substitute));
            text = std::move(out);
            return;
        }
        std::memcpy(data + write, piece.data(), piece.size());
        write += piece.size();
        i = end;
    }
    text.resize(write);
}

std::string Utf8ToWindows1251With(std::string_view utf8, char substitute) {
    CScopedCLocale locale;
    const CIconvHandle& cd = TransliteratingConverter();
    if (!cd) {
        return std::string(utf8);
    }
    // ASCII and the characters the code page holds are converted here; iconv gets only the
    // rest, each time up to the next ASCII byte. An ASCII byte never belongs to a sequence,
    // valid or not, and the transliteration maps one character at a time, so the pieces come
    // out exactly as the whole text through iconv at once.
    const auto* in = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t size = utf8.size();
    // Written through a pointer, not appended: pages hold a character of several bytes every
    // few words, and an append or push_back for each cost more than the conversion. The
    // output always has room for the rest of the input byte for byte, since ASCII stays one
    // byte and a held character shrinks to one; only iconv's transliterations may grow.
    std::string out(size, '\0');
    std::size_t write = 0;
    std::size_t i = 0;
    for (;;) {
        ConvertHeldRun(in, size, i, out.data(), write, substitute);
        if (i == size) {
            break;
        }
        const std::size_t end = IconvPieceEnd(in, size, i);
        const std::string piece = ConvertLackingPiece(static_cast<iconv_t>(cd.get()),
                                                      utf8.substr(i, end - i), substitute);
        i = end;
        if (write + piece.size() + (size - i) > out.size()) {
            out.resize(std::max(2 * out.size(), write + piece.size() + (size - i)));
        }
        std::memcpy(out.data() + write, piece.data(), piece.size());
        write += piece.size();
    }
    out.resize(write);
    return out;
}

}  // namespace

std::size_t DecodeUtf8At(std::string_view text, std::size_t i, std::uint32_t& codePoint) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = Utf8SequenceLength(lead);
    if (length == 1 || i + length > text.size()) {
        return 0;
    }
    codePoint = lead & (0xFFu >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if (!IsContinuation(c)) {
            return 0;
        }
        codePoint = codePoint << 6 | (c & 0x3Fu);
    }
    // Overlong forms and surrogates are no characters.
    static constexpr std::uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < kLeast[length] || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
        codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
        codePoint = 0xFFFD;
    }
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
        return;
    }
    if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    }
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
}

bool StartsWithUtf16Bom(std::string_view text) {
    return text.size() >= 2 &&
           ((text[0] == '\xFF' && text[1] == '\xFE') || (text[0] == '\xFE' && text[1] == '\xFF'));
}

std::string Utf16ToUtf8(std::string_view text) {
    const auto byte = [&text](std::size_t i) -> char32_t {
        return static_cast<unsigned char>(text[i]);
    };
    const bool littleEndian = byte(0) == 0xFF;
    const auto unitAt = [&](std::size_t i) {
        return littleEndian ? byte(i) | byte(i + 1) << 8 : byte(i) << 8 | byte(i + 1);
    };
    std::string utf8;
    utf8.reserve(text.size() / 2 * 3);
    for (std::size_t i = 2; i + 1 < text.size(); i += 2) {
        char32_t unit = unitAt(i);
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < text.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(utf8, unit);
    }
    return utf8;
}

void TakePageBytes(std::string& page) {
    if (StartsWithUtf16Bom(page)) {
        page = "\xEF\xBB\xBF" + Utf16ToUtf8(page);
    }
    page.resize(CutAtNul(page).size());
}

bool IsValidUtf8(std::string_view bytes) {
    std::uint32_t codePoint = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = DecodeUtf8At(bytes, i, codePoint);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

bool StartsWithUtf8Bom(std::string_view text) {
    return text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
           static_cast<unsigned char>(text[1]) == 0xBB &&
           static_cast<unsigned char>(text[2]) == 0xBF;
}

std::string Utf8ToWindows1251(std::string_view utf8) {
    return Utf8ToWindows1251With(utf8, '?');
}

void Utf8ToWindows1251InPlace(std::string& text) {
    Utf8ToWindows1251InPlaceFrom(text, 0, '?');
}

void Utf8PageToWindows1251InPlace(std::string& page) {
    Utf8ToWindows1251InPlaceFrom(page, 0, kPageSubstitute);
}

std::string Windows1251ToUtf8(std::string_view cp1251) {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        CIconvHandle cd = OpenIconv("UTF-8", "CP1251");
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            char buf[8];
            char* inPtr = &in;
            std::size_t inLeft = 1;
            char* outPtr = buf;
            std::size_t outLeft = sizeof buf;
            if (b < 0x80) {
                t[b] = std::string(1, in);
            } else if (cd && iconv(static_cast<iconv_t>(cd.get()), &inPtr, &inLeft, &outPtr,
                                   &outLeft) != static_cast<std::size_t>(-1)) {
                t[b] = std::string(buf, outPtr);
            } else {
                t[b] = "\xEF\xBF\xBD";  // U+FFFD for the one byte the code page leaves undefined
            }
        }
        return t;
    }();
    // The UTF-8 bytes of every byte from 0x80 up, packed for direct copying.
    struct CPacked {
        char bytes[4];
        std::uint8_t length;
    };
    static const std::array<CPacked, 256> packed = [] {
        std::array<CPacked, 256> p{};
        for (int b = 0; b < 256; ++b) {
            p[b].length = static_cast<std::uint8_t>(table[b].size());
            std::memcpy(p[b].bytes, table[b].data(), table[b].size());
        }
        return p;
    }();
    std::string out(cp1251.size() * 3 + 1, '\0');
    char* const begin = out.data();
    char* write = begin;
    const auto* in = reinterpret_cast<const unsigned char*>(cp1251.data());
    const std::size_t size = cp1251.size();
    std::size_t i = 0;
    while (i < size) {
        std::size_t end = i;
        std::uint64_t word = 0;
        while (end + 8 <= size && (std::memcpy(&word, in + end, 8), word & kHighBits) == 0) {
            end += 8;
        }
        while (end < size && in[end] < 0x80) {
            ++end;
        }
        std::memcpy(write, in + i, end - i);
        write += end - i;
        i = end;
        while (i < size && in[i] >= 0x80) {
            const CPacked& utf8 = packed[in[i++]];
            std::memcpy(write, utf8.bytes, 4);  // the buffer has room for the spare bytes
            write += utf8.length;
        }
    }
    out.resize(static_cast<std::size_t>(write - begin));
    return out;
}

namespace {

constexpr std::string_view kDeclaration = "charset=";

// The charset name a declaration gives from its value's first byte on, lower-cased.
std::string DeclaredNameAt(std::string_view page, std::size_t pos) {
    if (pos < page.size() && (page[pos] == '"' || page[pos] == '\'')) {
        ++pos;
    }
    std::string name;
    while (pos < page.size() && IsCharsetNameByte(page[pos]) && name.size() < 40) {
        name.push_back(AsciiLower(page[pos++]));
    }
    return name;
}

// A name of UTF-16 (as the encoding standard labels it). Bytes a declaration can be read from
// as ASCII are no UTF-16, which a page shows by its byte order mark (TakePageBytes): a browser
// reads a page that declares UTF-16 as UTF-8. Converted from UTF-16, all its text was lost.
bool IsUtf16Name(std::string_view name) {
    static constexpr std::string_view kNames[] = {
        "utf-16", "utf-16le",    "utf-16be",    "utf16",     "unicode",
        "ucs-2",  "unicodefeff", "unicodefffe", "csunicode", "iso-10646-ucs-2"};
    return std::find(std::begin(kNames), std::end(kNames), name) != std::end(kNames);
}

// A lower-cased charset name as the charset step reads it: "utf-8" for every name that
// means UTF-8 there ("utf8", and the names of UTF-16).
std::string ReadAs(std::string name) {
    return name == "utf8" || IsUtf16Name(name) ? "utf-8" : name;
}

// The first declaration of the page that names a charset other than UTF-8, or empty.
std::string FirstOtherDeclaration(std::string_view page) {
    for (std::size_t at = FindCaseless(page, kDeclaration); at != std::string_view::npos;
         at = FindCaseless(page, kDeclaration, at + 1)) {
        std::string name = ReadAs(DeclaredNameAt(page, at + kDeclaration.size()));
        if (!name.empty() && name != "utf-8") {
            return name;
        }
    }
    return {};
}

// Whether the page's bytes above ASCII are mostly not UTF-8, judged by its first 256 such
// characters within 64 KiB: a Windows-1251 page's Cyrillic is almost never a valid
// sequence, a UTF-8 page's almost always is, and a stray byte in a UTF-8 page does not tip
// the count. Every page that declares UTF-8 is asked, so ASCII is skipped a word at a time.
bool MostlyNotUtf8(std::string_view page) {
    const std::string_view head = page.substr(0, 64 * 1024);
    std::size_t valid = 0;
    std::size_t invalid = 0;
    for (std::size_t i = 0; i < head.size() && valid + invalid < 256;) {
        for (std::uint64_t word = 0;
             i + 8 <= head.size() &&
             (std::memcpy(&word, head.data() + i, 8), word & kHighBits) == 0;
             i += 8) {
        }
        if (i == head.size()) {
            break;
        }
        if (static_cast<unsigned char>(head[i]) < 0x80) {
            ++i;
            continue;
        }
        std::uint32_t codePoint = 0;
        if (const std::size_t length = DecodeUtf8At(head, i, codePoint); length > 0) {
            ++valid;
            i += length;
        } else {
            ++invalid;
            ++i;
        }
    }
    return invalid > valid;
}

}  // namespace

std::string DetectPageCharset(std::string_view page) {
    if (StartsWithUtf8Bom(page)) {
        return "utf-8";
    }
    // A declaration of UTF-8 anywhere wins, else the first declaration decides. Each begins
    // with "charset=", so one search through its occurrences finds both: a page that
    // declares another charset is read once, not once for each way of writing UTF-8.
    static constexpr std::string_view kUtf8Values[] = {"utf-8", "\"utf-8\"", "'utf-8'"};
    std::size_t first = std::string_view::npos;
    for (std::size_t at = FindCaseless(page, kDeclaration); at != std::string_view::npos;
         at = FindCaseless(page, kDeclaration, at + 1)) {
        first = std::min(first, at);
        const std::size_t value = at + kDeclaration.size();
        for (std::string_view utf8 : kUtf8Values) {
            if (page.size() - value >= utf8.size() && MatchesCaseless(page, value, utf8)) {
                return "utf-8";
            }
        }
    }
    if (first == std::string_view::npos) {
        return {};
    }
    return DeclaredNameAt(page, first + kDeclaration.size());
}

namespace {

// A page in a charset other than UTF-8 and Windows-1251 goes through UTF-8, so that what the
// code page lacks is told from the page's own question marks. A charset iconv does not know
// leaves the page as it is.
void ConvertPageFrom(const std::string& charset, std::string& page) {
    CIconvHandle cd = OpenIconv("UTF-8", charset);
    if (!cd) {
        return;
    }
    std::string utf8 = RunIconv(
        static_cast<iconv_t>(cd.get()), page, [](std::string_view) { return std::size_t{1}; },
        kPageSubstitute);
    Utf8ToWindows1251InPlaceFrom(utf8, 0, kPageSubstitute);
    page = std::move(utf8);
}

}  // namespace

std::string PageCharset(std::string_view page, std::string_view headerCharset) {
    std::string header(headerCharset);
    std::transform(header.begin(), header.end(), header.begin(), AsciiLower);
    header = ReadAs(std::move(header));
    std::string charset = ReadAs(DetectPageCharset(page));
    if (charset.empty()) {
        // The page names no charset: a server that names one in its answer's header is
        // believed, as a browser believes it.
        charset = header;
    } else if (charset == "utf-8" && !StartsWithUtf8Bom(page) && MostlyNotUtf8(page)) {
        // "charset=utf-8" anywhere counts, also in the text of a Windows-1251 page about
        // encodings; read as UTF-8, all its letters would be lost. When its bytes say
        // otherwise, its other declaration decides, else the header, else the default.
        charset = FirstOtherDeclaration(page);
        if (charset.empty() && header != "utf-8") {
            charset = header;
        }
    }
    if (IsWindows1251Name(charset)) {
        charset.clear();
    }
    return charset;
}

void ConvertPageFromCharset(std::string& page, const std::string& charset) {
    if (charset == "utf-8") {
        Utf8ToWindows1251InPlaceFrom(page, StartsWithUtf8Bom(page) ? 3 : 0, kPageSubstitute);
    } else if (!charset.empty()) {
        ConvertPageFrom(charset, page);
    }
}

void ConvertPageToWindows1251(std::string& page, std::string_view headerCharset) {
    ConvertPageFromCharset(page, PageCharset(page, headerCharset));
}

std::string PageToWindows1251(std::string_view page, std::string_view headerCharset) {
    std::string converted(page);
    ConvertPageToWindows1251(converted, headerCharset);
    return converted;
}

bool IsKnownCharset(std::string_view charset) {
    std::string name(charset);
    std::transform(name.begin(), name.end(), name.begin(), AsciiLower);
    if (name == "utf-8" || name == "utf8" || IsWindows1251Name(name)) {
        return true;
    }
    return !name.empty() && static_cast<bool>(OpenIconv("CP1251//TRANSLIT", name));
}

std::string CharsetOfContentType(std::string_view contentType) {
    static constexpr std::string_view kParameter = "charset";
    std::size_t at = 0;
    while (at < contentType.size()) {
        std::size_t end = contentType.find(';', at);
        if (end == std::string_view::npos) {
            end = contentType.size();
        }
        std::string_view parameter = contentType.substr(at, end - at);
        at = end + 1;
        const std::size_t equals = parameter.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        std::string_view name = parameter.substr(0, equals);
        while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) {
            name.remove_prefix(1);
        }
        while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) {
            name.remove_suffix(1);
        }
        if (name.size() != kParameter.size() || !MatchesCaseless(name, 0, kParameter)) {
            continue;
        }
        std::string_view value = parameter.substr(equals + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t' ||
                                  value.front() == '"' || value.front() == '\'')) {
            value.remove_prefix(1);
        }
        std::string charset;
        for (char c : value) {
            if (!IsCharsetNameByte(c) || charset.size() == 40) {
                break;
            }
            charset.push_back(AsciiLower(c));
        }
        return charset;
    }
    return {};
}

namespace {

void AppendPercentEncodedBytes(std::string& out, std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    }
}

std::string Utf8AddressToWindows1251(std::string_view address) {
    const auto& held = HeldCharacters();
    std::string out;
    out.reserve(address.size() * 3);
    for (std::size_t i = 0; i < address.size();) {
        const auto c = static_cast<unsigned char>(address[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        std::uint32_t codePoint = 0;
        const std::size_t length = DecodeUtf8At(address, i, codePoint);
        if (length == 0) {
            AppendPercentEncodedBytes(out, address.substr(i, 1));
            ++i;
        } else if (codePoint < held.size() && held[codePoint] != 0) {
            out += static_cast<char>(held[codePoint]);
            i += length;
        } else {
            AppendPercentEncodedBytes(out, address.substr(i, length));
            i += length;
        }
    }
    return out;
}

}  // namespace

std::string AddressToWindows1251(std::string_view address, std::string_view charset) {
    const bool ascii = std::none_of(address.begin(), address.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    std::string name(charset);
    std::transform(name.begin(), name.end(), name.begin(), AsciiLower);
    if (ascii || name.empty() || IsWindows1251Name(name)) {
        return std::string(address);
    }
    if (name == "utf-8" || name == "utf8") {
        return Utf8AddressToWindows1251(address);
    }
    CIconvHandle cd = OpenIconv("UTF-8", name);
    if (!cd) {
        return std::string(address);
    }
    // Read piece by piece: a byte the charset cannot read is percent-encoded as it stands.
    std::string out;
    std::string_view rest = address;
    while (!rest.empty()) {
        std::string utf8(rest.size() * 4 + 8, '\0');
        char* inPtr = const_cast<char*>(rest.data());
        std::size_t inLeft = rest.size();
        char* outPtr = utf8.data();
        std::size_t outLeft = utf8.size();
        iconv(static_cast<iconv_t>(cd.get()), nullptr, nullptr, nullptr, nullptr);
        const bool failed = iconv(static_cast<iconv_t>(cd.get()), &inPtr, &inLeft, &outPtr,
                                  &outLeft) == static_cast<std::size_t>(-1);
        utf8.resize(utf8.size() - outLeft);
        out += Utf8AddressToWindows1251(utf8);
        rest.remove_prefix(rest.size() - inLeft);
        if (failed && !rest.empty()) {
            AppendPercentEncodedBytes(out, rest.substr(0, 1));
            rest.remove_prefix(1);
        }
    }
    return out;
}

}  // namespace lze
