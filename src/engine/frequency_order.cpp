#include "engine/frequency_order.h"

#include <algorithm>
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

std::vector<std::size_t> ExchangeSortByFrequency(std::span<const std::int32_t> counts,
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

}  // namespace lze
