// The page parser: tag phrases, links and the body word list of one page.
#include <algorithm>
#include <iterator>

#include "engine/char_refs.h"
#include "engine/charset.h"
#include "engine/find_marker.h"
#include "engine/host_name.h"
#include "engine/html_text.h"
#include "engine/link_join.h"
#include "engine/page_parser.h"
#include "engine/splitting.h"
#include "engine/tag_scanner.h"
#include "engine/tags.h"
#include "engine/url.h"

namespace lze {

namespace {

// Given to ParseTag in ExtractLinks; only these two exact spellings count, so names such as "abbr"
// or "area" do not match.
bool IsAnchorName(std::string_view tagName) {
    return tagName == "a" || tagName == "A";
}

// The value of the tag's first attribute called name, empty without one.
std::string_view AttributeOf(const CTagScanner& scanner, std::string_view name) {
    for (const auto& [key, value] : scanner.Attributes()) {
        // Names compare byte for byte, so on a lower-cased page callers pass lower-case names; an
        // attribute present with an empty value gives the same answer as none at all.
        if (key == name) {
            return value;
        }
    }
    return {};
}

// The first place at or after from where marker starts: from the positions one scan found,
// or by a search of the text without them.
std::size_t NextMarker(std::string_view text, std::string_view marker,
                       const std::vector<std::size_t>* known, std::size_t from) {
    if (known == nullptr) {
        return FindMarker(text, marker, from);
    }
    // known must be rising, as CTagOpeners keeps it: with {4, 30, 90}, from 31 gives 90 and from
    // 91 gives npos.
    const auto it = std::lower_bound(known->begin(), known->end(), from);
    return it == known->end() ? std::string::npos : *it;
}

}  // namespace

void ExtractMetaKeywords(std::string_view page, StringList& out) {
    ExtractMetaKeywords(CLowerCasedPage{LowerCase(page)}, out);
}

void ExtractMetaKeywords(CLowerCasedPage page, StringList& out) {
    const std::string_view text = page.text;
    const std::vector<std::size_t>* known = page.openers ? &page.openers->metas : nullptr;
    CTagScanner scanner(text);
    std::string tagName;
    std::size_t pos = NextMarker(text, "<meta", known, 0);
    while (pos != std::string::npos) {
        std::size_t after = scanner.ParseTag(pos, tagName);
        // A marker whose tag does not parse, or whose tag has another name such as "<metadata", is
        // passed over by searching again from one byte on.
        if (after == npos || tagName != "meta") {
            pos = NextMarker(text, "<meta", known, pos + 1);
            continue;
        }
        const std::string_view name = AttributeOf(scanner, "name");
        if (name == "keywords" || name == "keyphrases") {
            // "fish &amp; chips" is one keyword: its ';' is no separator.
            SplitPhrases(
                DecodeCharacterReferences(AttributeOf(scanner, "content"), ERefNames::Html), out);
            // Only the first meta named keywords or keyphrases is read; any later ones are left
            // unread.
            return;
        }
        pos = NextMarker(text, "<meta", known, after);
    }
}

void ExtractImageAlts(std::string_view page, StringList& out) {
    ExtractImageAlts(CLowerCasedPage{LowerCase(page)}, out);
}

void ExtractImageAlts(CLowerCasedPage page, StringList& out) {
    const std::string_view text = page.text;
    const std::vector<std::size_t>* known = page.openers ? &page.openers->images : nullptr;
    CTagScanner scanner(text);
    std::string tagName;
    std::size_t pos = NextMarker(text, "<img", known, 0);
    while (pos != std::string::npos) {
        std::size_t after = scanner.ParseTag(pos, tagName);
        if (after == npos || tagName != "img") {
            pos = NextMarker(text, "<img", known, pos + 1);
            continue;
        }
        // Every img with a non-empty normalized alt adds one phrase, unlike ExtractMetaKeywords,
        // which stops at its first match.
        std::string alt = NormalizeFragment(AttributeOf(scanner, "alt"));
        if (!alt.empty()) {
            out.push_back(std::move(alt));
        }
        pos = NextMarker(text, "<img", known, after);
    }
}

void ExtractTagText(std::string_view page, StringList& out, std::string_view tag) {
    ExtractTagText(CLowerCasedPage{LowerCase(page)}, out, tag);
}

// Positions are pushed in the order the scan meets them, so each list rises as NextMarker needs.
CTagOpeners FindTagOpeners(CLowerCasedPage page) {
    CTagOpeners openers;
    const std::string_view text = page.text;
    const char* const data = text.data();
    const std::size_t size = text.size();
    auto test = [&](std::size_t at) {
        // Callers only pass an at where data[at] is '<', a letter admitted by follows sits at at +
        // 1, and at + 1 < size, so reading data[at + 1] stays inside the text.
        switch (data[at + 1]) {
            case 'h':
                // Only the bare forms "<h1>" to "<h5>" count, each digit mapped to its slot:
                // "<h3>" at 10 adds 10 to positions[2], while "<h2 class=x>" and "<h6>" add
                // nothing, matching the openers ExtractTagText builds.
                if (at + 3 < size && data[at + 2] >= '1' && data[at + 2] <= '5' &&
                    data[at + 3] == '>') {
                    openers.positions[static_cast<std::size_t>(data[at + 2] - '1')].push_back(at);
                }
                break;
            case 't':
                if (text.substr(at, 7) == "<title>") {
                    openers.positions[5].push_back(at);
                }
                break;
            case 'm':
                if (text.substr(at, 5) == "<meta") {
                    openers.metas.push_back(at);
                }
                break;
            // Only 'i' reaches here, since follows admits four letters and the other three have
            // their own cases.
            default:
                if (text.substr(at, 4) == "<img") {
                    openers.images.push_back(at);
                }
                break;
        }
    };
    auto follows = [](char c) { return c == 'h' || c == 't' || c == 'm' || c == 'i'; };
    std::size_t i = 0;
#if defined(__SSE2__)
    // '<' before 'h', 't', 'm' or 'i', sixteen positions at a time; the rest is compared
    // only there.
    const __m128i open = _mm_set1_epi8('<');
    const __m128i h = _mm_set1_epi8('h');
    const __m128i t = _mm_set1_epi8('t');
    const __m128i m = _mm_set1_epi8('m');
    const __m128i letterI = _mm_set1_epi8('i');
    // The loop stops while 17 bytes still remain from i, because next reads bytes i + 1 to i + 16;
    // every '<' a block reports thus lies at most at i + 15, with its letter inside the text. The
    // scalar loop then takes the tail from the same i.
    for (; i + 17 <= size; i += 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i + 1));
        const __m128i letter =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(next, h), _mm_cmpeq_epi8(next, t)),
                         _mm_or_si128(_mm_cmpeq_epi8(next, m), _mm_cmpeq_epi8(next, letterI)));
        // Bit k is set where byte i + k is '<' and byte i + k + 1 is one of the four letters; the
        // lowest set bit is taken first, which keeps the positions rising.
        auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(here, open), letter)));
        while (mask != 0) {
            test(i + static_cast<unsigned>(__builtin_ctz(mask)));
            mask &= mask - 1;
        }
    }
