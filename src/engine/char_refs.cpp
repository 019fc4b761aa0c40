/*
 * Turns character references into the engine's Windows-1251 text. DecodeCharacterReference checks
 * for '&', reads either a number (NumericCharacter) or a name of up to eight letters and digits
 * (NamedCharacter), and requires a ';' after it; AppendCharacter then writes the character.
 * DecodeCharacterReferences walks a whole text, copying every byte that starts no valid reference
 * unchanged. Names are looked up case-sensitively: the XML five first, then, only for
 * ERefNames::Html, the Latin-1 table by position and the typographic list.
 */
#include "engine/char_refs.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/charset.h"

namespace lze {

namespace {

using CNamedReference = std::pair<std::string_view, char32_t>;

// The only names accepted under ERefNames::Xml; they are checked first under Html as well.
constexpr CNamedReference kXmlNames[] = {
    {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''},
};

// The Latin-1 names in the order of their characters, U+00A0 on.
constexpr std::string_view kLatin1Names[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};
// Exactly one name per character from U+00A0 to U+00FF (96 in all), so a name's index plus 0xA0 is
// its code point.
static_assert(std::size(kLatin1Names) == 0x100 - 0xA0);

// Quotes, dashes and the other signs that page titles and headings are written with.
constexpr CNamedReference kTypographicNames[] = {
    {"ndash", U'\u2013'},  {"mdash", U'\u2014'},  {"lsquo", U'\u2018'},  {"rsquo", U'\u2019'},
    {"sbquo", U'\u201A'},  {"ldquo", U'\u201C'},  {"rdquo", U'\u201D'},  {"bdquo", U'\u201E'},
    {"lsaquo", U'\u2039'}, {"rsaquo", U'\u203A'}, {"hellip", U'\u2026'}, {"bull", U'\u2022'},
    {"dagger", U'\u2020'}, {"Dagger", U'\u2021'}, {"permil", U'\u2030'}, {"prime", U'\u2032'},
    {"Prime", U'\u2033'},  {"trade", U'\u2122'},  {"euro", U'\u20AC'},   {"minus", U'\u2212'},
    {"ensp", U'\u2002'},   {"emsp", U'\u2003'},   {"thinsp", U'\u2009'}, {"zwnj", U'\u200C'},
    {"zwj", U'\u200D'},    {"lrm", U'\u200E'},    {"rlm", U'\u200F'},    {"OElig", U'\u0152'},
    {"oelig", U'\u0153'},  {"Scaron", U'\u0160'}, {"scaron", U'\u0161'}, {"Yuml", U'\u0178'},
    {"fnof", U'\u0192'},   {"circ", U'\u02C6'},   {"tilde", U'\u02DC'},
};

// What HTML makes of the numeric references 128 to 159: the Windows-1252 characters there
// (0 where that code has none, and the number stays the character).
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Returns 0 for an unknown name, which the caller treats as no reference.
char32_t NamedCharacter(std::string_view name, ERefNames names) {
    for (const auto& [known, character] : kXmlNames) {
        if (name == known) {
            return character;
        }
    }
    if (names == ERefNames::Xml) {
        return 0;
    }
    const auto* latin1 = std::find(std::begin(kLatin1Names), std::end(kLatin1Names), name);
    if (latin1 != std::end(kLatin1Names)) {
        // For example, "eacute" sits at index 73, giving 0xA0 + 73 = 0xE9.
        return static_cast<char32_t>(0xA0 + (latin1 - std::begin(kLatin1Names)));
    }
    for (const auto& [known, character] : kTypographicNames) {
        if (name == known) {
            return character;
        }
    }
    return 0;
}

// The number of a numeric reference (after "&#") up to its ';', or 0 when there is none.
char32_t NumericCharacter(std::string_view text, std::size_t& i) {
    // On return, i is at the first byte that is not a digit, which the caller expects to be ';'.
    const bool hex = i < text.size() && (text[i] == 'x' || text[i] == 'X');
    i += hex ? 1 : 0;
    std::uint32_t value = 0;
    std::size_t digits = 0;
    // At most eight digits are read, which keeps value within 32 bits. A longer number leaves a
    // digit where the ';' should be, so the reference is refused.
    while (i < text.size() && digits < 8) {
        const char c = text[i];
        const int digit = (c >= '0' && c <= '9')          ? c - '0'
                          : hex && (c >= 'a' && c <= 'f') ? c - 'a' + 10
                          : hex && (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                                          : -1;
        if (digit < 0) {
            break;
        }
        value = value * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
        ++i;
        ++digits;
    }
    // "&#;", "&#0;", "&#xD800;" and "&#x110000;" all yield 0, so the caller copies them literally.
    if (digits == 0 || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    // For example, &#150; gives index 150 - 128 = 22, which is U+2013. &#129; has a 0 entry and
    // stays U+0081.
    if (value >= 0x80 && value <= 0x9F && kWindows1252High[value - 0x80] != 0) {
        return kWindows1252High[value - 0x80];
    }
    return value;
}

// ASCII goes straight out. Any other character is encoded as UTF-8 and converted with
// Utf8ToWindows1251, which writes the Windows-1251 byte, a transliteration, or '?' where iconv
// finds no form.
void AppendCharacter(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
        return;
    }
    std::string utf8;
    AppendUtf8(utf8, cp);
    out.append(Utf8ToWindows1251(utf8));
}

}  // namespace

std::size_t DecodeCharacterReference(std::string_view text, std::size_t pos, std::string& out,
                                     ERefNames names) {
    // Anything not starting with '&' is reported as no reference, so callers may probe any
    // position.
    if (pos >= text.size() || text[pos] != '&') {
        return std::string_view::npos;
    }
    std::size_t i = pos + 1;
    char32_t character = 0;
    if (i < text.size() && text[i] == '#') {
        ++i;
        character = NumericCharacter(text, i);
    } else {
        const std::size_t start = i;
        // Only letters and digits count as part of a name, up to eight of them. Anything else ends
        // the name, and the ';' test below decides.
        while (i < text.size() && i - start < 8 &&
               ((text[i] >= 'a' && text[i] <= 'z') || (text[i] >= 'A' && text[i] <= 'Z') ||
                (text[i] >= '0' && text[i] <= '9'))) {
            ++i;
        }
        character = NamedCharacter(text.substr(start, i - start), names);
    }
    // A name or number without its ';' (for example "&amp" at the end of the text, or "&ampx;") is
    // refused and out is left untouched.
    if (character == 0 || i >= text.size() || text[i] != ';') {
        return std::string_view::npos;
    }
    AppendCharacter(out, character);
    return i + 1;
}

std::string DecodeCharacterReferences(std::string_view text, ERefNames names) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t next =
            text[i] == '&' ? DecodeCharacterReference(text, i, out, names) : std::string_view::npos;
        if (next != std::string_view::npos) {
            i = next;
        } else {
            // An '&' that starts no reference is copied as it stands, and the scan resumes at the
            // very next byte.
            out.push_back(text[i++]);
        }
    }
    return out;
}

}  // namespace lze
