/*
 * Turns the text a harvest run is given into its inputs: page lists with commas escaped and scheme
 * and host lower-cased, keyword lists, engines looked up by name, and search addresses.
 * SearchPrefix takes its host from SearchHost, so a host without the engine's marker gives way to
 * the default host. SearchWireAddress then appends the phrase, converted to UTF-8 and
 * percent-encoded, to such a prefix.
 */
#include "web/harvest_inputs.h"

#include "engine/charset.h"
#include "engine/splitting.h"
#include "engine/text.h"
#include "engine/url.h"

namespace lze {

namespace {

// The scheme and the host of an address in lower case, the address split as RFC 3986 splits
// it (one typed without a scheme as the fetch takes it, after "http://"); user info, port,
// path, query and fragment stay as they are.
void LowerCaseSchemeAndHost(std::string& address) {
    constexpr std::string_view kAssumedScheme = "http://";
    CUrlParts parts = SplitUrl(address);
    const bool typedWithScheme = !parts.scheme.empty() && parts.hasAuthority;
    if (!typedWithScheme) {
        parts = SplitUrl(std::string(kAssumedScheme) + address);
    }
    parts.scheme = LowerCase(parts.scheme);
    // After the user information, if any (npos + 1 is 0).
    const std::size_t host = parts.authority.rfind('@') + 1;
    // Only the host and port part is lower-cased; the user information before '@' keeps its case.
    parts.authority.replace(host, std::string::npos, LowerCase(parts.authority.substr(host)));
    address = parts.ToString();
    if (!typedWithScheme) {
        // For example, "Example.COM/Path" comes back as "example.com/Path".
        address.erase(0, kAssumedScheme.size());
    }
}

}  // namespace

StringList SplitWebPageList(std::string_view text) {
    std::string list(text);
    ReplaceAll(list, ",", "%2C");
    StringList entries;
    SplitListKeepingCase(list, entries);
    for (std::string& entry : entries) {
        LowerCaseSchemeAndHost(entry);
    }
    return entries;
}

StringList SplitKeywordList(std::string_view text) {
    StringList entries;
    SplitList(text, entries);
    return entries;
}

std::optional<ESearchEngine> SearchEngineByName(std::string_view name) {
    for (const CSearchEngineInfo& info : SearchEngines()) {
        // The name is lower-cased before it is compared with each marker, so case does not matter;
        // the first engine that matches wins, and an unknown name gives nullopt.
        if (info.marker == LowerCase(name)) {
            return info.engine;
        }
    }
    return std::nullopt;
}

namespace {

// Expects lower-cased text. Any '/', '?', '@', blank or upper-case letter fails the test, and so
// does an empty host.
bool IsPlainHost(std::string_view host) {
    if (host.empty()) {
        return false;
    }
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
                        c == '_' || c == ':' || c == '[' || c == ']';
        if (!ok) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string SearchHost(ESearchEngine engine, std::string_view host, bool* fellBack) {
    const CSearchEngineInfo& info = SearchEngine(engine);
    // Host names are case-insensitive; the marker test is a plain substring test.
    std::string lowered = LowerCase(host);
    const bool usable = IsPlainHost(lowered) && Contains(lowered, info.marker);
    if (fellBack != nullptr) {
        *fellBack = !usable;
    }
    return usable ? lowered : std::string(info.defaultHost);
}

std::string SearchPrefix(ESearchEngine engine, std::string_view host) {
    const CSearchEngineInfo& info = SearchEngine(engine);
    std::string prefix = "http://";
    prefix.append(SearchHost(engine, host)).append(info.path).append("?").append(info.queryPrefix);
    return prefix;
}

std::string EncodeSearchPhrase(std::string_view phrase) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const std::string utf8 = Windows1251ToUtf8(phrase);
    std::string out;
    // Three bytes per input byte is the most encoding can produce.
    out.reserve(utf8.size() * 3);
    for (char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            // High nibble, then low nibble; a space (0x20) becomes "%20".
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string SearchWireAddress(std::string_view prefix, std::string_view phrase) {
    // The prefix is used as given; only the phrase is encoded.
    std::string address(prefix);
    address.append(EncodeSearchPhrase(phrase));
    return address;
}

}  // namespace lze
