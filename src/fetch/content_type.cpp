/*
 * Decides whether a Content-Type names a page, from the media type before any ';', trimmed and
 * compared without regard to case.
 */
#include "fetch/content_type.h"

#include "engine/url.h"

namespace lze {

namespace {

std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
    return text.size() >= end.size() &&
           EqualsIgnoringCase(text.substr(text.size() - end.size()), end);
}

}  // namespace

bool IsPageContentType(std::string_view contentType) {
    const std::string_view mediaType = Trim(contentType.substr(0, contentType.find(';')));
    // A missing or blank Content-Type counts as a page.
    if (mediaType.empty()) {
        return true;
    }
    const auto slash = mediaType.find('/');
    if (slash == std::string_view::npos) {
        return false;
    }
    if (EqualsIgnoringCase(mediaType.substr(0, slash), "text")) {
        return true;
    }
    // A media type with no text/ prefix passes only by its ending: "application/xhtml+xml" passes,
    // "image/png" fails both tests.
    return EndsWithIgnoringCase(mediaType, "/html") ||
           EndsWithIgnoringCase(mediaType, "/xhtml+xml");
}

}  // namespace lze
