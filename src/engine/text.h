// Byte strings of the harvester: every text inside the engine is Windows-1251.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lze {

using StringList = std::vector<std::string>;

// "No position": scanners return it when what they look for is not there.
inline constexpr std::size_t npos = std::string::npos;

// Windows-1251 lower-casing of one byte: A-Z, the Cyrillic capitals C0-DF, and the
// other capitals of the code page; every other byte stays.
unsigned char LowerByte(unsigned char c);
void LowerCaseInPlace(std::string& text);
std::string LowerCase(std::string_view text);

// Texts end at their first NUL byte, as every text of the engine does.
std::string_view CutAtNul(std::string_view text);

// Replaces every occurrence of `from` by `to`, one left-to-right pass over
// non-overlapping occurrences (a string replace-all).
void ReplaceAll(std::string& text, std::string_view from, std::string_view to);
// Removes every occurrence of `what`, one left-to-right pass.
void RemoveAll(std::string& text, std::string_view what);

bool Contains(std::string_view text, std::string_view what);

}  // namespace lze
