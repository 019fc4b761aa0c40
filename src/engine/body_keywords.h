// Body text to words, words to counted 1-, 2- and 3-word keywords.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/harvest_settings.h"
#include "engine/keyword_lines.h"
#include "engine/page_parser.h"
#include "engine/text.h"

namespace lze {

// Body text to words, words to keywords: removes stop-word tag phrases from keywords,
// appends the 3-, 2- and 1-word body keywords and applies the per-page cap.
void ExtractBodyKeywords(std::string_view page, StringList& keywords,
                         const CHarvestSettings& settings);
void ExtractBodyKeywords(CLowerCasedPage page, StringList& keywords,
                         const CHarvestSettings& settings);
// ExtractBodyKeywords followed by RemoveDuplicates on the whole list, as the page harvest
// runs them. The body phrases are distinct among themselves, so only the tag phrases are
// compared as strings, and a body phrase equal to one of them is left out where it falls.
// It takes the lower-cased page over as the buffer of the body text. bodyCounts, when
// given, receives per keyword of the result its count in the body text: a body phrase's
// own, and a tag phrase's that a listed body phrase equals; 0 for the other tag phrases
// (a body phrase the cap leaves no place for is not counted for a tag phrase either).
void ExtractBodyKeywordsUnique(std::string&& loweredPage, StringList& keywords,
                               const CHarvestSettings& settings,
                               std::vector<std::int32_t>* bodyCounts = nullptr);
// ExtractBodyKeywordsUnique with the keywords written as lines: the tag phrases that stay
// (left in tagKeywords) and after them the body phrases, the same keywords in the same
// order, without a string made for each body phrase.
void ExtractBodyKeywordLines(std::string&& loweredPage, StringList& tagKeywords,
                             const CHarvestSettings& settings, CKeywordLines& lines);
// First stage of the above: the body word list in page order, stop words removed.
StringList BodyWords(std::string_view page, const CHarvestSettings& settings);

}  // namespace lze
