// The driver of one harvest run, from its first page to its last. It holds the run's forest
// of pages (page mode) or its search phrases (search mode), asks its owner to fetch one page
// at a time, and is told when a page has been processed. It never touches threads or
// windows: the progress dialog and the command line both drive it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/text.h"
#include "web/xurl.h"

namespace lze {

// On-screen texts pass through this lookup (UTF-8 in, UTF-8 out).
using TranslateFn = std::function<std::string(std::string_view)>;

struct CRunSettings {
    int iHarvestingLevel = 0;
    // At most this many pages of one site (host without "www.") per run; below 1, no limit.
    int iMaxNumberOfProcessedUrlsPerSite = 100;
    // At most this many pages in the whole run (start pages and followed links, not search
    // pages); below 1, no limit. Without it a crawl of an endless site never ends.
    int iMaxPagesPerRun = 0;
    // After this many failed connections or time-outs in a row on one host, the rest of its
    // pages are skipped: a dead host would cost a full time-out per page.
    bool bSkipDeadHosts = true;
    // Pages are fetched only where the host's robots.txt allows; its Crawl-delay lengthens
    // the pace. The front end that fetches asks a CRobotsCache (web/robots_cache.h).
    bool bObeyRobotsTxt = true;
};

// What the run learns of a page beyond its address and harvest.
struct CPageReport {
    // The page's host gave no answer: no connection could be made, or it timed out.
    bool bHostUnreachable = false;
    // Nothing came back: no answer, an error, or an empty page.
    bool bNothingFetched = false;
    // HTTP status of the last answer (0 when none arrived), and why the page gave nothing
    // (empty when it was read): for reports, and the reason for the page's log line.
    long status = 0;
    std::string failure;
    std::string failureReason;  // failure without the page's address, for the run's log
    // Per keyword of the page, where on it the keyword came from (pipeline/keyword_sources.h)
    // and its count in the page's body text (0 where the body did not count it); both empty
    // when the fetching side was not asked for sources (CPageHarvest::m_keywordSources).
    std::vector<std::uint16_t> keywordSources;
    std::vector<std::int32_t> keywordCounts;
};

// The run's figures so far, for a progress line and a closing summary. Pages only: the
// search pages of a search run are not counted.
struct CRunTally {
    int visited = 0;  // pages fetched and filed, failed ones included
    int failed = 0;   // of those: nothing fetched, or redirected off the site
    int skipped = 0;  // given up unfetched (Skip Url, a host given up)
    int queued = 0;   // in the run and not fetched yet, the page being fetched included

    // Pages were tried and none was had (a mistyped host, a site down or closed to crawlers):
    // not a site without keywords.
    bool HarvestedNoPage() const { return visited == failed && visited + skipped > 0; }
};

// A page of the forest as the run files it (Windows-1251), for reports built as the run goes.
struct CFiledPage {
    const std::string& askedAddress;
    const std::string& address;  // where it was harvested; the asked one when it left the site
    int depth;
    const StringList& keywords;  // empty for a page that left the site
    const StringList& links;     // every link found on it, in page order
    const CPageReport& report;
};
using PageFiledFn = std::function<void(const CFiledPage& page)>;

// Consecutive failures on one host after which its remaining pages are skipped.
inline constexpr int kDeadHostFailures = 3;

enum class ERunResult { Running, Finished, Stopped };

class IHarvestRunOwner {
  public:
    virtual ~IHarvestRunOwner() = default;
    // Fetch and process one page, then report it with OnPageProcessed and the same number.
    // The address is the one to put on the wire.
    virtual void StartFetch(std::int64_t fetchNumber, const std::string& address) = 0;
    virtual void OnRunEnded(ERunResult /*result*/) {}
    virtual void OnLogChanged() {}
    virtual void OnProgressChanged() {}
};

class CHarvestRun {
  public:
    CHarvestRun(IHarvestRunOwner& owner, CRunSettings settings, TranslateFn translate = {});
    CHarvestRun(const CHarvestRun&) = delete;
    CHarvestRun& operator=(const CHarvestRun&) = delete;

    // Filled before Start.
    void AddRoot(const std::string& address);
    void AddQuery(const std::string& phrase);
    // Search mode: the phrase is appended to it (as typed in the log, encoded on the wire).
    std::string m_strSearchPrefix;

