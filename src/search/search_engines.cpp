#include "search/search_engines.h"

namespace lze {

const std::string_view kYahooAdRedirectHost = "rds.yahoo.com";
const std::string_view kMsnAdClickHost = "g.msn.com";
const std::string_view kYandexCompanyHost = "company.yandex.ru";

// "документов:&nbsp;<b>"
const std::string_view kRamblerTotalMarker = "\xe4\xee\xea\xf3\xec\xe5\xed\xf2\xee\xe2:&nbsp;<b>";
// "результат поиска: страниц&nbsp;&mdash; <b>" (the page writes its first letter capital)
const std::string_view kYandexTotalMarker =
    "\xf0\xe5\xe7\xf3\xeb\xfc\xf2\xe0\xf2 \xef\xee\xe8\xf1\xea\xe0: "
    "\xf1\xf2\xf0\xe0\xed\xe8\xf6&nbsp;&mdash; <b>";

}  // namespace lze
