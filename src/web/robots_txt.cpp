#include "web/robots_txt.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace lze {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

bool IsTokenChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-';
}

// A user-agent line names a crawler by its product token; what follows the token ("/2.1",
// a comment) is not part of the name.
std::string_view AgentToken(std::string_view value) {
    std::size_t end = 0;
    while (end < value.size() && (IsTokenChar(value[end]) || value[end] == '*')) {
        ++end;
    }
    return value.substr(0, end);
}

// Paths and patterns compared octet by octet in one spelling: percent escapes in upper case
// ("%2f" and "%2F" are one character), and octets outside ASCII (a pattern written in
// UTF-8) percent-encoded, as they are on the wire.
std::string NormalizeEscapes(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '%' && i + 2 < text.size()) {
            out += '%';
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 2])));
            i += 2;
        } else if (c >= 0x80) {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::optional<std::chrono::milliseconds> ParseDelay(std::string_view value) {
    const std::string text(value);
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds) ||
        seconds < 0) {
        return std::nullopt;
    }
    // A day at most, as the run's own pace: a larger value would stall the run for good.
    return std::chrono::milliseconds(std::llround(std::min(seconds, 86400.0) * 1000));
}

}  // namespace

bool RobotsPatternMatches(std::string_view pattern, std::string_view path) {
    bool anchored = false;
    if (!pattern.empty() && pattern.back() == '$') {
        anchored = true;
        pattern.remove_suffix(1);
    }
    // Greedy glob with backtracking to the last "*": linear in practice, and never worse
    // than pattern x path.
    std::size_t p = 0;
    std::size_t s = 0;
    std::size_t starP = std::string_view::npos;
    std::size_t starS = 0;
    while (s < path.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starS = s;
        } else if (p < pattern.size() && pattern[p] == path[s]) {
            ++p;
            ++s;
        } else if (p == pattern.size() && !anchored) {
            return true;
        } else if (starP != std::string_view::npos) {
            p = starP + 1;
            s = ++starS;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

CRobotsRules CRobotsRules::AllowAll() {
    return CRobotsRules{};
}

CRobotsRules CRobotsRules::DisallowAll() {
    CRobotsRules rules;
    rules.m_bDisallowAll = true;
    return rules;
}

CRobotsRules CRobotsRules::FromAnswer(long status, std::string_view body,
                                      std::string_view productToken) {
    if (status >= 200 && status < 300) {
        return Parse(body, productToken);
    }
    // A redirect still unresolved after the fetch's redirects counts as no file.
    if (status >= 300 && status < 500) {
        return AllowAll();
    }
    return DisallowAll();
}

CRobotsRules CRobotsRules::Parse(std::string_view text, std::string_view productToken) {
    text = text.substr(0, std::min(text.size(), kRobotsTxtMaxBytes));
    CRobotsRules mine;
    CRobotsRules any;
    bool sawMine = false;
    bool sawAny = false;
    // The group being read: whether it names this crawler or "*", and whether its
    // user-agent lines are over (a user-agent line after a rule starts a new group).
    bool groupMine = false;
    bool groupAny = false;
    bool inRules = true;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) {
            line = line.substr(0, hash);
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            continue;
        }
        const std::string_view key = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        if (EqualNoCase(key, "user-agent")) {
            if (inRules) {
                groupMine = groupAny = false;
                inRules = false;
            }
            const std::string_view agent = AgentToken(value);
            if (agent == "*") {
                groupAny = sawAny = true;
            } else if (!agent.empty() && EqualNoCase(agent, productToken)) {
                groupMine = sawMine = true;
            }
            continue;
        }
        const bool allow = EqualNoCase(key, "allow");
        const bool disallow = EqualNoCase(key, "disallow");
        const bool delay = EqualNoCase(key, "crawl-delay");
        if (!allow && !disallow && !delay) {
            continue;  // sitemap and unknown lines neither end a group nor belong to it
        }
        inRules = true;
        for (CRobotsRules* rules : {groupMine ? &mine : nullptr, groupAny ? &any : nullptr}) {
            if (rules == nullptr) {
                continue;
            }
            if (delay) {
                if (auto parsed = ParseDelay(value)) {
                    rules->m_crawlDelay = parsed;
                }
            } else if (!value.empty()) {  // an empty Disallow allows everything
                rules->m_rules.push_back(CRule{NormalizeEscapes(value), allow});
            }
        }
    }
    if (sawMine) {
        return mine;
    }
    return sawAny ? any : AllowAll();
}

bool CRobotsRules::Allows(std::string_view pathAndQuery) const {
    if (pathAndQuery == "/robots.txt") {
        return true;
    }
    if (m_bDisallowAll) {
        return false;
    }
    const std::string path = NormalizeEscapes(pathAndQuery.empty() ? "/" : pathAndQuery);
    // The longest matching pattern wins; on a tie between Allow and Disallow, Allow.
    std::size_t bestLength = 0;
    bool found = false;
    bool allowed = true;
    for (const CRule& rule : m_rules) {
        if (!RobotsPatternMatches(rule.pattern, path)) {
            continue;
        }
        const std::size_t length = rule.pattern.size();
        if (!found || length > bestLength || (length == bestLength && rule.allow)) {
            allowed = (!found || length > bestLength) ? rule.allow : (allowed || rule.allow);
            bestLength = length;
            found = true;
        }
    }
    return allowed;
}

}  // namespace lze
