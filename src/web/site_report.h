// The site report of one run: which keywords the pages share and how the visited pages link
// to each other. It is built as the run files its pages (CHarvestRun::SetPageObserver), so
// it costs one pass over each page's keywords and links, and nothing of the run's own
// outputs changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/word_table.h"
#include "web/harvest_run.h"

namespace lze {

// Texts are Windows-1251 as the run holds them; outputs convert at the edge.
struct CReportKeyword {
    std::string phrase;
    std::size_t pages = 0;      // visited pages that carry it
    std::size_t firstPage = 0;  // index into CSiteReport::pages of the first page that had it
    // The parts of pages it came from (EKeywordSource bits), over every page that carries
    // it; 0 when the run did not collect sources.
    std::uint16_t sources = 0;
    // Its body-text count summed over the pages that counted it; 0 when no page did (a
    // phrase only of tags is listed, not counted).
    std::int64_t frequency = 0;
};

struct CReportPage {
    std::string address;  // where the page was harvested (after redirects)
    int depth = 0;        // 0 for a start address
    std::size_t keywords = 0;
    // Links between visited pages of one site: distinct pages linking here, and distinct
    // visited pages this page links to (itself not counted).
    std::size_t inbound = 0;
    std::size_t outbound = 0;
    long status = 0;      // HTTP status of the last answer; 0 when none arrived
    std::string failure;  // why the page gave nothing (empty when it was read)
    double linkScore = 0;
};

struct CSiteReport {
    std::vector<CReportKeyword> keywords;  // ascending byte order, as the run's merged list
    std::vector<CReportPage> pages;        // in the order the run filed them
};

// PageRank over a graph given as distinct out-neighbours per node: damping 0.85, power
// iteration until the scores move by less than 1e-9 in sum or 100 rounds, a node without
// links spread over all nodes. Scores sum to 1; linear in nodes + edges per round.
std::vector<double> LinkScores(const std::vector<std::vector<std::size_t>>& outLinks);

// The run's merged list (CHarvestRun::GetHarvestedKeywords) as the report of the same run
// holds it: its keywords' phrases, in order. A front end with a report takes the list from
// here rather than have the run gather, sort and merge every page's keywords again.
std::vector<std::string_view> MergedKeywords(const CSiteReport& report);

// Indexes into report.keywords of the at most n keywords that most pages carry, most first;
// a tie keeps the byte order of the phrases.
std::vector<std::size_t> KeywordsByPages(const CSiteReport& report, std::size_t n);

class CSiteReportBuilder {
  public:
    // Hand every filed page of the run here, in order.
    void OnPageFiled(const CFiledPage& page);
    // The report of the pages filed so far; the builder is left empty.
    CSiteReport Build();

  private:
    struct CPageEntry {
        CReportPage page;
        std::vector<std::string> siteLinks;  // same-site links found on it, as PageIdentity
    };
    std::vector<CPageEntry> m_pages;
    // Both the address asked for and the one harvested lead to a page, by PageIdentity.
    std::unordered_map<std::string, std::size_t> m_pageByAddress;
    // A keyword's figures while the run goes; its phrase is the index's word of the same id
    // (ids come in the order phrases came).
    struct CKeywordTally {
        std::int64_t frequency = 0;
        std::uint32_t pages = 0;
        std::uint32_t firstPage = 0;
        std::uint32_t lastPage = 0;  // a page counts once per keyword
        std::uint16_t sources = 0;
    };
    // Each phrase is stored once, packed into blocks that never move (the index views them):
    // hundreds of thousands of small strings of their own would lie all over the heap, and
    // every pass over them (the index, the sort, the files) would wait on memory.
    std::string_view KeepPhrase(std::string_view phrase);
    std::vector<std::string> m_phraseBlocks;
    CWordTable m_keywordIndex;
    std::vector<CKeywordTally> m_keywords;
};

}  // namespace lze
