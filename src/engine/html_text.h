// Markers and prefix tests, the cleaning passes and the text of small HTML fragments: linear
// scans with a few fixed markers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/text.h"

namespace lze {

// ---- Markers and prefix tests. Positions are indexes; npos is "none".
std::size_t MatchPrefix(std::string_view text, std::size_t pos, std::string_view marker);
std::size_t SkipComment(std::string_view text, std::size_t pos);
std::size_t SkipSpaceAndComments(std::string_view text, std::size_t pos);
std::size_t CutBefore(std::string_view text, std::size_t pos, std::string_view marker,
                      std::string& out);
// Plain substring search from pos; npos when absent or pos is npos.
std::size_t Find(std::string_view text, std::size_t pos, std::string_view marker);

// ---- Cleaning: each replaces the text it is given.
void TrimSpaces(std::string& text);
void CollapseSpaces(std::string& text);
void PunctuationToSpaces(std::string& text);
void RemoveEntities(std::string& text);
// RemoveEntities, then PunctuationToSpaces, in one pass: the body text needs both, and the
// page parser's two passes read it twice.
void RemoveEntitiesAndPunctuation(std::string& text);
void RemoveTags(std::string& text);
void RemoveCommentBlocks(std::string& text);
void RemoveScriptBlocks(std::string& text);
void RemoveOptionBlocks(std::string& text);
void RemoveStyleBlocks(std::string& text);
// The markup passes of the body text in their order (comments, scripts, options, styles,
// tags) over the text from `from` on, the bytes before it dropped as if erased first: a
// comment opened before `from` is not seen. They are dropped by the tag pass, which moves
// every byte it keeps anyway: a page's head dropped by the first pass moved the whole body
// once more.
void RemoveMarkupAfter(std::string& text, std::size_t from);

// ---- Fragment text.
// The text of a fragment of markup: tags and line ends dropped, character references decoded
// (lower-cased, as the fragments are).
std::string HtmlFragmentToText(std::string_view fragment);
// A tag phrase as the keyword list takes it: lower-cased, its text, its white space shortened
// and trimmed, ';' a comma; empty when longer than 50 bytes.
std::string NormalizeFragment(std::string_view fragment);

// ---- Numbers.
std::string FormatCount(std::int64_t n);

}  // namespace lze
