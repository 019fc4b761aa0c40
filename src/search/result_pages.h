// The result step of the page harvest: whether an address is a result page of a supported
// engine and, if so, its records and the addresses a run harvests next.
#pragma once

#include <optional>
#include <string_view>

#include "engine/text.h"
#include "search/search_records.h"

namespace lze {

class CResultPage;

// The slot the page harvest keeps a result page's collections in.
inline constexpr std::int32_t kResultSlot = 1;

// nullopt when the address holds no engine's marker: not a result page, its own links stand.
// Otherwise every engine whose marker the address holds parses the page, in the order Google,
// Rambler, Yahoo, MSN, Yandex (a later engine's collections replace an earlier one's), and
// the result addresses come back, ads first, then organic results, only those a run can
// fetch. A page that a parser rejects gives no addresses and empty slots: a whole parse or
// none.
std::optional<StringList> HarvestResultPage(std::string_view url, const CResultPage& page,
                                            CResultSlots& slots);

}  // namespace lze
