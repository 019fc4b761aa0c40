// One result-page parser on a page as it came, as the page harvest runs it.
#pragma once

#include <cstdint>
#include <string>

#include "search/search_engines.h"

namespace lze::fuzz {

inline void RunResultParser(void (*parser)(std::string, std::int32_t, CResultSlots&),
                            const std::uint8_t* data, std::size_t size) {
    CResultSlots slots;
    try {
        parser(std::string(reinterpret_cast<const char*>(data), size), 1, slots);
    } catch (const CInvalidResultPage&) {
        return;
    }
    // A page it takes leaves the three collections in slot 1.
    if (!slots.m_topAds.contains(1) || !slots.m_sideAds.contains(1) ||
        !slots.m_organic.contains(1)) {
        __builtin_trap();
    }
}

}  // namespace lze::fuzz
