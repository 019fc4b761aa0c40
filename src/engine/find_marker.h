// Substring search for the markers of the page scans. Markers start with '<', which pages are
// full of; memmem skips ahead on the whole marker instead of stopping at every '<'.
#pragma once

#include <string.h>

#include <string_view>

namespace lze {

inline std::size_t FindMarker(std::string_view text, std::string_view marker,
                              std::size_t from = 0) {
    if (from > text.size()) {
        return std::string_view::npos;
    }
    if (marker.empty()) {
        return from;
    }
    const void* found =
        memmem(text.data() + from, text.size() - from, marker.data(), marker.size());
    return found == nullptr
               ? std::string_view::npos
               : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

}  // namespace lze
