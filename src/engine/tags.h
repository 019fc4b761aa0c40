// Tags and their attributes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/text.h"

namespace lze {

std::size_t ReadName(std::string_view text, std::size_t pos, std::string& name);
// names/values may both be null: the attribute is read but not kept.
std::size_t ReadAttribute(std::string_view text, std::size_t pos, StringList* names,
                          StringList* values);
std::size_t ParseTag(std::string_view text, std::size_t pos, std::string& tagName,
                     StringList& names, StringList& values);
std::string LookupAttribute(const StringList& names, const StringList& values, std::string_view key,
                            std::string_view defaultValue);

}  // namespace lze
