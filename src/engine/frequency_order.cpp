#include "engine/frequency_order.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace lze {

namespace {

// Pass i of the exchange sort swaps position i with every later j whose count beats the one
// position i holds at that moment. Those j are the strict running maxima j1 < j2 < ... < jk
// of the counts after i (starting from count i), and the pass rotates the entries along
// them: i takes jk's entry, j1 takes i's, j(m+1) takes jm's. A max tree over positions finds
// each next maximum in O(log n), so a pass costs O((k + 1) log n) instead of O(n).
class CMaxTree {
  public:
    explicit CMaxTree(std::span<const std::int32_t> values) : m_count(values.size()) {
        m_leaves = 1;
        while (m_leaves < m_count) {
            m_leaves *= 2;
        }
        m_tree.assign(2 * m_leaves, kNone);
        std::copy(values.begin(), values.end(), m_tree.begin() + m_leaves);
        for (std::size_t node = m_leaves - 1; node > 0; --node) {
            m_tree[node] = std::max(m_tree[2 * node], m_tree[2 * node + 1]);
        }
    }

    std::int32_t Value(std::size_t pos) const { return m_tree[m_leaves + pos]; }

    void Set(std::size_t pos, std::int32_t value) {
        std::size_t node = m_leaves + pos;
        m_tree[node] = value;
        for (node /= 2; node > 0; node /= 2) {
            m_tree[node] = std::max(m_tree[2 * node], m_tree[2 * node + 1]);
        }
    }

    // The first position at or after pos whose value is greater than value; the size if none.
    std::size_t NextGreater(std::size_t pos, std::int32_t value) const {
        if (pos >= m_count) {
            return m_count;
        }
        std::size_t node = m_leaves + pos;
        if (m_tree[node] > value) {
            return pos;
        }
        for (;;) {
            // Up while node is a right child, then over to the right neighbour.
            while (node & 1) {
                node >>= 1;
                if (node <= 1) {
                    return m_count;
                }
            }
            ++node;
            if (m_tree[node] > value) {
                break;
            }
        }
        while (node < m_leaves) {
            node *= 2;
            if (m_tree[node] <= value) {
                ++node;
            }
        }
        return std::min(node - m_leaves, m_count);
    }

  private:
    static constexpr std::int32_t kNone = std::numeric_limits<std::int32_t>::min();
    std::size_t m_count;
    std::size_t m_leaves;
    std::vector<std::int32_t> m_tree;
};

}  // namespace

std::vector<std::size_t> ExchangeSortByFrequencyOnTree(std::span<const std::int32_t> counts,
                                                       std::size_t limit) {
    const std::size_t n = counts.size();
    limit = std::min(limit, n);
    std::vector<std::size_t> entry(n);
    for (std::size_t i = 0; i < n; ++i) {
        entry[i] = i;
    }
    CMaxTree tree(counts);
    std::vector<std::size_t> chain;
    for (std::size_t i = 0; i < limit; ++i) {
        chain.clear();
        std::int32_t best = tree.Value(i);
        for (std::size_t j = tree.NextGreater(i + 1, best); j < n;
             j = tree.NextGreater(j + 1, best)) {
            chain.push_back(j);
            best = tree.Value(j);
        }
        if (chain.empty()) {
            continue;
        }
        std::size_t carriedEntry = entry[i];
        std::int32_t carriedCount = tree.Value(i);
        for (std::size_t j : chain) {
            std::swap(carriedEntry, entry[j]);
            const std::int32_t displaced = tree.Value(j);
            tree.Set(j, carriedCount);
            carriedCount = displaced;
        }
        entry[i] = carriedEntry;
        tree.Set(i, carriedCount);
    }
    entry.resize(limit);
    return entry;
}