#endif
    for (; i + 1 < size; ++i) {
        if (data[i] == '<' && follows(data[i + 1])) {
            test(i);
        }
    }
    return openers;
}

void ExtractTagText(CLowerCasedPage page, StringList& out, std::string_view tag) {
    const std::string_view text = page.text;
    // Appended in order rather than joined with "<" + ...: at -O3 GCC 12 takes that prefix
    // insert for an overlapping copy and warns.
    const std::string opener = std::string("<").append(tag).append(">");
    const std::string closer = std::string("</").append(tag).append(">");
    const std::vector<std::size_t>* known = nullptr;
    // A tag outside kTags, or a page without openers, leaves known null, and the search falls back
    // to FindMarker.
    if (page.openers != nullptr) {
        for (std::size_t k = 0; k < std::size(CTagOpeners::kTags); ++k) {
            if (tag == CTagOpeners::kTags[k]) {
                known = &page.openers->positions[k];
            }
        }
    }
    auto next = [&](std::size_t from) { return NextMarker(text, opener, known, from); };
    std::size_t pos = next(0);
    while (pos != std::string::npos) {
        std::string inner;
        std::size_t after = CutBefore(text, pos + opener.size(), closer, inner);
        // A CutBefore result of npos ends the whole extraction, so openers after that point are
        // not read.
        if (after == npos) {
            return;
        }
        std::string phrase = NormalizeFragment(inner);
        if (!phrase.empty()) {
            out.push_back(std::move(phrase));
        }
        // The next search starts at after rather than pos + 1, so openers before that position are
        // passed over.
        pos = next(after);
    }
}

