// Cleaning steps of the body text that run as one pass where the page parser runs two.
#pragma once

#include <string>

namespace lze {

// RemoveEntities, then PunctuationToSpaces, in one pass.
void RemoveEntitiesAndPunctuation(std::string& text);

}  // namespace lze
