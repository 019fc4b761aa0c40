// Character references (&#233;, &#xE9;, &eacute;) turned into the engine's text: the character
// in Windows-1251, or its closest ASCII form where the code page lacks it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lze {

// Which named references count: the five of XML, or HTML's common ones as well (the Latin-1
// letters and signs, quotes and dashes).
enum class ERefNames { Xml, Html };

// When a reference that ends in ';' starts at pos, appends its character to out and returns
// the position after the ';'; otherwise returns npos and leaves out as it was. A numeric
// reference to no character (0, a surrogate, past U+10FFFF) is no reference; 128 to 159 name
// the Windows-1252 characters there, as in a browser.
std::size_t DecodeCharacterReference(std::string_view text, std::size_t pos, std::string& out,
                                     ERefNames names);

// The text with every reference in it decoded, as an attribute value reads in a browser.
std::string DecodeCharacterReferences(std::string_view text, ERefNames names);

}  // namespace lze
