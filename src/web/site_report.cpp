#include "web/site_report.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "web/xurl.h"

namespace lze {

namespace {

constexpr double kDamping = 0.85;
constexpr double kTolerance = 1e-9;
constexpr int kMaxRounds = 100;

}  // namespace

std::vector<double> LinkScores(const std::vector<std::vector<std::size_t>>& outLinks) {
    const std::size_t n = outLinks.size();
    if (n == 0) {
        return {};
    }
    const double count = static_cast<double>(n);
    std::vector<double> scores(n, 1.0 / count);
    std::vector<double> next(n);
    for (int round = 0; round < kMaxRounds; ++round) {
        double dangling = 0;
        for (std::size_t u = 0; u < n; ++u) {
            if (outLinks[u].empty()) {
                dangling += scores[u];
            }
        }
        std::fill(next.begin(), next.end(), (1 - kDamping + kDamping * dangling) / count);
        for (std::size_t u = 0; u < n; ++u) {
            if (outLinks[u].empty()) {
                continue;
            }
            const double share = kDamping * scores[u] / static_cast<double>(outLinks[u].size());
            for (std::size_t v : outLinks[u]) {
                next[v] += share;
            }
        }
        double moved = 0;
        for (std::size_t u = 0; u < n; ++u) {
            moved += std::abs(next[u] - scores[u]);
        }
        scores.swap(next);
        if (moved < kTolerance) {
            break;
        }
    }
    return scores;
}

std::vector<std::size_t> KeywordsByPages(const CSiteReport& report, std::size_t n) {
    std::vector<std::size_t> order(report.keywords.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = k;
    }
    n = std::min(n, order.size());
    // The keywords are in byte order already, so the index breaks ties.
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                      [&](std::size_t a, std::size_t b) {
                          const std::size_t pa = report.keywords[a].pages;
                          const std::size_t pb = report.keywords[b].pages;
                          return pa != pb ? pa > pb : a < b;
                      });
    order.resize(n);
    return order;
}

void CSiteReportBuilder::OnPageFiled(const CFiledPage& filed) {
    const std::size_t index = m_pages.size();
    CPageEntry entry;
    entry.page.address = filed.address;
    entry.page.depth = filed.depth;
    entry.page.keywords = filed.keywords.size();
    entry.page.status = filed.report.status;
    entry.page.failure = filed.report.failure;
    // Only links that stay on the page's site can join the graph; they are kept until the
    // report is built, as the pages they lead to may be filed later.
    const std::string site = CXUrl::SiteHost(filed.address);
    std::unordered_set<std::string_view> seen;
    for (const std::string& link : filed.links) {
        if (link != filed.address && CXUrl::SiteHost(link) == site && seen.insert(link).second) {
            entry.siteLinks.push_back(link);
        }
    }
    m_pages.push_back(std::move(entry));
    m_pageByAddress.emplace(filed.address, index);
    m_pageByAddress.emplace(filed.askedAddress, index);

    const std::vector<std::uint16_t>& sources = filed.report.keywordSources;
    for (std::size_t k = 0; k < filed.keywords.size(); ++k) {
        const std::string& keyword = filed.keywords[k];
        auto it = m_keywordIndex.find(keyword);
        const bool added = it == m_keywordIndex.end();
        if (added) {
            m_keywords.push_back(CReportKeyword{keyword, 0, index, 0});
            m_keywordLastPage.push_back(index);
            it = m_keywordIndex.emplace(m_keywords.back().phrase, m_keywords.size() - 1).first;
        }
        CReportKeyword& counted = m_keywords[it->second];
        if (k < sources.size()) {
            counted.sources |= sources[k];
        }
        // A page counts once per keyword.
        if (added || m_keywordLastPage[it->second] != index) {
            m_keywordLastPage[it->second] = index;
            ++counted.pages;
        }
    }
}

CSiteReport CSiteReportBuilder::Build() {
    CSiteReport report;
    const std::size_t n = m_pages.size();
    std::vector<std::vector<std::size_t>> outLinks(n);
    for (std::size_t u = 0; u < n; ++u) {
        for (const std::string& link : m_pages[u].siteLinks) {
            auto it = m_pageByAddress.find(link);
            if (it != m_pageByAddress.end() && it->second != u) {
                outLinks[u].push_back(it->second);
            }
        }
        // Two links may lead to one page (asked and final address).
        std::sort(outLinks[u].begin(), outLinks[u].end());
        outLinks[u].erase(std::unique(outLinks[u].begin(), outLinks[u].end()), outLinks[u].end());
    }
    const std::vector<double> scores = LinkScores(outLinks);
    report.pages.reserve(n);
    for (std::size_t u = 0; u < n; ++u) {
        report.pages.push_back(std::move(m_pages[u].page));
        report.pages.back().outbound = outLinks[u].size();
        report.pages.back().linkScore = scores[u];
    }
    for (std::size_t u = 0; u < n; ++u) {
        for (std::size_t v : outLinks[u]) {
            ++report.pages[v].inbound;
        }
    }
    m_keywordIndex.clear();
    m_keywordLastPage.clear();
    m_pageByAddress.clear();
    m_pages.clear();
    report.keywords.reserve(m_keywords.size());
    while (!m_keywords.empty()) {
        report.keywords.push_back(std::move(m_keywords.front()));
        m_keywords.pop_front();
    }
    std::sort(report.keywords.begin(), report.keywords.end(),
              [](const CReportKeyword& a, const CReportKeyword& b) { return a.phrase < b.phrase; });
    return report;
}

}  // namespace lze
