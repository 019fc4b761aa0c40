// The page parser: the tag phrases and links of one page. Each extraction takes the page as it
// is and appends to out.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/text.h"

namespace lze {

// Where the openers "<h1>" to "<h5>" and "<title>" start in a lower-cased page, and the
// markers "<meta" and "<img", found in one scan: a harvest reads all of them, and a scan
// for each reads the page eight times.
struct CTagOpeners {
    static constexpr std::string_view kTags[] = {"h1", "h2", "h3", "h4", "h5", "title"};
    std::array<std::vector<std::size_t>, 6> positions;  // rising, per tag of kTags
    std::vector<std::size_t> metas;                     // rising: "<meta"
    std::vector<std::size_t> images;                    // rising: "<img"
};

// A page already lower-cased with LowerCase. The extractions that read a lower-cased copy of
// the page take it as it is, so a harvest that runs several of them lower-cases the page once.
struct CLowerCasedPage {
    std::string_view text;
    // When set (FindTagOpeners of this text), ExtractTagText, ExtractMetaKeywords and
    // ExtractImageAlts take where their tags may start from it.
    const CTagOpeners* openers = nullptr;
};

void ExtractMetaKeywords(std::string_view page, StringList& out);
void ExtractImageAlts(std::string_view page, StringList& out);
void ExtractTagText(std::string_view page, StringList& out, std::string_view tag);
void ExtractTitleAttributes(std::string_view page, StringList& out);
void ExtractMetaKeywords(CLowerCasedPage page, StringList& out);
void ExtractImageAlts(CLowerCasedPage page, StringList& out);
void ExtractTagText(CLowerCasedPage page, StringList& out, std::string_view tag);
void ExtractTitleAttributes(CLowerCasedPage page, StringList& out);
CTagOpeners FindTagOpeners(CLowerCasedPage page);
// Clears out, then appends the absolute address of every anchor's HREF on the page's host.
// baseUrl: what relative links resolve against, the page's address or LinkBase's answer.
// hrefCharset: the charset of a page not yet converted to Windows-1251, whose HREFs are read
// with AddressToWindows1251; empty for a Windows-1251 page.
void ExtractLinks(std::string_view page, std::string_view host, std::string_view baseUrl,
                  StringList& out, std::string_view hrefCharset = {});

// The address a page's links resolve against, as a browser takes it: the HREF of the first
// <base> element that has one, resolved against the page's address, or else that address.
// lowered: the page lower-cased, where the element is looked for. hrefCharset: as for
// ExtractLinks.
std::string LinkBase(CLowerCasedPage lowered, std::string_view page, std::string_view pageUrl,
                     std::string_view hrefCharset = {});

}  // namespace lze
