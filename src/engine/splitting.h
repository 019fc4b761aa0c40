// Splitters of user lists, meta contents, body text and filter files: each appends to a list
// the caller owns.
#pragma once

#include <string_view>

#include "engine/text.h"

namespace lze {

void SplitList(std::string_view text, StringList& out);
// As SplitList, but each entry keeps the case it was typed in: for addresses, whose paths and
// queries are case-sensitive.
void SplitListKeepingCase(std::string_view text, StringList& out);
void SplitPhrases(std::string_view text, StringList& out);
void SplitWords(std::string_view text, StringList& out);
void SplitLines(StringList& out, std::string_view text, std::string_view separator);

}  // namespace lze
