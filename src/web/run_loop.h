// A harvest run driven on the calling thread: fetch a page, pass it through the page
// harvest, autosave it, wait the run's pace, hand it to the driver; until the run ends or the
// stop flag is raised. The command line runs this; tests run it against local servers.
#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "engine/harvest_settings.h"
#include "pipeline/autosave.h"
#include "web/harvest_run.h"
#include "web/robots_cache.h"

namespace lze {

struct CFetchedPage {
    std::string address;  // the address the body came from (scheme added, redirects followed)
    std::string body;     // empty when the page could not be had
    std::string charset;  // named by the answer's Content-Type; empty when none
    // No connection could be made to the page's host, or it timed out.
    bool hostUnreachable = false;
    // Status of the last answer (0 when none arrived) and why the body is empty, when it is.
    long status = 0;
    std::string error;
    std::string reason;  // the error without the address
};

// Asked before a redirect is followed, with its target; false: the fetch stops there.
using RedirectCheck = std::function<bool(const std::string& url)>;

// Fetches one page; `address` is the wire address the driver asked for. mayRedirectTo may
// be empty (every redirect followed).
using PageFetchFn =
    std::function<CFetchedPage(const std::string& address, const RedirectCheck& mayRedirectTo)>;

struct CRunLoopOptions {
    // The pause between a fetched page and the next fetch (the window's timer); a run does
    // not pause after its last page.
    std::chrono::milliseconds delay{1000};
    // Raised (e.g. by Ctrl-C) to stop the run like the Stop button.
    const std::atomic<bool>* stop = nullptr;

    // Autosave of every fetched page, when set.
    CAutosaveFile* autosave = nullptr;
    bool recordUrls = true;
    // The rank text of a page for the URL header; "0" when not given.
    std::function<std::string(const std::string& url)> rankOf;
    // Told of the first failure of the autosave file (and again after it worked meanwhile).
    std::function<void(const std::string& message)> onAutosaveFailure;

    // Fetches a host's robots.txt; when set and the run obeys robots.txt, a page is fetched
    // only where it allows, and the pause after it is at least the host's Crawl-delay.
    RobotsFetchFn robotsFetch;
    // Each page's report carries where its keywords came from (for the site report).
    bool keywordSources = false;

    // Told of each piece appended to the run's log (UTF-8).
    std::function<void(std::string_view piece)> onLog;
    // Told when the run has moved on (a page filed or given up, the next one started, the
    // end); Run().Tally() has the figures.
    std::function<void()> onProgress;
};

class CRunLoop : private IHarvestRunOwner {
  public:
    CRunLoop(const CHarvestSettings& harvestSettings, CRunSettings runSettings, PageFetchFn fetch,
             CRunLoopOptions options, TranslateFn translate = {});

    // Fill before Run.
    CHarvestRun& Run() { return m_run; }

    // Runs to the end; returns how it ended.
    ERunResult Execute();

  private:
    void StartFetch(std::int64_t fetchNumber, const std::string& address) override;
    void OnLogChanged() override;
    void OnProgressChanged() override;
    bool StopRequested() const;
    void Pause(std::chrono::milliseconds pace);
    void Autosave(const std::string& url, const StringList& keywords);

    const CHarvestSettings& m_harvestSettings;
    PageFetchFn m_fetch;
    CRunLoopOptions m_options;
    CHarvestRun m_run;
    std::size_t m_logShown = 0;

    struct CPendingFetch {
        std::int64_t number;
        std::string address;
    };
    std::optional<CPendingFetch> m_pending;
    // Present when the run obeys robots.txt and there is a way to fetch it.
    std::optional<CRobotsCache> m_robots;
};

}  // namespace lze
