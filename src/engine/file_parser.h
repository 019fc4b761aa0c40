// CFileParser: the stateless owner of the HTML scanning, cleaning, splitting, counting and
// link operations. Callers create one where they need it; no operation keeps state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/harvest_settings.h"
#include "engine/text.h"

namespace lze {

// Where the openers "<h1>" to "<h5>" and "<title>" start in a lower-cased page, found in one
// scan: a harvest reads the text of all six tags, and a scan per tag reads the page six times.
struct CTagOpeners {
    static constexpr std::string_view kTags[] = {"h1", "h2", "h3", "h4", "h5", "title"};
    std::array<std::vector<std::size_t>, 6> positions;  // rising, per tag of kTags
};

// A page already lower-cased with LowerCase. The extractions that read a lower-cased copy of
// the page take it as it is, so a harvest that runs several of them lower-cases the page once.
struct CLowerCasedPage {
    std::string_view text;
    // When set (FindTagOpeners of this text), ExtractTagText takes its tag's openers from it.
    const CTagOpeners* openers = nullptr;
};

class CFileParser {
  public:
    // ---- Markers and prefix tests. Positions are indexes; npos is "none".
    static std::size_t MatchPrefix(std::string_view text, std::size_t pos, std::string_view marker);
    static std::size_t SkipComment(std::string_view text, std::size_t pos);
    static std::size_t SkipSpaceAndComments(std::string_view text, std::size_t pos);
    static std::size_t CutBefore(std::string_view text, std::size_t pos, std::string_view marker,
                                 std::string& out);
    // Plain substring search from pos; npos when absent or pos is npos.
    static std::size_t Find(std::string_view text, std::size_t pos, std::string_view marker);

    // ---- Cleaning: each replaces the text it is given.
    static void TrimSpaces(std::string& text);
    static void CollapseSpaces(std::string& text);
    static void PunctuationToSpaces(std::string& text);
    static void RemoveEntities(std::string& text);
    static void RemoveTags(std::string& text);
    static void RemoveCommentBlocks(std::string& text);
    static void RemoveScriptBlocks(std::string& text);
    static void RemoveOptionBlocks(std::string& text);
    static void RemoveStyleBlocks(std::string& text);

    // ---- Tags and attributes.
    static std::size_t ReadName(std::string_view text, std::size_t pos, std::string& name);
    // names/values may both be null: the attribute is read but not kept.
    static std::size_t ReadAttribute(std::string_view text, std::size_t pos, StringList* names,
                                     StringList* values);
    static std::size_t ParseTag(std::string_view text, std::size_t pos, std::string& tagName,
                                StringList& names, StringList& values);
    static std::string LookupAttribute(const StringList& names, const StringList& values,
                                       std::string_view key, std::string_view defaultValue);
    // Host part of an address as a URL parser splits it; empty when it does not parse.
    static std::string GetHostName(std::string_view url);

    // ---- Fragment text.
    static std::size_t DecodeNumericReference(std::string_view text, std::size_t pos,
                                              unsigned char& out);
    static std::string HtmlFragmentToText(std::string_view fragment);
    static std::string NormalizeFragment(std::string_view fragment);

    // ---- Splitting: each appends to a list the caller owns.
    static void SplitList(std::string_view text, StringList& out);
    static void SplitPhrases(std::string_view text, StringList& out);
    static void SplitWords(std::string_view text, StringList& out);
    static void SplitLines(StringList& out, std::string_view text, std::string_view separator);

    // ---- Numbers.
    static std::string FormatCount(std::int64_t n);

    // ---- Page parser: each takes the page as it is and appends to out.
    static void ExtractMetaKeywords(std::string_view page, StringList& out);
    static void ExtractImageAlts(std::string_view page, StringList& out);
    static void ExtractTagText(std::string_view page, StringList& out, std::string_view tag);
    static void ExtractTitleAttributes(std::string_view page, StringList& out);
    static void ExtractMetaKeywords(CLowerCasedPage page, StringList& out);
    static void ExtractImageAlts(CLowerCasedPage page, StringList& out);
    static void ExtractTagText(CLowerCasedPage page, StringList& out, std::string_view tag);
    static void ExtractTitleAttributes(CLowerCasedPage page, StringList& out);
    static CTagOpeners FindTagOpeners(CLowerCasedPage page);
    // Clears out, then appends the absolute address of every anchor's HREF.
    static void ExtractLinks(std::string_view page, std::string_view host, std::string_view pageUrl,
                             StringList& out);
    // Body text to words, words to keywords: removes stop-word tag phrases from keywords,
    // appends the 3-, 2- and 1-word body keywords and applies the per-page cap.
    static void ExtractBodyKeywords(std::string_view page, StringList& keywords,
                                    const CHarvestSettings& settings);
    static void ExtractBodyKeywords(CLowerCasedPage page, StringList& keywords,
                                    const CHarvestSettings& settings);
    // ExtractBodyKeywords followed by RemoveDuplicates on the whole list, as the page harvest
    // runs them. The body phrases are distinct among themselves, so only the tag phrases are
    // compared as strings, and a body phrase equal to one of them is left out where it falls.
    // It takes the lower-cased page over as the buffer of the body text.
    static void ExtractBodyKeywordsUnique(std::string&& loweredPage, StringList& keywords,
                                          const CHarvestSettings& settings);
    // First stage of the above: the body word list in page order, stop words removed.
    static StringList BodyWords(std::string_view page, const CHarvestSettings& settings);

    // ---- Keyword counting.
    static void RemoveStopWords(std::string& text, const StringList& stopWords);
    static void SortAlphabetically(StringList& list);
    static void SortByFrequency(StringList& phrases, std::vector<std::int32_t>& counts);
    // counts may be null: duplicates are only removed.
    static void MergeDuplicates(StringList& strings, std::vector<std::int32_t>* counts);
    static void RemoveDuplicates(StringList& list);
    static void AddTagPhrases(StringList& keywords, const StringList& tagPhrases,
                              const CHarvestSettings& settings);

    // ---- Link join: the absolute address of an HREF on the page at pageUrl, or empty
    // when the link is not to be followed.
    static std::string ResolveLink(std::string_view host, std::string_view pageUrl,
                                   std::string_view link);
};

}  // namespace lze