void ExtractTitleAttributes(std::string_view page, StringList& out) {
    ExtractTitleAttributes(CLowerCasedPage{LowerCase(page)}, out);
}

void ExtractTitleAttributes(CLowerCasedPage page, StringList& out) {
    // Reads the title attribute of every tag, whatever its name, and takes no openers:
    // page.openers is not used here.
    const std::string_view text = page.text;
    CTagScanner scanner(text);
    std::string tagName;
    std::size_t pos = text.find('<');
    while (pos != std::string::npos) {
        std::size_t after = scanner.ParseTag(pos, tagName);
        if (after == npos) {
            pos = text.find('<', pos + 1);
            continue;
        }
        std::string title = NormalizeFragment(AttributeOf(scanner, "title"));
        if (!title.empty()) {
            out.push_back(std::move(title));
        }
        pos = text.find('<', after);
    }
}

std::string LinkBase(CLowerCasedPage lowered, std::string_view page, std::string_view pageUrl,
                     std::string_view hrefCharset) {
    static constexpr std::string_view kOpener = "<base";
    // Positions found in the lower-cased copy are parsed in the original page, so the copy must
    // keep each byte at its offset; the HREF therefore keeps its original case. The tag name also
    // comes from the original page, hence the caseless compare.
    const std::string_view text = lowered.text;
    CTagScanner scanner(page);
    std::string tagName;
    for (std::size_t pos = FindMarker(text, kOpener); pos != std::string_view::npos;
         pos = FindMarker(text, kOpener, pos + 1)) {
        if (scanner.ParseTag(pos, tagName) == npos || !EqualsIgnoringCase(tagName, "base")) {
            continue;
        }
        // The first href attribute of the first base element that has one decides the result; a
        // base without href lets the search go on.
        for (const auto& [name, value] : scanner.Attributes()) {
            if (EqualsIgnoringCase(name, "href")) {
                // An HREF that gives no web address leaves the page's own, as in a browser.
                std::string base =
                    ResolveBaseHref(pageUrl, AddressToWindows1251(value, hrefCharset));
                return base.empty() ? std::string(pageUrl) : base;
            }
        }
    }
    return std::string(pageUrl);
}

void ExtractLinks(std::string_view page, std::string_view host, std::string_view baseUrl,
                  StringList& out, std::string_view hrefCharset) {
    // out is cleared first, unlike the other extractions, which only append.
    out.clear();
    // A <base> on another site would take the relative links there too.
    const bool foreignBase = !SameHostName(GetHostName(baseUrl), host);
    CTagScanner scanner(page);
    std::string tagName;
    StringList names;
    StringList values;
    std::size_t pos = page.find('<');
    while (pos != std::string_view::npos) {
        std::size_t after = scanner.ParseTag(pos, tagName, names, values, IsAnchorName);
        if (after == npos) {
            pos = page.find('<', pos + 1);
            continue;
        }
        // Only "a" and "A" are anchors, the same spellings IsAnchorName admits.
        if (tagName == "a" || tagName == "A") {
            for (std::size_t i = 0; i < names.size(); ++i) {
                // Attribute names are upper-cased in ASCII only, so "href", "Href" and "HREF" all
                // match; the break below ends the loop at the first match, so a second href on one
                // anchor is ignored.
                std::string upper = names[i];
                for (char& c : upper) {
                    if (c >= 'a' && c <= 'z') {
                        c = static_cast<char>(c - 0x20);
                    }
                }
                if (upper == "HREF") {
                    std::string link =
                        hrefCharset.empty()
                            ? ResolveLink(host, baseUrl, values[i])
                            : ResolveLink(host, baseUrl,
                                          AddressToWindows1251(values[i], hrefCharset));
                    if (!link.empty() && link.find('@') == std::string::npos &&
                        (!foreignBase || SameHostName(GetHostName(link), host))) {
                        out.push_back(std::move(link));
                    }
                    break;
                }
            }
        }
        pos = page.find('<', after);
    }
}

}  // namespace lze