    // The first page or phrase goes out; with nothing to do the run ends at once.
    void Start();
    // A page has been processed. Results whose number is not the page being fetched (a late
    // result of a skipped page, a page of the browser) are ignored; returns whether it
    // moved the run. Addresses and keywords are Windows-1251.
    bool OnPageProcessed(std::int64_t fetchNumber, const std::string& address,
                         const StringList& keywords, const StringList& links,
                         CPageReport report = {});
    // The same for the page that was done when the run was stopped: it is filed like any
    // other (it was harvested, perhaps autosaved), then the run ends as stopped.
    bool OnPageProcessedThenStop(std::int64_t fetchNumber, const std::string& address,
                                 const StringList& keywords, const StringList& links,
                                 CPageReport report = {});
    // True when the page being fetched was reached by a link and the fetch ended on another
    // site (host compared as the same-site test does): such a page is not harvested. A start
    // address the user typed, or a search result, may redirect anywhere.
    bool LeavesSite(const std::string& finalAddress) const;
    // For the page being fetched: whether a redirect to a target (wire form, as the fetch
    // sees it) may be followed, by the rule above. It holds copies only, so the fetch may
    // call it on another thread while the run moves on.
    std::function<bool(const std::string& url)> SiteGuard() const;
    void OnSkipUrl();
    // The page being fetched is left out because the host's robots.txt forbids it: logged
    // " skipped (robots.txt)", or " skipped (no answer for robots.txt)" when the host did not
    // answer that request at all (robotsAnswered false), not visited (its place in the
    // site's and the run's page limits is given back; it stays known, so it is not queued
    // again), and the run moves on. Ignored when the number is not the page being fetched.
    bool OnPageRefusedByRobots(std::int64_t fetchNumber, bool robotsAnswered = true);
    // Whether the fetch under way is a page of the forest (not a search engine's result
    // page, which is the search itself and not crawled).
    bool FetchesPage() const { return m_pCurrent != nullptr; }
    void Stop();

    CXUrl* FindPendingPage(std::string_view address);
    CXUrl* NextPendingPage();
    void AddLink(CXUrl& parent, const std::string& address);

    // Told of every page of the forest the run files (not of skipped pages, nor of search
    // engines' result pages). Set before Start.
    void SetPageObserver(PageFiledFn observer) { m_onPageFiled = std::move(observer); }

    // Keywords of every visited page, ascending byte order, each once.
    void GetHarvestedKeywords(StringList& out) const;

    ERunResult Result() const { return m_result; }
    bool IsRunning() const { return m_result == ERunResult::Running && m_bStarted; }
    // The whole log, UTF-8, lines ending in CR LF.
    const std::string& Log() const { return m_strLog; }
    int ProgressRange() const { return static_cast<int>(m_roots.size()); }
    int ProgressPosition() const { return m_nProgress; }
    const std::vector<std::unique_ptr<CXUrl>>& Roots() const { return m_roots; }
    CRunTally Tally() const;

  private:
    bool Contains(std::string_view address) const;
    bool SiteHasRoom(const std::string& address) const;
    bool Admits(const std::string& address) const;
    // AddLink for a link of the page being filed, which lies at or after the walk's cursor.
    void AddFoundLink(CXUrl& parent, const std::string& address);
    void Count(const std::string& address);
    void Uncount(const std::string& address);
    // Files the page being fetched (or the search page's results) and closes its log line.
    void FilePage(const std::string& address, const StringList& keywords, const StringList& links,
                  CPageReport report);
    void NoteHostAnswer(const std::string& askedAddress, bool unreachable);
    void SkipHost(const std::string& host);
    void Track(const std::string& address);
    void Untrack(const std::string& address);

    void OpenPageLine(const std::string& address);
    void OpenPhraseLine(std::string_view lead, const std::string& phrase);
    // " N keywords harvested" and the line end.
    std::string FinishedLineEnd(std::size_t keywordCount) const;
    void Append(std::string_view text);
    std::string Tr(std::string_view text) const;
    void UpdateProgress();

    // Marks the page being fetched as done without filing it, closes its line with closing
    // and moves on.
    void SkipCurrent(std::string_view closing, std::string_view nextPhraseLead);
    void FetchPage(CXUrl& node);
    void FetchNextPhrase(std::string_view lead);
    void FileSearchResults(const StringList& links);
    void End(ERunResult result);

    IHarvestRunOwner& m_owner;
    CRunSettings m_settings;
    TranslateFn m_translate;
    PageFiledFn m_onPageFiled;

    std::vector<std::unique_ptr<CXUrl>> m_roots;
    StringList m_queries;
    std::string m_strLog;
    int m_nProgress = 0;

    bool m_bStarted = false;
    ERunResult m_result = ERunResult::Running;
    std::int64_t m_nFetchNumber = 0;
    // The page being fetched, or null while a search page is being fetched.
    CXUrl* m_pCurrent = nullptr;

    // The PageIdentity of every address in the forest (a node may share its address with
    // another after a redirect), so the duplicate test does not walk the whole forest per
    // link.
    std::unordered_map<std::string, int> m_addresses;
    std::map<std::string, int> m_pagesPerSite;
    int m_nPages = 0;
    // Of m_nPages: filed (and failed among them), and given up unfetched.
    int m_nVisited = 0;
    int m_nFailed = 0;
    int m_nSkipped = 0;
    // Roots before this index have nothing pending: roots are only appended, and links are
    // only added below the page being fetched, so a finished root never gets work again.
    // The pending-page walk starts here instead of at the first root.
    std::size_t m_nFirstPendingRoot = 0;
    // Failures in a row per host (with port), and the hosts given up.
    std::unordered_map<std::string, int> m_hostFailures;
    std::unordered_set<std::string> m_deadHosts;
};

}  // namespace lze
