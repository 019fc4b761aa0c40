#include "web/harvest_run.h"

#include "engine/charset.h"
#include "engine/file_parser.h"
#include "search/search_engines.h"
#include "web/harvest_inputs.h"

namespace lze {

namespace {

constexpr std::string_view kPageLead = "Harvesting keywords from ";
constexpr std::string_view kFirstPhraseLead = "Harvesting keywords from search results for \"";
constexpr std::string_view kLaterPhraseLead =
    "Harvesting keywords from Google search results for \"";
constexpr std::string_view kHarvested = " keywords harvested\r\n";
constexpr std::string_view kSkipped = " skipped\r\n";

// The site a page counts against for the per-site limit: host names are case-insensitive,
// and an address typed without a scheme still names its host.
std::string LimitSite(const std::string& address) {
    std::string host = CFileParser::GetHostName(address);
    if (host.empty()) {
        host = CFileParser::GetHostName("http://" + address);
    }
    LowerCaseInPlace(host);
    RemoveAll(host, "www.");
    return host;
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
    return m_addresses.find(std::string(address)) != m_addresses.end();
}

bool CHarvestRun::SiteHasRoom(const std::string& address) const {
    if (m_settings.iMaxNumberOfProcessedUrlsPerSite < 1) {
        return true;
    }
    auto it = m_pagesPerSite.find(LimitSite(address));
    return it == m_pagesPerSite.end() || it->second < m_settings.iMaxNumberOfProcessedUrlsPerSite;
}

void CHarvestRun::Track(const std::string& address) {
    ++m_addresses[address];
}

void CHarvestRun::Untrack(const std::string& address) {
    auto it = m_addresses.find(address);
    if (it != m_addresses.end() && --it->second == 0) {
        m_addresses.erase(it);
    }
}

void CHarvestRun::AddRoot(const std::string& address) {
    if (Contains(address) || !SiteHasRoom(address)) {
        return;
    }
    m_roots.push_back(std::make_unique<CXUrl>(address, 0));
    Track(address);
    ++m_pagesPerSite[LimitSite(address)];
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
    for (auto& root : m_roots) {
        int counter = 0;
        if (CXUrl* node = root->NextPending(counter)) {
            return node;
        }
    }
    return nullptr;
}

void CHarvestRun::AddLink(CXUrl& parent, const std::string& address) {
    if (Contains(address) || !SiteHasRoom(address)) {
        return;
    }
    if (parent.AddChild(address) != nullptr) {
        Track(address);
        ++m_pagesPerSite[LimitSite(address)];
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

void CHarvestRun::CloseFinishedLine(std::size_t keywordCount) {
    Append(" " + CFileParser::FormatCount(static_cast<std::int64_t>(keywordCount)) +
           Tr(kHarvested));
}

void CHarvestRun::UpdateProgress() {
    int position = 0;
    for (const auto& root : m_roots) {
        if (root->HasPending()) {
            break;
        }
        ++position;
    }
    m_nProgress = position;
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

bool CHarvestRun::OnPageProcessed(std::int64_t fetchNumber, const std::string& address,
                                  const StringList& keywords, const StringList& links) {
    if (!IsRunning() || fetchNumber != m_nFetchNumber) {
        return false;
    }
    if (CXUrl* node = m_pCurrent) {
        // A page fetched under another address (a scheme added, a redirect) keeps its node
        // and takes the address it was harvested under.
        if (!address.empty() && address != node->Url()) {
            Untrack(node->Url());
            node->SetUrl(address);
            Track(address);
        }
        node->SetKeywords(keywords);
        node->SetVisited(true);
        if (node->GetLevel() < m_settings.iHarvestingLevel) {
            for (const std::string& link : links) {
                AddLink(*node, link);
            }
        }
    } else {
        if (EngineOfPrefix(m_strSearchPrefix) == nullptr) {
            End(ERunResult::Finished);
            return true;
        }
        FileSearchResults(links);
    }
    m_pCurrent = nullptr;

    if (CXUrl* next = NextPendingPage()) {
        CloseFinishedLine(keywords.size());
        FetchPage(*next);
    } else if (!m_queries.empty()) {
        CloseFinishedLine(keywords.size());
        FetchNextPhrase(kLaterPhraseLead);
    } else {
        // The last line is closed too: the command line prints the log after the run.
        CloseFinishedLine(keywords.size());
        UpdateProgress();
        End(ERunResult::Finished);
    }
    return true;
}

void CHarvestRun::OnSkipUrl() {
    if (!IsRunning()) {
        return;
    }
    if (m_pCurrent != nullptr) {
        m_pCurrent->SetVisited(true);
        m_pCurrent = nullptr;
    }
    // A late result of the page given up must not move the run.
    ++m_nFetchNumber;
    Append(Tr(kSkipped));
    if (CXUrl* next = NextPendingPage()) {
        FetchPage(*next);
    } else if (!m_queries.empty()) {
        FetchNextPhrase(kFirstPhraseLead);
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

void CHarvestRun::GetHarvestedKeywords(StringList& out) const {
    for (const auto& root : m_roots) {
        root->CollectKeywords(out);
    }
    CFileParser::SortAlphabetically(out);
    CFileParser::MergeDuplicates(out, nullptr);
}

}  // namespace lze
