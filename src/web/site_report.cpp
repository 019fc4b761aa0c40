#include "web/site_report.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "web/page_identity.h"
#include "web/xurl.h"

namespace lze {

namespace {

constexpr double kDamping = 0.85;
constexpr double kTolerance = 1e-9;
constexpr int kMaxRounds = 100;

// The first eight bytes of a text as a number that orders as the bytes do (missing bytes as
// 0, so texts with equal prefixes must still be compared whole).
std::uint64_t BigEndianPrefix(std::string_view text) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        prefix = prefix << 8 | (i < text.size() ? static_cast<unsigned char>(text[i]) : 0u);
    }
    return prefix;
}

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

std::vector<std::string_view> MergedKeywords(const CSiteReport& report) {
    std::vector<std::string_view> phrases;
    phrases.reserve(report.keywords.size());
    for (const CReportKeyword& keyword : report.keywords) {
        phrases.emplace_back(keyword.phrase);
    }
    return phrases;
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
    // report is built, as the pages they lead to may be filed later. A page repeats many of
    // its links (menus, headers, footers): each is judged once.
    // Links and pages meet by PageIdentity, as the run tracks them: "/#top", "/" and ":80/"
    // lead to one page.
    const std::string site = CXUrl::SiteHost(filed.address);
    const std::string self = PageIdentity(filed.address);
    std::unordered_set<std::string_view> seen;
    for (const std::string& link : filed.links) {
        if (seen.insert(link).second && CXUrl::SiteHost(link) == site) {
            std::string identity = PageIdentity(link);
            if (identity != self) {
                entry.siteLinks.push_back(std::move(identity));
            }
        }
    }
    m_pages.push_back(std::move(entry));
    m_pageByAddress.emplace(self, index);
    m_pageByAddress.emplace(PageIdentity(filed.askedAddress), index);

    const std::vector<std::uint16_t>& sources = filed.report.keywordSources;
    const std::vector<std::int32_t>& counts = filed.report.keywordCounts;
    const auto page = static_cast<std::uint32_t>(index);
    // A run's index outgrows the cache, and most of a page's keywords are new to it: each
    // lookup would wait for its slot, so the slots of the next few are asked for ahead.
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < std::min(kAhead, filed.keywords.size()); ++k) {
        m_keywordIndex.Prefetch(filed.keywords[k]);
    }
    for (std::size_t k = 0; k < filed.keywords.size(); ++k) {
        if (k + kAhead < filed.keywords.size()) {
            m_keywordIndex.Prefetch(filed.keywords[k + kAhead]);
        }
        const std::uint32_t id = m_keywordIndex.Intern(
            filed.keywords[k], [this](std::string_view fresh) { return KeepPhrase(fresh); });
        if (id == m_keywords.size()) {
            m_keywords.push_back(CKeywordTally{0, 1, page, page, 0});
        } else if (m_keywords[id].lastPage != page) {
            m_keywords[id].lastPage = page;
            ++m_keywords[id].pages;
        }
        CKeywordTally& tally = m_keywords[id];
        if (k < sources.size()) {
            tally.sources |= sources[k];
        }
        if (k < counts.size()) {
            tally.frequency += counts[k];
        }
    }
}

std::string_view CSiteReportBuilder::KeepPhrase(std::string_view phrase) {
    if (m_phraseBlocks.empty() ||
        m_phraseBlocks.back().capacity() - m_phraseBlocks.back().size() < phrase.size()) {
        m_phraseBlocks.emplace_back().reserve(std::max<std::size_t>(phrase.size(), 1 << 16));
    }
    std::string& block = m_phraseBlocks.back();
    const std::size_t at = block.size();
    block.append(phrase);
    return std::string_view(block).substr(at, phrase.size());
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
        // Two links may lead to one page (asked and final address, or two spellings).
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
    m_pageByAddress.clear();
    m_pages.clear();
    // The phrases are sorted by their first eight bytes, kept with their views and ids in
    // the keys so that most comparisons read no phrase and none reads the index (a large
    // run's phrases and views lie far beyond the cache); only equal prefixes compare the
    // phrases.
    struct CSortKey {
        std::uint64_t prefix;
        std::string_view phrase;
        std::uint32_t id;
    };
    const std::vector<std::string_view>& phrases = m_keywordIndex.Words();
    std::vector<CSortKey> order(phrases.size());
    for (std::uint32_t id = 0; id < order.size(); ++id) {
        order[id] = CSortKey{BigEndianPrefix(phrases[id]), phrases[id], id};
    }
    std::sort(order.begin(), order.end(), [](const CSortKey& a, const CSortKey& b) {
        return a.prefix != b.prefix ? a.prefix < b.prefix : a.phrase < b.phrase;
    });
    // The tallies and phrases are read in sorted order, all over their arrays: the next
    // few are asked for ahead.
    constexpr std::size_t kAhead = 8;
    report.keywords.resize(order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + kAhead < order.size()) {
            __builtin_prefetch(&m_keywords[order[k + kAhead].id]);
            __builtin_prefetch(order[k + kAhead].phrase.data());
        }
        const CKeywordTally& tally = m_keywords[order[k].id];
        CReportKeyword& keyword = report.keywords[k];
        keyword.phrase.assign(order[k].phrase);
        keyword.pages = tally.pages;
        keyword.firstPage = tally.firstPage;
        keyword.sources = tally.sources;
        keyword.frequency = tally.frequency;
    }
    m_keywordIndex = CWordTable();
    m_keywords = {};
    m_phraseBlocks = {};
    return report;
}

}  // namespace lze
