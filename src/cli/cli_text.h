// Text at the edges of `lze`: what it prints must be valid UTF-8 and must not steer the
// terminal, and addresses typed in UTF-8 must reach the engine as typed.
#pragma once

#include <string>
#include <string_view>

namespace lze::cli {

// Bytes as UTF-8: every ill-formed sequence (a stray byte, an overlong form, a surrogate, a
// code point past U+10FFFF, a cut sequence) becomes U+FFFD; valid text is unchanged.
std::string ValidUtf8(std::string_view bytes);

// Text for a terminal: valid UTF-8 (as above) in which every control character (C0 except
// tab, DEL, and C1) is shown as U+FFFD, so a page cannot clear the screen or retitle the
// window. keepLineEnds keeps LF and the CR of a CR LF (the run log's line ends).
std::string TerminalText(std::string_view bytes, bool keepLineEnds = false);

// TerminalText(Windows1251ToUtf8(cp1251), keepLineEnds) in one pass over the engine's text:
// every byte but CR stands for one character whatever its neighbours, so each has its output
// worked out once. What prints keyword lists.
std::string EngineTextForTerminal(std::string_view cp1251, bool keepLineEnds = false);
// The same written to out, which has room for 3 * cp1251.size() + 4 bytes (a buffer kept
// for many texts); returns how many it wrote.
std::size_t WriteEngineTextForTerminal(std::string_view cp1251, bool keepLineEnds, char* out);

}  // namespace lze::cli
