#include "web/harvest_run.h"

#include "engine/charset.h"
#include "engine/host_name.h"
#include "engine/html_text.h"
#include "engine/keyword_counter.h"
#include "engine/link_join.h"
#include "engine/url.h"
#include "search/search_engines.h"
#include "web/harvest_inputs.h"
#include "web/page_identity.h"

namespace lze {

namespace {

constexpr std::string_view kPageLead = "Harvesting keywords from ";
constexpr std::string_view kFirstPhraseLead = "Harvesting keywords from search results for \"";
constexpr std::string_view kLaterPhraseLead =
    "Harvesting keywords from Google search results for \"";
constexpr std::string_view kHarvested = " keywords harvested\r\n";
constexpr std::string_view kSkipped = " skipped\r\n";
constexpr std::string_view kSkippedByRobots = " skipped (robots.txt)\r\n";
constexpr std::string_view kSkippedRobotsUnanswered = " skipped (no answer for robots.txt)\r\n";
constexpr std::string_view kRedirectedOffSite = " redirected off the site\r\n";
constexpr std::string_view kFailed = " failed";
constexpr std::string_view kEmptyPage = "empty page";
constexpr std::string_view kSkipHostLead = "Skipping the remaining pages of ";
constexpr std::string_view kSkipHostReason = ": no answer 3 times in a row\r\n";

// The site a page counts against for the per-site limit: host names are compared in their
// canonical form, and an address typed without a scheme still names its host.
std::string LimitSite(const std::string& address) {
    std::string host = GetHostName(address);
    if (host.empty()) {
        host = GetHostName("http://" + address);
    }
    host = CanonicalHostName(host);
    RemoveAll(host, "www.");
    return host;
}

// The host a connection goes to, port included: two servers on one machine are two hosts
// to the dead-host count. In canonical form (CanonicalHostName), "www." kept.
std::string ConnectionHost(const std::string& address) {
    CUrlParts parts = SplitUrl(address);
    if (parts.scheme.empty() || !parts.hasAuthority) {
        parts = SplitUrl("http://" + address);
    }
    std::string_view host = parts.authority;
    const std::size_t at = host.rfind('@');
    if (at != std::string_view::npos) {
        host.remove_prefix(at + 1);
    }
    return CanonicalAuthority(host);
}

// The engine whose result page a search address asks for, decided by the prefix alone: a
// phrase that names another engine must not change which results are kept.
const CSearchEngineInfo* EngineOfPrefix(std::string_view prefix) {
    static constexpr ESearchEngine kOrder[] = {ESearchEngine::Google, ESearchEngine::Yahoo,
                                               ESearchEngine::Rambler, ESearchEngine::Msn,
                                               ESearchEngine::Yandex};
    for (ESearchEngine engine : kOrder) {
        const CSearchEngineInfo& info = SearchEngine(engine);
        if (Contains(prefix, info.marker)) {
            return &info;
        }
    }
    return nullptr;
}

}  // namespace

CHarvestRun::CHarvestRun(IHarvestRunOwner& owner, CRunSettings settings, TranslateFn translate)
    : m_owner(owner), m_settings(settings), m_translate(std::move(translate)) {}

std::string CHarvestRun::Tr(std::string_view text) const {
    return m_translate ? m_translate(text) : std::string(text);
}

bool CHarvestRun::Contains(std::string_view address) const {
    return m_addresses.find(PageIdentity(address)) != m_addresses.end();
}

bool CHarvestRun::SiteHasRoom(const std::string& address) const {
    if (m_settings.iMaxNumberOfProcessedUrlsPerSite < 1) {
        return true;
    }
    auto it = m_pagesPerSite.find(LimitSite(address));
    return it == m_pagesPerSite.end() || it->second < m_settings.iMaxNumberOfProcessedUrlsPerSite;
}

// Whether an address may join the forest: not there yet, room on its site and in the run,
// and its host not given up.
bool CHarvestRun::Admits(const std::string& address) const {
    if (Contains(address) || !SiteHasRoom(address)) {
        return false;
    }
    if (m_settings.iMaxPagesPerRun > 0 && m_nPages >= m_settings.iMaxPagesPerRun) {
        return false;
    }
    return m_deadHosts.empty() || m_deadHosts.count(ConnectionHost(address)) == 0;
}

// The page counts against its site's budget by the address the run asks for, whatever
// address the fetch ends on.
void CHarvestRun::Count(const std::string& address) {
    ++m_pagesPerSite[LimitSite(address)];
    ++m_nPages;
}

void CHarvestRun::Uncount(const std::string& address) {
    auto it = m_pagesPerSite.find(LimitSite(address));
    if (it != m_pagesPerSite.end() && it->second > 0) {
        --it->second;
    }
    if (m_nPages > 0) {
        --m_nPages;
    }
}

void CHarvestRun::Track(const std::string& address) {
    ++m_addresses[PageIdentity(address)];
}

void CHarvestRun::Untrack(const std::string& address) {
    auto it = m_addresses.find(PageIdentity(address));
    if (it != m_addresses.end() && --it->second == 0) {
        m_addresses.erase(it);
    }
}

void CHarvestRun::AddRoot(const std::string& address) {
    if (!Admits(address)) {
        return;
    }
    m_roots.push_back(std::make_unique<CXUrl>(address, 0));
    Track(address);
    Count(address);
    if (m_bStarted) {
        UpdateProgress();
    }
}

void CHarvestRun::AddQuery(const std::string& phrase) {
    for (const std::string& query : m_queries) {
        if (query == phrase) {
            return;
        }
    }
    m_queries.push_back(phrase);
}

CXUrl* CHarvestRun::FindPendingPage(std::string_view address) {
    for (auto& root : m_roots) {
        if (CXUrl* node = root->FindPending(address)) {
            return node;
        }
    }
    return nullptr;
}

CXUrl* CHarvestRun::NextPendingPage() {
    for (; m_nFirstPendingRoot < m_roots.size(); ++m_nFirstPendingRoot) {
        int counter = 0;
        if (CXUrl* node = m_roots[m_nFirstPendingRoot]->NextPending(counter)) {
            return node;
        }
    }
    return nullptr;
}

void CHarvestRun::AddLink(CXUrl& parent, const std::string& address) {
    // The parent may belong to a root the pending-page walk has passed already.
    m_nFirstPendingRoot = 0;
    AddFoundLink(parent, address);
}

void CHarvestRun::AddFoundLink(CXUrl& parent, const std::string& address) {
    if (!Admits(address)) {
        return;
    }
    if (parent.AddChild(address) != nullptr) {
        Track(address);
        Count(address);
    }
}

void CHarvestRun::Append(std::string_view text) {
    m_strLog.append(text);
    m_owner.OnLogChanged();
}

void CHarvestRun::OpenPageLine(const std::string& address) {
    Append(Tr(kPageLead) + Windows1251ToUtf8(address) + " ...");
}

void CHarvestRun::OpenPhraseLine(std::string_view lead, const std::string& phrase) {
    Append(Tr(lead) + Windows1251ToUtf8(phrase) + "\" ...");
}

std::string CHarvestRun::FinishedLineEnd(std::size_t keywordCount) const {
    return " " + FormatCount(static_cast<std::int64_t>(keywordCount)) + Tr(kHarvested);
}

void CHarvestRun::UpdateProgress() {
    // The first root with a pending page: the walk's cursor, moved on past finished roots.
    NextPendingPage();
    m_nProgress = static_cast<int>(m_nFirstPendingRoot);
    m_owner.OnProgressChanged();
}

void CHarvestRun::FetchPage(CXUrl& node) {
    m_pCurrent = &node;
    ++m_nFetchNumber;
    OpenPageLine(node.Url());
    UpdateProgress();
    m_owner.StartFetch(m_nFetchNumber, node.Url());
}

void CHarvestRun::FetchNextPhrase(std::string_view lead) {
    const std::string phrase = m_queries.front();
    m_queries.erase(m_queries.begin());
    m_pCurrent = nullptr;
    ++m_nFetchNumber;
    OpenPhraseLine(lead, phrase);
    m_owner.StartFetch(m_nFetchNumber, SearchWireAddress(m_strSearchPrefix, phrase));
}

void CHarvestRun::End(ERunResult result) {
    m_result = result;
    m_pCurrent = nullptr;
    ++m_nFetchNumber;
    m_owner.OnRunEnded(result);
}

void CHarvestRun::Start() {
    if (m_bStarted) {
        return;
    }
    m_bStarted = true;
    m_nProgress = 0;
    m_owner.OnProgressChanged();
    if (CXUrl* first = NextPendingPage()) {
        FetchPage(*first);
    } else if (!m_queries.empty()) {
        FetchNextPhrase(kFirstPhraseLead);
    } else {
        End(ERunResult::Stopped);
    }
}

void CHarvestRun::FileSearchResults(const StringList& links) {
    const CSearchEngineInfo* engine = EngineOfPrefix(m_strSearchPrefix);
    for (const std::string& link : links) {
        // A cached copy or a further result page of the engine itself is not harvested.
        if (!lze::Contains(link, engine->ownName)) {
            AddRoot(link);
        }
    }
}

namespace {

bool LeavesSiteOf(const std::string& asked, const std::string& finalAddress) {
    return !finalAddress.empty() && finalAddress != asked &&
           CXUrl::SiteHost(finalAddress) != CXUrl::SiteHost(asked);
}

}  // namespace

bool CHarvestRun::LeavesSite(const std::string& finalAddress) const {
    const CXUrl* node = m_pCurrent;
    return node != nullptr && node->GetLevel() > 0 && LeavesSiteOf(node->Url(), finalAddress);
}

std::function<bool(const std::string& url)> CHarvestRun::SiteGuard() const {
    const CXUrl* node = m_pCurrent;
    if (node == nullptr || node->GetLevel() == 0) {
        return {};
    }
    return [asked = node->Url()](const std::string& url) {
        // Targets come in wire form, the run's addresses in Windows-1251.
        return !LeavesSiteOf(asked, Utf8ToWindows1251(url));
    };
}

void CHarvestRun::SkipHost(const std::string& host) {
    m_deadHosts.insert(host);
    for (std::size_t i = m_nFirstPendingRoot; i < m_roots.size(); ++i) {
        m_roots[i]->ForEach([this, &host](CXUrl& node) {
            if (!node.IsVisited() && ConnectionHost(node.Url()) == host) {
                node.SetVisited(true);
                ++m_nSkipped;
            }
        });
    }
    Append(Tr(kSkipHostLead) + Windows1251ToUtf8(host) + Tr(kSkipHostReason));
}

void CHarvestRun::NoteHostAnswer(const std::string& askedAddress, bool unreachable) {
    const std::string host = ConnectionHost(askedAddress);
    if (!unreachable) {
        m_hostFailures.erase(host);
        return;
    }
    if (++m_hostFailures[host] >= kDeadHostFailures && m_settings.bSkipDeadHosts &&
        m_deadHosts.count(host) == 0) {
        SkipHost(host);
    }
}

void CHarvestRun::FilePage(const std::string& address, const StringList& keywords,
                           const StringList& links, CPageReport report) {
    const std::string harvested = FinishedLineEnd(keywords.size());
    CXUrl* node = m_pCurrent;
    if (node == nullptr) {
        FileSearchResults(links);
        Append(harvested);
        return;
    }
    const bool offSite = LeavesSite(address);
    m_pCurrent = nullptr;
    node->SetVisited(true);
    ++m_nVisited;
    if (offSite || report.bNothingFetched) {
        ++m_nFailed;
    }
    const std::string asked = node->Url();
    std::string closing = harvested;
    if (offSite) {
        // A failed page: it keeps the address the run asked for, and neither its keywords
        // nor its links count, so the crawl never carries on at another host.
        closing = Tr(kRedirectedOffSite);
    } else {
        if (report.bNothingFetched) {
            // Not "0 keywords harvested": the page was never had, and the log says why.
            closing = Tr(kFailed) + " (" +
                      (report.failureReason.empty() ? Tr(kEmptyPage) : report.failureReason) +
                      ")\r\n";
        }
        // A page fetched under another address (a scheme added, a redirect) keeps its node
        // and takes the address it was harvested under.
        if (!address.empty() && address != node->Url()) {
            Untrack(node->Url());
            node->SetUrl(address);
            Track(address);
        }
        node->SetKeywords(keywords);
        if (node->GetLevel() < m_settings.iHarvestingLevel) {
            for (const std::string& link : links) {
                AddFoundLink(*node, link);
            }
        }
    }
    if (m_onPageFiled) {
        static const StringList kNone;
        const CPageReport& filedReport = report;
        CPageReport offSiteReport;
        if (offSite) {
            offSiteReport = report;
            offSiteReport.failure = "redirected off the site";
        }
        m_onPageFiled(CFiledPage{asked, offSite ? asked : node->Url(), node->GetLevel(),
                                 offSite ? kNone : keywords, offSite ? kNone : links,
                                 offSite ? offSiteReport : filedReport});
    }
    // The line of the page is closed before a host is given up, which writes its own line.
    Append(closing);
    NoteHostAnswer(asked, report.bHostUnreachable);
}

bool CHarvestRun::OnPageProcessed(std::int64_t fetchNumber, const std::string& address,
                                  const StringList& keywords, const StringList& links,
                                  CPageReport report) {
    if (!IsRunning() || fetchNumber != m_nFetchNumber) {
        return false;
    }
    if (m_pCurrent == nullptr && EngineOfPrefix(m_strSearchPrefix) == nullptr) {
        End(ERunResult::Finished);
        return true;
    }
    FilePage(address, keywords, links, report);

    if (CXUrl* next = NextPendingPage()) {
        FetchPage(*next);
    } else if (!m_queries.empty()) {
        FetchNextPhrase(kLaterPhraseLead);
    } else {
        // The last line is closed too: the command line prints the log after the run.
        UpdateProgress();
        End(ERunResult::Finished);
    }
    return true;
}

bool CHarvestRun::OnPageProcessedThenStop(std::int64_t fetchNumber, const std::string& address,
                                          const StringList& keywords, const StringList& links,
                                          CPageReport report) {
    if (!IsRunning() || fetchNumber != m_nFetchNumber) {
        return false;
    }
    if (m_pCurrent != nullptr || EngineOfPrefix(m_strSearchPrefix) != nullptr) {
        FilePage(address, keywords, links, report);
    }
    UpdateProgress();
    End(ERunResult::Stopped);
    return true;
}

void CHarvestRun::OnSkipUrl() {
    if (!IsRunning()) {
        return;
    }
    SkipCurrent(kSkipped, kFirstPhraseLead);
}

bool CHarvestRun::OnPageRefusedByRobots(std::int64_t fetchNumber, bool robotsAnswered) {
    if (!IsRunning() || fetchNumber != m_nFetchNumber || m_pCurrent == nullptr) {
        return false;
    }
    Uncount(m_pCurrent->Url());
    SkipCurrent(robotsAnswered ? kSkippedByRobots : kSkippedRobotsUnanswered, kLaterPhraseLead);
    return true;
}

void CHarvestRun::SkipCurrent(std::string_view closing, std::string_view nextPhraseLead) {
    if (m_pCurrent != nullptr) {
        m_pCurrent->SetVisited(true);
        m_pCurrent = nullptr;
        ++m_nSkipped;
    }
    // A late result of the page given up must not move the run.
    ++m_nFetchNumber;
    Append(Tr(closing));
    if (CXUrl* next = NextPendingPage()) {
        FetchPage(*next);
    } else if (!m_queries.empty()) {
        FetchNextPhrase(nextPhraseLead);
    } else {
        UpdateProgress();
        End(ERunResult::Finished);
    }
}

void CHarvestRun::Stop() {
    if (m_result != ERunResult::Running) {
        return;
    }
    m_bStarted = true;
    End(ERunResult::Stopped);
}

CRunTally CHarvestRun::Tally() const {
    return CRunTally{m_nVisited, m_nFailed, m_nSkipped, m_nPages - m_nVisited - m_nSkipped};
}

void CHarvestRun::GetHarvestedKeywords(StringList& out) const {
    for (const auto& root : m_roots) {
        root->CollectKeywords(out);
    }
    SortAlphabetically(out);
    MergeDuplicates(out, nullptr);
}

}  // namespace lze
