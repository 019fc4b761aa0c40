#include "web/robots_cache.h"

#include "engine/host_name.h"
#include "engine/text.h"
#include "engine/url.h"
#include "fetch/wire_address.h"

namespace lze {

CRobotsCache::CRobotsCache(RobotsFetchFn fetch, std::string productToken)
    : m_fetch(std::move(fetch)), m_strProductToken(std::move(productToken)) {}

CRobotsCache::CTarget CRobotsCache::TargetOf(const std::string& address) {
    // An address typed without a scheme is fetched over http.
    std::string full = address;
    EnsureScheme(full);
    // The path as the request line has it (non-ASCII as percent-encoded UTF-8), which is
    // what robots.txt patterns are written against.
    CUrlParts parts = SplitUrl(ToWireAddress(full));
    const std::string scheme = LowerCase(parts.scheme);
    if ((scheme != "http" && scheme != "https") || parts.authority.empty()) {
        return {};
    }
    CTarget target;
    // One origin for a host however it is written: its canonical form, in which the
    // robots.txt is asked for too.
    target.origin = scheme + "://" + CanonicalAuthority(SplitUrl(full).authority);
    target.pathAndQuery = parts.path.empty() ? "/" : parts.path;
    if (parts.hasQuery) {
        target.pathAndQuery += "?" + parts.query;
    }
    return target;
}

bool CRobotsCache::Allows(const std::string& address) {
    const CTarget target = TargetOf(address);
    if (target.origin.empty()) {
        return true;
    }
    auto it = m_rulesByOrigin.find(target.origin);
    if (it == m_rulesByOrigin.end()) {
        const CRobotsAnswer answer =
            m_fetch ? m_fetch(target.origin + "/robots.txt") : CRobotsAnswer{404, {}};
        if (answer.status == 0 && !answer.badAddress) {
            m_unansweredOrigins.insert(target.origin);
        }
        // A host no request can go to is not a host that gave no answer: its pages are left
        // to their fetch, which names the fault, rather than logged as skipped.
        it = m_rulesByOrigin
                 .emplace(target.origin, answer.badAddress
                                             ? CRobotsRules::AllowAll()
                                             : CRobotsRules::FromAnswer(answer.status, answer.body,
                                                                        m_strProductToken))
                 .first;
    }
    return it->second.Allows(target.pathAndQuery);
}

bool CRobotsCache::Answered(const std::string& address) const {
    return !m_unansweredOrigins.contains(TargetOf(address).origin);
}

std::optional<std::chrono::milliseconds> CRobotsCache::CrawlDelay(
    const std::string& address) const {
    const CTarget target = TargetOf(address);
    auto it = m_rulesByOrigin.find(target.origin);
    if (target.origin.empty() || it == m_rulesByOrigin.end()) {
        return std::nullopt;
    }
    return it->second.CrawlDelay();
}

std::chrono::milliseconds CRobotsCache::PaceAfter(const std::string& address,
                                                  std::chrono::milliseconds ownPace) const {
    const auto delay = CrawlDelay(address);
    return delay && *delay > ownPace ? *delay : ownPace;
}

}  // namespace lze
