// The robots.txt of every host a run meets, fetched once per run before the host's first
// page. Whoever fetches the run's pages asks it first: CRunLoop on the command line, the
// window's loop on its worker. It knows nothing of the run itself, so a front end keeps one
// per run.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "web/robots_txt.h"

namespace lze {

// What a fetch of a robots.txt brought: the status of the last answer (0: no answer at all)
// and its body.
struct CRobotsAnswer {
    long status = 0;
    std::string body;
    // The host's address is none a request can be made to: there are no rules to have, and
    // the page's own fetch fails with the reason.
    bool badAddress = false;
};

// Fetches a robots.txt by its wire address.
using RobotsFetchFn = std::function<CRobotsAnswer(const std::string& robotsUrl)>;

class CRobotsCache {
  public:
    explicit CRobotsCache(RobotsFetchFn fetch,
                          std::string productToken = std::string(kRobotsProductToken));

    // Whether the page at the address (Windows-1251, as the run holds it) may be fetched;
    // the first question about a host fetches its robots.txt.
    bool Allows(const std::string& address);
    // Whether the host's robots.txt fetch got an answer at all, once Allows has asked about
    // the address: a host without one (down, or not there) has all its pages refused, which
    // the log names apart from a refusal the host's rules make.
    bool Answered(const std::string& address) const;
    // The Crawl-delay the host's robots.txt asks of this crawler, once it is known.
    std::optional<std::chrono::milliseconds> CrawlDelay(const std::string& address) const;
    // The pause after a page of the address: the larger of the front end's own pace and
    // the host's Crawl-delay.
    std::chrono::milliseconds PaceAfter(const std::string& address,
                                        std::chrono::milliseconds ownPace) const;

    // The address of the robots.txt that governs an address ("scheme://authority"
    // lower-cased, "/robots.txt"), and the path with query that its rules match. Empty
    // origin: not a web address (left to the fetch to refuse).
    struct CTarget {
        std::string origin;
        std::string pathAndQuery;
    };
    static CTarget TargetOf(const std::string& address);

  private:
    RobotsFetchFn m_fetch;
    std::string m_strProductToken;
    std::unordered_map<std::string, CRobotsRules> m_rulesByOrigin;
    std::unordered_set<std::string> m_unansweredOrigins;
};

}  // namespace lze
