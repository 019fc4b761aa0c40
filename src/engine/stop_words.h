// Stop word removal from a body text.
#pragma once

#include <string>

#include "engine/text.h"

namespace lze {

void RemoveStopWords(std::string& text, const StringList& stopWords);

}  // namespace lze
