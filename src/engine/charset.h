// Character sets at the edge of the engine: pages arrive in many charsets and leave the engine
// as Windows-1251; everything shown or written outside is UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace lze {

// Whether the text starts with the UTF-8 byte order mark (EF BB BF), which editors write at
// the start of a file and which is no character of it.
bool StartsWithUtf8Bom(std::string_view text);

// The code point's UTF-8 bytes at the end of out (a surrogate or a value past U+10FFFF as
// U+FFFD, the replacement character).
void AppendUtf8(std::string& out, char32_t codePoint);

// The length of the well-formed UTF-8 sequence of a character beyond ASCII at text[i], with
// its code point; 0 when the bytes there are none (an ASCII byte among them): a stray or
// missing continuation byte, an overlong form, a surrogate, a value past U+10FFFF.
std::size_t DecodeUtf8At(std::string_view text, std::size_t i, std::uint32_t& codePoint);

// Whether the bytes are UTF-8 throughout: no stray or missing continuation byte, no overlong
// form, no surrogate, nothing past U+10FFFF.
bool IsValidUtf8(std::string_view bytes);

// Whether the text starts with a UTF-16 byte order mark, FF FE or FE FF.
bool StartsWithUtf16Bom(std::string_view text);

// UTF-16 after its byte order mark (FF FE: little-endian, FE FF: big-endian) as UTF-8, without
// a mark; a lone surrogate becomes U+FFFD, and an odd last byte goes. The text must start
// with the mark (StartsWithUtf16Bom).
std::string Utf16ToUtf8(std::string_view text);

// A page's bytes as the engine takes them. A page that starts with a UTF-16 byte order mark
// (FF FE or FE FF, the one sign a browser reads a UTF-16 page by) becomes UTF-8 after a UTF-8
// byte order mark, so the charset step reads it as UTF-8 whatever it declares; a lone
// surrogate becomes U+FFFD, and an odd last byte goes. Then the page ends at its first NUL
// byte, as every text of the engine does: left as UTF-16, a page ended at its first byte
// of ASCII.
void TakePageBytes(std::string& page);

// UTF-8 to Windows-1251. Letters that Windows-1251 lacks take their closest ASCII form
// where one exists (as glibc's transliteration under the C.UTF-8 locale gives it), else '?';
// every byte that is not part of a valid UTF-8 sequence becomes '?'. Locale-independent.
std::string Utf8ToWindows1251(std::string_view utf8);

// The same conversion in text's own buffer: only a transliteration longer than its character
// needs another, so a large text is not held twice.
void Utf8ToWindows1251InPlace(std::string& text);

// A page that is UTF-8 already (a browser's decoded document), converted as the charset step
// below converts a UTF-8 page.
void Utf8PageToWindows1251InPlace(std::string& page);

// Windows-1251 to UTF-8; the undefined byte 0x98 becomes U+FFFD.
std::string Windows1251ToUtf8(std::string_view cp1251);

// The charset step of the page pipeline: a page that starts with a UTF-8 byte order mark or
// declares charset=utf-8 (also quoted) is converted from UTF-8, unless its bytes are mostly
// not UTF-8 (a Windows-1251 page that writes "charset=utf-8" in its text): then its first
// other declaration, else the header's charset, else Windows-1251 decides. Otherwise the
// first charset= declaration decides; a declaration of UTF-16, which a page that can be read
// so is not, counts as one of UTF-8. A page that declares none is read in headerCharset, the
// charset its HTTP answer named (CharsetOfContentType), when there is one. Windows-1251 pages, and
// pages whose charset is named nowhere or unknown, are taken as they are. Letters the code page
// lacks are transliterated as Utf8ToWindows1251 does, but a character with no form in the
// code page, and a byte that is no character, become a space: in a page a '?' for them
// would make keywords of question marks.
std::string PageToWindows1251(std::string_view page, std::string_view headerCharset = {});

// The same step on a page the caller gives up, converted in its own buffer where it can be.
void ConvertPageToWindows1251(std::string& page, std::string_view headerCharset = {});

// Whether ConvertToWindows1251 knows the charset (names are caseless).
bool IsKnownCharset(std::string_view charset);

// The charset parameter of an HTTP Content-Type value, lower-cased and unquoted
// ("text/html; charset=\"UTF-8\"" gives "utf-8"), or empty when it names none.
std::string CharsetOfContentType(std::string_view contentType);

// The charset a page is read in, as the charset step below chooses it; empty when the page
// is taken as it is, as Windows-1251.
std::string PageCharset(std::string_view page, std::string_view headerCharset);

// The charset step with the charset PageCharset chose for the page, for a caller that needs
// that charset too.
void ConvertPageFromCharset(std::string& page, const std::string& charset);

// An address as a page in charset writes it (an HREF), in Windows-1251 for the link join.
// A character the code page holds becomes its byte; any other, and a byte the charset cannot
// read, is percent-encoded as UTF-8, the form a browser sends, so the address does not lose
// it to transliteration. Empty, unknown and Windows-1251 charsets keep the bytes as they are.
std::string AddressToWindows1251(std::string_view address, std::string_view charset);

// The charset name that PageToWindows1251 acts on: "utf-8", the declared name, or empty.
std::string DetectPageCharset(std::string_view page);

}  // namespace lze
