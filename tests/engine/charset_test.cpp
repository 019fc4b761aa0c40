/*
 * Tests the charset layer against fixed tables: detecting a page's charset and converting it to
 * Windows-1251, reading the charset parameter of a Content-Type value, converting a link address,
 * turning raw fetched bytes (UTF-16 or NUL-bearing) into text, and the helper checks for UTF-8
 * validity, known names, locale and the Windows-1251 to UTF-8 direction. Each parameterized suite
 * pairs a table of named rows with one TEST_P, and the row's name becomes the test's name. The
 * page rows show the order in which a charset is chosen: a byte order mark first, then the page's
 * own declaration, then the header's charset, with a bare "charset=utf-8" mention in the text
 * counting only when the bytes are valid UTF-8, and bytes taken as they stand when nothing
 * applies.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "engine/charset.h"

namespace lze {
namespace {

// One page case: the name doubles as the gtest name, so it must be unique and use only letters,
// digits and underscores.
struct ConversionCase {
    const char* name;
    std::string page;
    std::string expected;
    // Rows that give only three values leave this empty, so they test what the page alone decides.
    std::string headerCharset = {};  // named by the page's HTTP answer
};

class PageCharsetTest : public ::testing::TestWithParam<ConversionCase> {};

// Both the returning form and the in-place form run on the same row, so they must agree with each
// other as well as with the table.
TEST_P(PageCharsetTest, ConvertsToWindows1251) {
    EXPECT_EQ(PageToWindows1251(GetParam().page, GetParam().headerCharset), GetParam().expected);
    // A copy is taken because GetParam gives a const row and the in-place form rewrites its
    // argument.
    std::string page = GetParam().page;
    ConvertPageToWindows1251(page, GetParam().headerCharset);
    EXPECT_EQ(page, GetParam().expected) << "converted in its own buffer";
}

// "Привет, Ёж" in UTF-8 and in Windows-1251.
const std::string kUtf8Text = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\x81\xD0\xB6";
// Both texts hold the same words, and the comma and space are ASCII in both, so a row states its
// expected output by swapping kUtf8Text for kCp1251Text around an unchanged declaration.
const std::string kCp1251Text = "\xCF\xF0\xE8\xE2\xE5\xF2, \xA8\xE6";

// Expected outputs keep the declaration text byte for byte and convert only the rest; a UTF-8 byte
// order mark is dropped. Characters with no Windows-1251 form are transliterated, or become one
// space each when they have none: in InvalidBytesGiveSpaces, "a", 0xFF, 0xC3, "b", 0xE2, 0x82
// gives "a", space, space, "b", space, space, one space per byte that starts no whole character. A
// transliteration may be longer than its bytes: the two-byte one half becomes " 1/2 ".
const ConversionCase kCases[] = {
    {"MetaCharsetUtf8", "<meta charset=UTF-8>" + kUtf8Text, "<meta charset=UTF-8>" + kCp1251Text},
    {"QuotedHtml5Charset", "<meta charset=\"utf-8\">" + kUtf8Text,
     "<meta charset=\"utf-8\">" + kCp1251Text},
    {"ContentTypeCharset", "<meta content='text/html; charset=utf-8'>" + kUtf8Text,
     "<meta content='text/html; charset=utf-8'>" + kCp1251Text},
    {"ByteOrderMarkWithoutDeclaration", "\xEF\xBB\xBF" + kUtf8Text, kCp1251Text},
    {"MentionInTextCounts", "say charset=utf-8 " + kUtf8Text, "say charset=utf-8 " + kCp1251Text},
    {"UndeclaredTakenAsItIs", kCp1251Text, kCp1251Text},
    {"Windows1251TakenAsItIs", "<meta charset=windows-1251>" + kCp1251Text,
     "<meta charset=windows-1251>" + kCp1251Text},
    {"Koi8rConverted", "<meta charset=koi8-r>\xF0\xD2\xC9\xD7\xC5\xD4",
     "<meta charset=koi8-r>\xCF\xF0\xE8\xE2\xE5\xF2"},
    {"OtherCharsetTransliteratesAndKeepsItsQuestionMarks", "<meta charset=iso-8859-1>caf\xE9?",
     "<meta charset=iso-8859-1>cafe?"},
    {"OtherCharsetsCharacterWithNoFormGivesSpace", "<meta charset=iso-8859-7>\xE1\xE2? x",
     "<meta charset=iso-8859-7>  ? x"},
    {"OtherCharsetsUndefinedByteGivesSpace", "<meta charset=iso-8859-8>a\xA1?",
     "<meta charset=iso-8859-8>a ?"},
    // A Windows-1251 page about encodings that writes "charset=utf-8" in its text keeps its
    // letters: its bytes are not UTF-8.
    {"Utf8MentionInAWindows1251PageBeatenByItsOwnDeclaration",
     "<meta charset=windows-1251>" + kCp1251Text + " &lt;meta charset=utf-8&gt; " + kCp1251Text,
     "<meta charset=windows-1251>" + kCp1251Text + " &lt;meta charset=utf-8&gt; " + kCp1251Text},
    {"Utf8MentionInAKoi8rPageBeatenByItsOwnDeclaration",
     "<meta charset=koi8-r>\xF0\xD2\xC9\xD7\xC5\xD4 charset=utf-8 \xF0\xD2\xC9\xD7\xC5\xD4",
     "<meta charset=koi8-r>\xCF\xF0\xE8\xE2\xE5\xF2 charset=utf-8 \xCF\xF0\xE8\xE2\xE5\xF2"},
    {"Utf8MentionBeatenByTheHeader", kCp1251Text + " charset=utf-8 " + kCp1251Text,
     kCp1251Text + " charset=utf-8 " + kCp1251Text, "windows-1251"},
    {"Utf8WithoutHyphenMentionWithNothingElseGivesTheDefault",
     kCp1251Text + " charset=utf8 " + kCp1251Text, kCp1251Text + " charset=utf8 " + kCp1251Text},
    {"Utf8MentionWithNothingElseGivesTheDefault", kCp1251Text + " charset=utf-8 " + kCp1251Text,
     kCp1251Text + " charset=utf-8 " + kCp1251Text},
    {"Utf8PageWithAnotherDeclarationAndAStrayByteStaysUtf8",
     "<meta charset=utf-8><p>charset=windows-1251</p>" + kUtf8Text + "\xFF" + kUtf8Text,
     "<meta charset=utf-8><p>charset=windows-1251</p>" + kCp1251Text + " " + kCp1251Text},
    {"Utf8WrittenWithoutHyphen", "<meta charset=utf8>" + kUtf8Text,
     "<meta charset=utf8>" + kCp1251Text},
    {"UnknownCharsetTakenAsItIs", "<meta charset=x-nonsense>\xE9", "<meta charset=x-nonsense>\xE9"},
    {"TransliterationToAscii",
     "<meta charset=utf-8>caf\xC3\xA9 Stra\xC3\x9F"
     "e \xC5\x92uvre",
     "<meta charset=utf-8>cafe Strasse OEuvre"},
    {"NoAsciiFormGivesSpace", "<meta charset=utf-8>\xE4\xB8\xAD!?", "<meta charset=utf-8> !?"},
    {"TransliterationLongerThanItsCharacter", "<meta charset=utf-8>\xD0\x96 \xC2\xBD of 2",
     "<meta charset=utf-8>\xC6  1/2  of 2"},
    {"InvalidBytesGiveSpaces",
     "<meta charset=utf-8>" + kUtf8Text +
         "a\xFF\xC3"
         "b\xE2\x82",
     "<meta charset=utf-8>" + kCp1251Text + "a  b  "},
    {"UndeclaredReadInTheHeadersCharset", kUtf8Text, kCp1251Text, "utf-8"},
    {"HeaderCharsetIsCaseless", kUtf8Text, kCp1251Text, "UTF8"},
    {"UndeclaredReadInAHeadersOtherCharset", "\xF0\xD2\xC9\xD7\xC5\xD4", "\xCF\xF0\xE8\xE2\xE5\xF2",
     "koi8-r"},
    {"PagesOwnDeclarationWinsOverTheHeader", "<meta charset=windows-1251>" + kCp1251Text,
     "<meta charset=windows-1251>" + kCp1251Text, "utf-8"},
    {"ByteOrderMarkWinsOverTheHeader", "\xEF\xBB\xBF" + kUtf8Text, kCp1251Text, "koi8-r"},
    {"UnknownHeaderCharsetTakenAsItIs", kCp1251Text, kCp1251Text, "x-nonsense"},
    // A page whose declaration can be read is no UTF-16, whatever it says: as a browser, it is
    // read as UTF-8, and a page whose bytes are not UTF-8 goes on to what else names one.
    {"Utf16DeclaredReadAsUtf8", "<meta charset=\"utf-16\">" + kUtf8Text,
     "<meta charset=\"utf-16\">" + kCp1251Text},
    {"UnicodeDeclaredReadAsUtf8", "<meta content='text/html; charset=unicode'>" + kUtf8Text,
     "<meta content='text/html; charset=unicode'>" + kCp1251Text},
    {"Utf16DeclaredWindows1251BytesKept", "<meta charset=utf-16le>" + kCp1251Text,
     "<meta charset=utf-16le>" + kCp1251Text},
    {"Utf16DeclaredThenWindows1251",
     "<meta charset=unicode><meta charset=windows-1251>" + kCp1251Text,
     "<meta charset=unicode><meta charset=windows-1251>" + kCp1251Text, "utf-8"},
    {"HeadersUtf16ReadAsUtf8", kUtf8Text, kCp1251Text, "UTF-16"},
    // Names browsers know that iconv knows otherwise.
    {"Koi8rWrittenWithAnUnderscore", "<meta charset=koi8_r>\xF0\xD2\xC9\xD7\xC5\xD4",
     "<meta charset=koi8_r>\xCF\xF0\xE8\xE2\xE5\xF2"},
    {"MacCyrillic", "<meta charset=x-mac-cyrillic>\x8F\xF0\xE8\xE2\xE5\xF2",
     "<meta charset=x-mac-cyrillic>\xCF\xF0\xE8\xE2\xE5\xF2"},
    {"HeadersKoi", "\xF0\xD2\xC9\xD7\xC5\xD4", "\xCF\xF0\xE8\xE2\xE5\xF2", "koi"},
};

// The name generator turns each row's name into its test name; two rows with one name would make
// registration fail.
INSTANTIATE_TEST_SUITE_P(Charset, PageCharsetTest, ::testing::ValuesIn(kCases),
                         [](const auto& row) { return std::string(row.param.name); });

// One header case: a Content-Type value and the charset it should yield, lower-cased and unquoted,
// or empty when there is none.
struct ContentTypeCase {
    const char* name;
    const char* contentType;
    const char* charset;
};

class ContentTypeCharsetTest : public ::testing::TestWithParam<ContentTypeCase> {};

TEST_P(ContentTypeCharsetTest, NamesTheCharsetParameter) {
    EXPECT_EQ(CharsetOfContentType(GetParam().contentType), GetParam().charset);
}

// The parameter name is matched whole and caselessly ("xcharset" does not count), its value ends
// at the next ';', quotes are stripped, and an empty value yields an empty charset.
const ContentTypeCase kContentTypes[] = {
    {"Plain", "text/html; charset=UTF-8", "utf-8"},
    {"WithoutSpace", "text/html;charset=windows-1251", "windows-1251"},
    {"Quoted", "text/html; charset=\"koi8-r\"", "koi8-r"},
    {"NameIsCaseless", "text/html; Charset=utf-8", "utf-8"},
    {"AfterAnotherParameter", "text/html; level=1; charset=iso-8859-5", "iso-8859-5"},
    {"ValueEndsAtItsNextParameter", "text/html; charset=utf-8; q=1", "utf-8"},
    {"NoCharset", "text/html", ""},
    {"Empty", "", ""},
    {"ParameterThatOnlyEndsInCharset", "text/html; xcharset=koi8-r", ""},
    {"EmptyValue", "text/html; charset=", ""},
};

INSTANTIATE_TEST_SUITE_P(Charset, ContentTypeCharsetTest, ::testing::ValuesIn(kContentTypes),
                         [](const auto& row) { return std::string(row.param.name); });

// One address case: the address as found, the charset of the page it came from, and the address
// expected after conversion.
struct AddressCase {
    const char* name;
    std::string address;
    const char* charset;
    std::string expected;
};

class AddressCharsetTest : public ::testing::TestWithParam<AddressCase> {};

// Unlike page text, an address is never transliterated or blanked: what the code page cannot hold
// is kept as percent-encoded UTF-8 bytes, so the link still leads to the same place.
TEST_P(AddressCharsetTest, KeepsEveryCharacterOfTheAddress) {
    EXPECT_EQ(AddressToWindows1251(GetParam().address, GetParam().charset), GetParam().expected);
}

// Under UTF-8, "/\xC3\xBCber" is one character the code page lacks, so each of its two bytes is
// written as %C3 and %BC, while ASCII, spaces and an existing %20 pass unchanged. Under another
// charset a byte is first read in that charset and encoded as the UTF-8 of what it reads as (0xE9
// in iso-8859-1 gives %C3%A9); a byte it cannot read is encoded as it stands. An empty or unknown
// charset leaves the address untouched.
const AddressCase kAddresses[] = {
    {"AsciiAsItIs", "/a b/?q=1%20", "utf-8", "/a b/?q=1%20"},
    {"Utf8CyrillicBecomesWindows1251", "/\xD0\xBA\xD0\xBE\xD1\x82", "utf-8", "/\xEA\xEE\xF2"},
    {"Utf8LetterTheCodePageLacksIsPercentEncoded",
     "/\xC3\xBC"
     "ber?q=stra\xC3\x9F"
     "e",
     "UTF-8", "/%C3%BCber?q=stra%C3%9Fe"},
    {"LetterWithNoAsciiFormIsPercentEncoded", "http://h/\xE6\x97\xA5/", "utf-8",
     "http://h/%E6%97%A5/"},
    {"NotTransliterated", "http://h/caf\xC3\xA9", "utf-8", "http://h/caf%C3%A9"},
    {"CharacterBeyondTheBasicPlane", "/\xF0\x9F\x98\x80", "utf-8", "/%F0%9F%98%80"},
    {"InvalidUtf8BytesArePercentEncodedAsTheyStand", "/\xFF\xC3", "utf-8", "/%FF%C3"},
    {"OverlongFormIsNoCharacter", "/\xC0\xAF", "utf-8", "/%C0%AF"},
    {"Latin1ByteBecomesItsUtf8", "/caf\xE9.html", "iso-8859-1", "/caf%C3%A9.html"},
    {"Koi8rCyrillicBecomesWindows1251", "/\xCB\xCF\xD4", "koi8-r", "/\xEA\xEE\xF2"},
    {"ByteTheCharsetCannotReadIsPercentEncoded",
     "/a\xA1"
     "b\xE0",
     "iso-8859-8", "/a%A1b%D7%90"},
    {"Windows1251AsItIs", "/\xEA\xEE\xF2\xFC", "windows-1251", "/\xEA\xEE\xF2\xFC"},
    {"NoCharsetAsItIs", "/\xFC", "", "/\xFC"},
    {"UnknownCharsetAsItIs", "/\xFC", "x-nonsense", "/\xFC"},
};

INSTANTIATE_TEST_SUITE_P(Charset, AddressCharsetTest, ::testing::ValuesIn(kAddresses),
                         [](const auto& row) { return std::string(row.param.name); });

// One raw-bytes case: the bytes as fetched and the text expected once TakePageBytes has rewritten
// them in place.
struct PageBytesCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

class PageBytesTest : public ::testing::TestWithParam<PageBytesCase> {};

// A page with no UTF-16 mark is cut at its first NUL; a UTF-16 page becomes UTF-8 with a UTF-8
// mark in front.
TEST_P(PageBytesTest, TakesTheTextAsABrowserReadsIt) {
    std::string page = GetParam().bytes;
    TakePageBytes(page);
    EXPECT_EQ(page, GetParam().expected);
}

// The mark TakePageBytes puts before text decoded from UTF-16, which later detection then takes
// over any declaration or header.
const std::string kUtf8Bom = "\xEF\xBB\xBF";
// "<b>Жё</b>" after its byte order mark, little- and big-endian.
const std::string kLittle("\xFF\xFE<\0b\0>\0\x16\x04\x51\x04<\0/\0b\0>\0", 20);
// The length is given explicitly because the literal holds NUL bytes, at which the pointer-only
// constructor would stop: a two-byte mark plus nine two-byte units makes 20.
const std::string kBig("\xFE\xFF\0<\0b\0>\x04\x16\x04\x51\0<\0/\0b\0>", 20);
// A surrogate pair becomes one four-byte character; in LoneSurrogatesAreReplaced a high surrogate
// followed by "x", a low one alone and a high one at the end give three U+FFFD replacements. An
// odd last byte is dropped, an encoded NUL unit ends the text, and a mark alone leaves only the
// UTF-8 mark.
const PageBytesCase kPageBytes[] = {
    {"PlainPageEndsAtItsFirstNul", std::string("<b>a</b>\0<b>c</b>", 17), "<b>a</b>"},
    {"Utf8PageIsKept", kUtf8Bom + "<b>\xD0\x96</b>", kUtf8Bom + "<b>\xD0\x96</b>"},
    {"Utf16LittleEndian", kLittle, kUtf8Bom + "<b>\xD0\x96\xD1\x91</b>"},
    {"Utf16BigEndian", kBig, kUtf8Bom + "<b>\xD0\x96\xD1\x91</b>"},
    {"SurrogatePairIsOneCharacter", std::string("\xFF\xFE\x3D\xD8\x80\xDEx\0", 8),
     kUtf8Bom + "\xF0\x9F\x9A\x80x"},
    {"LoneSurrogatesAreReplaced", std::string("\xFF\xFE\x3D\xD8x\0\x80\xDE\x3D\xD8", 10),
     kUtf8Bom + "\xEF\xBF\xBDx\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"OddLastByteGoes", std::string("\xFF\xFEx\0y", 5), kUtf8Bom + "x"},
    {"EncodedNulEndsTheText", std::string("\xFF\xFEx\0\0\0y\0", 8), kUtf8Bom + "x"},
    {"MarkAlone", "\xFF\xFE", kUtf8Bom},
};

INSTANTIATE_TEST_SUITE_P(Charset, PageBytesTest, ::testing::ValuesIn(kPageBytes),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(Charset, Utf16PageIsReadAsUtf8) {
    // Whatever the page declares, its byte order mark decides.
    std::string page = "\xFF\xFE";
    // Builds little-endian UTF-16 by hand, low byte then high byte of each unit after the FF FE
    // mark; every character here fits in one unit.
    for (const char16_t unit : std::u16string(u"<meta charset=koi8-r>Ж")) {
        page.push_back(static_cast<char>(unit & 0xFF));
        page.push_back(static_cast<char>(unit >> 8));
    }
    TakePageBytes(page);
    // The koi8-r declaration loses: the UTF-8 mark left by TakePageBytes decides, and the mark
    // itself is not in the output.
    EXPECT_EQ(PageToWindows1251(page), "<meta charset=koi8-r>\xC6");
}

// Strict UTF-8: overlong forms, surrogate code points and anything above U+10FFFF are invalid, as
// are cut-short sequences and stray continuation bytes, while the empty string is valid.
TEST(Charset, IsValidUtf8) {
    const struct {
        const char* name;
        std::string bytes;
        bool valid;
    } rows[] = {
        {"empty", "", true},
        {"ascii", "abc", true},
        {"cyrillic", "\xD0\x96\xD1\x91", true},
        {"four bytes", "\xF0\x9F\x9A\x80", true},
        {"highest character", "\xF4\x8F\xBF\xBF", true},
        {"stray continuation", "a\x80", false},
        {"cut short", "\xD0", false},
        {"overlong", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"Windows-1251", "\xCF\xF0\xE8", false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(IsValidUtf8(row.bytes), row.valid) << row.name;
    }
}

// Names are matched caselessly and through aliases such as "UTF8"; an empty name is not known.
TEST(Charset, KnownCharsets) {
    for (const char* known : {"utf-8", "UTF8", "windows-1251", "koi8-r", "ISO-8859-1"}) {
        EXPECT_TRUE(IsKnownCharset(known)) << known;
    }
    for (const char* unknown : {"", "utf-9", "x-nonsense"}) {
        EXPECT_FALSE(IsKnownCharset(unknown)) << unknown;
    }
}

TEST(Charset, ConversionDoesNotDependOnTheUserLocale) {
    // The locale name is copied because the pointer setlocale returns may be overwritten by the
    // next setlocale call.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    std::string saved = previous ? previous : "C";
    std::setlocale(LC_ALL, "C");
    EXPECT_EQ(Utf8ToWindows1251("caf\xC3\xA9"), "cafe");
    // Restores the saved locale so later tests in the process run under the one they started with.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(Charset, Windows1251ToUtf8RoundTripAndUndefinedByte) {
    EXPECT_EQ(Windows1251ToUtf8(kCp1251Text), kUtf8Text);
    // 0x98 has no character in Windows-1251 and becomes U+FFFD.
    EXPECT_EQ(Windows1251ToUtf8("\x98"), "\xEF\xBF\xBD");
    std::string all;
    // 0x98 is left out because it converts to U+FFFD rather than a form of its own; every other
    // nonzero byte must come back as itself.
    for (int b = 1; b < 256; ++b) {
        if (b != 0x98) {
            all.push_back(static_cast<char>(b));
        }
    }
    EXPECT_EQ(Utf8ToWindows1251(Windows1251ToUtf8(all)), all);
}

}  // namespace
}  // namespace lze
