// Which responses are pages at all.
#pragma once

#include <string_view>

namespace lze {

// True for text/* and (X)HTML media types, and for a response that names none; false for
// images, PDF, archives and every other binary type, whose bytes are no page text.
bool IsPageContentType(std::string_view contentType);

}  // namespace lze
