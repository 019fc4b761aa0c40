// Integers typed by people or read from profile text are taken only when they are exact.
#pragma once

#include <cstdint>
#include <string_view>

namespace lze {

// Decimal with an optional sign, digits only (no spaces), within 32 bits; false otherwise
// and value is left alone.
bool ParseInt32(std::string_view text, std::int32_t& value);

}  // namespace lze