namespace {

constexpr std::uint32_t kNoEntry = 0xFFFFFFFFu;

// Per bucket b, how many counts fall into bucket b - 1 (start[0] is 0), as a counting sort
// begins. Counts are tallied in four interleaved sets: most counts are equal, and one tally
// per bucket made each step wait for the one before to be stored. Where there are many
// buckets for the counts, few counts share one, and one set serves; the four sets then take
// about as much room as the counts at most.
template <typename Bucket>
std::vector<std::uint32_t> TallyBuckets(std::span<const std::int32_t> counts, std::size_t buckets,
                                        Bucket&& bucket) {
    constexpr std::size_t kSets = 4;
    std::vector<std::uint32_t> start(buckets + 1, 0);
    if (buckets > counts.size() / kSets + 64) {
        for (std::int32_t c : counts) {
            ++start[bucket(c) + 1];
        }
        return start;
    }
    std::vector<std::uint32_t> sets(kSets * buckets, 0);
    std::size_t i = 0;
    for (; i + kSets <= counts.size(); i += kSets) {
        for (std::size_t k = 0; k < kSets; ++k) {
            ++sets[k * buckets + bucket(counts[i + k])];
        }
    }
    for (; i < counts.size(); ++i) {
        ++sets[bucket(counts[i])];
    }
    for (std::size_t b = 0; b < buckets; ++b) {
        for (std::size_t k = 0; k < kSets; ++k) {
            start[b + 1] += sets[k * buckets + b];
        }
    }
    return start;
}

// The positions of the counts grouped by value: classes in falling value, positions rising
// within a class. classStart has one more element than there are classes.
void GroupByValue(std::span<const std::int32_t> counts, std::vector<std::uint32_t>& positions,
                  std::vector<std::uint32_t>& classStart) {
    const std::size_t n = counts.size();
    const auto [low, high] = std::minmax_element(counts.begin(), counts.end());
    const std::int64_t range = std::int64_t{*high} - *low + 1;
    positions.resize(n);
    classStart.clear();
    if (range <= static_cast<std::int64_t>(2 * n + 1024)) {
        // A counting sort; bucket b holds the value high - b.
        const std::int32_t highest = *high;
        std::vector<std::uint32_t> start = TallyBuckets(
            counts, static_cast<std::size_t>(range),
            [highest](std::int32_t c) { return static_cast<std::size_t>(highest - c); });
        for (std::size_t b = 1; b < start.size(); ++b) {
            if (start[b] != 0) {
                classStart.push_back(start[b - 1]);
            }
            start[b] += start[b - 1];
        }
        classStart.push_back(static_cast<std::uint32_t>(n));
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (std::uint32_t i = 0; i < n; ++i) {
            positions[next[static_cast<std::size_t>(highest - counts[i])]++] = i;
        }
        return;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        positions[i] = i;
    }
    std::sort(positions.begin(), positions.end(), [&](std::uint32_t a, std::uint32_t b) {
        return counts[a] != counts[b] ? counts[a] > counts[b] : a < b;
    });
    for (std::size_t k = 0; k < n; ++k) {
        if (k == 0 || counts[positions[k]] != counts[positions[k - 1]]) {
            classStart.push_back(static_cast<std::uint32_t>(k));
        }
    }
    classStart.push_back(static_cast<std::uint32_t>(n));
}

}  // namespace

