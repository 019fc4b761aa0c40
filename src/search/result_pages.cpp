#include "search/result_pages.h"

#include <utility>

#include "search/result_page_frame.h"
#include "search/search_engines.h"

namespace lze {

std::optional<StringList> HarvestResultPage(std::string_view url, const CResultPage& page,
                                            CResultSlots& slots) {
    if (!IsSearchEngineAddress(url)) {
        return std::nullopt;
    }
    using Parser = void (*)(const CResultPage&, std::int32_t, CResultSlots&);
    static constexpr std::pair<ESearchEngine, Parser> kParsers[] = {
        {ESearchEngine::Google, ParseGooglePage}, {ESearchEngine::Rambler, ParseRamblerPage},
        {ESearchEngine::Yahoo, ParseYahooPage},   {ESearchEngine::Msn, ParseMsnPage},
        {ESearchEngine::Yandex, ParseYandexPage},
    };
    slots.Clear();
    try {
        for (auto [engine, parser] : kParsers) {
            if (Contains(url, SearchEngine(engine).marker)) {
                parser(page, kResultSlot, slots);
            }
        }
    } catch (const std::exception&) {
        slots.Clear();
        return StringList{};
    }
    // Only real addresses are fetched: Rambler and Yandex ads carry none, a record cut from
    // markup its parser does not know may carry markup or a stray word instead, and a relative
    // link leads back into the engine.
    StringList addresses;
    auto append = [&addresses](std::string address) {
        if (IsHarvestableAddress(address)) {
            addresses.push_back(std::move(address));
        }
    };
    for (const auto* map : {&slots.m_topAds, &slots.m_sideAds}) {
        if (auto it = map->find(kResultSlot); it != map->end()) {
            for (const auto& ad : it->second->m_ads) {
                append(ad->Address());
            }
        }
    }
    if (auto it = slots.m_organic.find(kResultSlot); it != slots.m_organic.end()) {
        for (const auto& result : it->second->m_results) {
            append(result->Address());
        }
    }
    return addresses;
}

}  // namespace lze
