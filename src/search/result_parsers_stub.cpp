// Placeholder parsers until the engine parsers land: every page is rejected.
#include "search/search_engines.h"

namespace lze {

// Each parser here ignores its page, slot and maps and throws CInvalidResultPage naming its
// engine; HarvestResultPage catches it, clears the slots and returns an empty list, so an engine
// address yields no harvested links.
void ParseGooglePage(std::string, std::int32_t, CResultSlots&) {
    throw CInvalidResultPage("Invalid Google web page format");
}
void ParseYahooPage(std::string, std::int32_t, CResultSlots&) {
    throw CInvalidResultPage("Invalid Yahoo web page format");
}
void ParseMsnPage(std::string, std::int32_t, CResultSlots&) {
    throw CInvalidResultPage("Invalid MSN web page format");
}
void ParseRamblerPage(std::string, std::int32_t, CResultSlots&) {
    throw CInvalidResultPage("Invalid Rambler web page format");
}
void ParseYandexPage(std::string, std::int32_t, CResultSlots&) {
    throw CInvalidResultPage("Invalid Yandex web page format");
}

}  // namespace lze