// The exchange loop seen one value class at a time. Let A(v) be the positions that hold a
// count of at least v. Every pass removes the smallest position from A(v): a pass starting at
// a count of v or more drops its own position i, and one starting below v rotates the first
// position of A(v) out of it (it takes the count of the chain member before it) while the
// later chain members keep counts of v or more. So after t passes A(v) is its first set less
// its t smallest elements; call P the sorted first A(v) and Q the sorted first A(v') for the
// next greater value v'. In pass t, when P[t] < Q[t], position P[t] holds a count-v entry and
// the chain carries it to position Q[t]; when P[t] == Q[t] no count-v entry moves. After |Q|
// passes every greater count is placed and the count-v entries come out in position order.
// So a class of v costs |P| steps, and for phrase counts (positive, each count c standing for
// c occurrences) the classes cost at most the number of occurrences counted.
std::vector<std::size_t> ExchangeSortByFrequency(std::span<const std::int32_t> counts,
                                                 std::size_t limit) {
    const std::size_t n = counts.size();
    limit = std::min(limit, n);
    if (limit == 0) {
        return {};
    }
    std::vector<std::uint32_t> positions;
    std::vector<std::uint32_t> classStart;
    GroupByValue(counts, positions, classStart);
    const std::size_t classes = classStart.size() - 1;

    // Counts without that bound (many distinct values, few entries each) go to the tree.
    std::size_t cost = 0;
    for (std::size_t c = 0; c < classes && classStart[c] < limit; ++c) {
        if (classStart[c + 1] - classStart[c] > 1) {
            cost += classStart[c + 1];
        }
    }
    if (cost > 32 * n + 65536) {
        return ExchangeSortByFrequencyOnTree(counts, limit);
    }

    std::vector<std::size_t> sorted;
    sorted.reserve(limit);
    std::vector<std::uint32_t> upper;    // Q: positions of the greater counts, rising
    std::vector<std::uint32_t> pending;  // positions of single-entry classes not yet in upper
    std::vector<std::uint32_t> merged;   // P
    std::vector<std::uint32_t> entry;    // the count-v entry at P[j], or none
    std::vector<std::uint32_t> place;    // index in P of Q[t]
    for (std::size_t c = 0; c < classes && sorted.size() < limit; ++c) {
        const std::span<const std::uint32_t> own(positions.data() + classStart[c],
                                                 classStart[c + 1] - classStart[c]);
        if (own.size() == 1) {
            // A lone entry has no order to find; its position joins Q when a class needs it.
            sorted.push_back(own[0]);
            pending.push_back(own[0]);
            continue;
        }
        if (!pending.empty()) {
            std::sort(pending.begin(), pending.end());
            merged.resize(upper.size() + pending.size());
            std::merge(upper.begin(), upper.end(), pending.begin(), pending.end(), merged.begin());
            upper.swap(merged);
            pending.clear();
        }
        // The class gives its entries in the order of P from |Q| on, so the last class needed
        // (most often the phrases counted once, the largest) is merged only as far as the
        // entries it gives. Q's members placed beyond that carry no entry into them.
        const std::size_t given = std::min(own.size(), limit - sorted.size());
        if (c + 1 == classes) {
            // The smallest count: P is every position, so P[j] is j and no merge is needed.
            // Q[t] stands at place Q[t] of P.
            const std::size_t length = upper.size() + given;
            entry.resize(length);
            for (std::size_t j = 0; j < length; ++j) {
                entry[j] = static_cast<std::uint32_t>(j);
            }
            std::size_t q = 0;
            for (; q < upper.size() && upper[q] < length; ++q) {
                entry[upper[q]] = kNoEntry;
            }
            for (std::size_t t = 0; t < q; ++t) {
                if (upper[t] != t) {
                    entry[upper[t]] = entry[t];
                }
            }
            sorted.insert(sorted.end(), entry.begin() + static_cast<std::ptrdiff_t>(upper.size()),
                          entry.end());
            break;
        }
        merged.resize(upper.size() + given);
        entry.resize(merged.size());
        place.resize(upper.size());
        std::size_t q = 0;
        std::size_t o = 0;
        for (std::size_t j = 0; j < merged.size(); ++j) {
            if (o == own.size() || (q < upper.size() && upper[q] < own[o])) {
                merged[j] = upper[q];
                entry[j] = kNoEntry;
                place[q++] = static_cast<std::uint32_t>(j);
            } else {
                merged[j] = own[o++];
                entry[j] = merged[j];
            }
        }
        for (std::size_t t = 0; t < q; ++t) {
            if (merged[t] != upper[t]) {
                entry[place[t]] = entry[t];
            }
        }
        for (std::size_t j = upper.size(); j < merged.size(); ++j) {
            sorted.push_back(entry[j]);
        }
        upper.swap(merged);
    }
    return sorted;
}

}  // namespace lze
