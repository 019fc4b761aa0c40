#include "web/run_loop.h"

#include <optional>
#include <thread>

#include "web/run_page.h"

namespace lze {

CRunLoop::CRunLoop(const CHarvestSettings& harvestSettings, CRunSettings runSettings,
                   PageFetchFn fetch, CRunLoopOptions options, TranslateFn translate)
    : m_harvestSettings(harvestSettings),
      m_fetch(std::move(fetch)),
      m_options(std::move(options)),
      m_run(*this, runSettings, std::move(translate)) {
    if (runSettings.bObeyRobotsTxt && m_options.robotsFetch) {
        m_robots.emplace(m_options.robotsFetch);
    }
}

void CRunLoop::StartFetch(std::int64_t fetchNumber, const std::string& address) {
    m_pending = CPendingFetch{fetchNumber, address};
}

void CRunLoop::OnLogChanged() {
    const std::string& log = m_run.Log();
    if (m_options.onLog && log.size() > m_logShown) {
        m_options.onLog(std::string_view(log).substr(m_logShown));
    }
    m_logShown = log.size();
}

void CRunLoop::OnProgressChanged() {
    if (m_options.onProgress) {
        m_options.onProgress();
    }
}

bool CRunLoop::StopRequested() const {
    return m_options.stop != nullptr && m_options.stop->load();
}

void CRunLoop::Pause(std::chrono::milliseconds pace) {
    // In short steps, so that a stop does not wait out the whole pause.
    const auto end = std::chrono::steady_clock::now() + pace;
    while (!StopRequested()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= end) {
            return;
        }
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            end - now, std::chrono::milliseconds(20)));
    }
}

void CRunLoop::Autosave(const std::string& url, const StringList& keywords) {
    const CAutosaveResult result = AutosavePage(*m_options.autosave, m_options.recordUrls,
                                                m_options.rankOf, url, keywords, nullptr);
    if (result.status == EAutosaveStatus::Failed && m_options.onAutosaveFailure) {
        m_options.onAutosaveFailure(result.message);
    }
}

ERunResult CRunLoop::Execute() {
    m_run.Start();
    // The pace is kept before a fetch that follows a fetched page, not after every page: a
    // run does not wait when nothing follows.
    std::optional<std::chrono::milliseconds> paceOwed;
    while (m_run.IsRunning() && m_pending) {
        const CPendingFetch fetch = *m_pending;
        m_pending.reset();
        if (StopRequested()) {
            break;
        }
        if (m_robots && m_run.FetchesPage() && !m_robots->Allows(fetch.address)) {
            // Nothing was asked of the page's server, so there is no pace to keep.
            m_run.OnPageRefusedByRobots(fetch.number, m_robots->Answered(fetch.address));
            continue;
        }
        if (paceOwed) {
            Pause(*paceOwed);
            if (StopRequested()) {
                break;
            }
        }
        CPageReport report;
        // A followed link is not fetched from another site at all.
        const CPageHarvest harvest =
            FetchAndHarvest(m_fetch, fetch.address, m_harvestSettings, &report, m_run.SiteGuard(),
                            m_options.keywordSources);
        // A stop during the fetch cuts the transfer short: there is no whole page to keep.
        if (StopRequested()) {
            break;
        }
        // A page that left its site is a failed page: nothing of it is saved.
        if (m_options.autosave != nullptr && !m_run.LeavesSite(harvest.m_strPageUrl)) {
            Autosave(harvest.m_strPageUrl, harvest.m_pageKeywords);
        }
        paceOwed = m_robots ? m_robots->PaceAfter(fetch.address, m_options.delay) : m_options.delay;
        // A stop while the page was saved still keeps it: it was harvested and saved already.
        if (StopRequested()) {
            m_run.OnPageProcessedThenStop(fetch.number, harvest.m_strPageUrl,
                                          harvest.m_pageKeywords, harvest.m_resultUrls, report);
            break;
        }
        m_run.OnPageProcessed(fetch.number, harvest.m_strPageUrl, harvest.m_pageKeywords,
                              harvest.m_resultUrls, report);
    }
    if (m_run.IsRunning()) {
        m_run.Stop();
    }
    return m_run.Result();
}

}  // namespace lze
