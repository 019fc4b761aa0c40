// A site's robots.txt (RFC 9309) as the rules for one crawler: the groups that name its
// product token (or, when none does, the "*" groups), matched by the longest pattern.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lze {

// The product token the run names itself by in robots.txt and in its user agent.
inline constexpr std::string_view kRobotsProductToken = "LumoraZadozidEzerivuve";

// Only this much of a robots.txt is read; a longer file is cut (the standard's least cap).
inline constexpr std::size_t kRobotsTxtMaxBytes = 500 * 1024;

class CRobotsRules {
  public:
    // Everything allowed (no file, or a 4xx answer).
    static CRobotsRules AllowAll();
    // Nothing allowed but robots.txt itself (a 5xx answer, or no answer at all).
    static CRobotsRules DisallowAll();
    // The rules of a robots.txt text for the crawler named productToken.
    static CRobotsRules Parse(std::string_view text,
                              std::string_view productToken = kRobotsProductToken);
    // The rules for what a fetch of /robots.txt brought: status 0 means no answer.
    static CRobotsRules FromAnswer(long status, std::string_view body,
                                   std::string_view productToken = kRobotsProductToken);

    // Whether the path (with its query, starting at "/") may be fetched.
    bool Allows(std::string_view pathAndQuery) const;
    // The group's Crawl-delay, when it gives a usable one.
    std::optional<std::chrono::milliseconds> CrawlDelay() const { return m_crawlDelay; }

  private:
    struct CRule {
        std::string pattern;
        bool allow = false;
    };
    std::vector<CRule> m_rules;
    bool m_bDisallowAll = false;
    std::optional<std::chrono::milliseconds> m_crawlDelay;
};

// Whether a pattern with "*" and a final "$" matches the start of (or, with "$", all of) a
// path; exposed for its tests.
bool RobotsPatternMatches(std::string_view pattern, std::string_view path);

}  // namespace lze
