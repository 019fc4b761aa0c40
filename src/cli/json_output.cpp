#include "cli/json_output.h"

#include <cstdio>

#include "cli/json_records.h"
#include "engine/charset.h"

namespace lze::cli {

namespace {

void AppendEscape(std::string& out, unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
    out += buffer;
}

// The library writes DEL and the C1 controls as they are, and \b and \f in their short form;
// they are escaped as \u00XX here. Outside strings the text is plain ASCII, and inside one a
// backslash always starts a pair, so a scan of the whole text sees only string characters.
std::string EscapeControls(const std::string& dumped) {
    std::string out;
    out.reserve(dumped.size());
    for (std::size_t i = 0; i < dumped.size(); ++i) {
        const auto c = static_cast<unsigned char>(dumped[i]);
        if (c == '\\' && i + 1 < dumped.size()) {
            const char escaped = dumped[++i];
            if (escaped == 'b') {
                AppendEscape(out, '\b');
            } else if (escaped == 'f') {
                AppendEscape(out, '\f');
            } else {
                out.push_back('\\');
                out.push_back(escaped);
            }
        } else if (c == 0x7F) {
            AppendEscape(out, c);
        } else if (c == 0xC2 && i + 1 < dumped.size() &&
                   static_cast<unsigned char>(dumped[i + 1]) <= 0x9F) {
            // U+0080 to U+009F (a continuation byte is at least 0x80).
            AppendEscape(out, static_cast<unsigned char>(dumped[++i]));
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

}  // namespace

CJson JsonList(const StringList& cp1251) {
    const std::vector<std::string_view> items(cp1251.begin(), cp1251.end());
    return JsonList(std::span<const std::string_view>(items));
}

CJson JsonList(std::span<const std::string_view> cp1251) {
    CJson list = CJson::array();
    for (std::string_view item : cp1251) {
        list.push_back(Windows1251ToUtf8(item));
    }
    return list;
}

std::string JsonLine(const CJson& value) {
    std::string line =
        EscapeControls(value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
    line.push_back('\n');
    return line;
}

std::string JsonLineWithMember(const CJson& value, std::string_view name, std::string memberJson) {
    std::string line = JsonLine(value);
    // "...}\n" becomes "...,"name":member}\n".
    line.resize(line.size() - 2);
    if (!value.empty()) {
        line.push_back(',');
    }
    line += JsonLine(CJson(std::string(name)));
    line.back() = ':';
    std::erase(memberJson, '\n');
    line += EscapeControls(memberJson);
    line += "}\n";
    return line;
}

CJson PageJson(const CPageHarvest& harvest, const std::string& utf8Url, bool links) {
    CJson page = CJson::object();
    page["url"] = utf8Url;
    page["keywords"] = JsonList(harvest.m_pageKeywords);
    if (links) {
        page["links"] = JsonList(harvest.m_resultUrls);
    }
    if (std::optional<CJson> records = JsonRecords(harvest)) {
        page["records"] = std::move(*records);
    }
    return page;
}

}  // namespace lze::cli
