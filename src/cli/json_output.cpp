#include "cli/json_output.h"

#include <cstdio>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "cli/json_records.h"
#include "engine/charset.h"

namespace lze::cli {

namespace {

void AppendEscape(std::string& out, unsigned code) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
    out += buffer;
}

// The first byte from `from` on that EscapeControls may change (a backslash, DEL, or 0xC2,
// the lead byte of the C1 controls), or size. Most of the text is keywords, which hold none
// of them: the runs between are copied whole.
std::size_t NextToEscape(const char* data, std::size_t from, std::size_t size) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i del = _mm_set1_epi8(0x7F);
    const __m128i c1Lead = _mm_set1_epi8(static_cast<char>(0xC2));
    for (; i + 16 <= size; i += 16) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, backslash),
                         _mm_or_si128(_mm_cmpeq_epi8(block, del), _mm_cmpeq_epi8(block, c1Lead)))));
        if (mask != 0) {
            return i + static_cast<unsigned>(__builtin_ctz(mask));
        }
    }
#endif
    for (; i < size; ++i) {
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '\\' || c == 0x7F || c == 0xC2) {
            break;
        }
    }
    return i;
}

// The library writes DEL and the C1 controls as they are, and \b and \f in their short form;
// they are escaped as \u00XX here. Outside strings the text is plain ASCII, and inside one a
// backslash always starts a pair, so a scan of the whole text sees only string characters.
std::string EscapeControls(const std::string& dumped) {
    const char* const data = dumped.data();
    const std::size_t size = dumped.size();
    std::string out;
    out.reserve(size);
    std::size_t i = 0;
    for (;;) {
        const std::size_t at = NextToEscape(data, i, size);
        out.append(data + i, at - i);
        if (at == size) {
            break;
        }
        i = at;
        const auto c = static_cast<unsigned char>(data[i]);
        if (c == '\\' && i + 1 < size) {
            const char escaped = data[i + 1];
            if (escaped == 'b') {
                AppendEscape(out, '\b');
            } else if (escaped == 'f') {
                AppendEscape(out, '\f');
            } else {
                out.push_back('\\');
                out.push_back(escaped);
            }
            i += 2;
        } else if (c == 0x7F) {
            AppendEscape(out, c);
            ++i;
        } else if (c == 0xC2 && i + 1 < size && static_cast<unsigned char>(data[i + 1]) <= 0x9F) {
            // U+0080 to U+009F (a continuation byte is at least 0x80).
            AppendEscape(out, static_cast<unsigned char>(data[i + 1]));
            i += 2;
        } else {
            out.push_back(static_cast<char>(c));
            ++i;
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
    list.get_ref<CJson::array_t&>().reserve(cp1251.size());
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
    // Room for every member at once: an object's members are pairs with a const name, which a
    // growing object copies rather than moves, the whole keyword list with them.
    page.get_ref<CJson::object_t&>().reserve(4);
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
