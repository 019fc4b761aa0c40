// One page of a harvest run's link forest: a tree per start address, each node a page, its
// children the same-site links found on it. The forest is the run's queue, duplicate filter,
// depth counter and, once pages are processed, the store of their keywords.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text.h"

namespace lze {

class CXUrl {
  public:
    CXUrl(std::string url, std::int32_t level) : m_strUrl(std::move(url)), m_nLevel(level) {}
    // Deletes the whole subtree, without recursion.
    ~CXUrl();
    CXUrl(const CXUrl&) = delete;
    CXUrl& operator=(const CXUrl&) = delete;

    const std::string& Url() const { return m_strUrl; }
    void SetUrl(std::string url) { m_strUrl = std::move(url); }
    void SetVisited(bool visited) { m_bVisited = visited ? 1 : 0; }
    bool IsVisited() const { return m_bVisited != 0; }
    std::int32_t GetLevel() const { return m_nLevel; }
    void SetKeywords(const StringList& keywords) { m_keywords = keywords; }
    const StringList& Keywords() const { return m_keywords; }
    const std::vector<std::unique_ptr<CXUrl>>& Children() const { return m_children; }

    // Pre-order walks: the node itself, then each child's subtree in child order.
    CXUrl* FindPending(std::string_view url);
    // Adds 1 to counter for every visited node passed before the first pending one.
    CXUrl* NextPending(int& counter);
    bool Contains(std::string_view url) const;
    bool HasPending() const;
    // Calls visit on every node of the subtree.
    void ForEach(const std::function<void(CXUrl&)>& visit);

    // Same-site test: both hosts with every "www." removed must be equal. Returns the new
    // child, or null when the address is refused.
    CXUrl* AddChild(std::string url);

    // Appends the keywords of every visited node, pre-order.
    void CollectKeywords(StringList& out) const;

    // The host an address is compared by: its canonical form (CanonicalHostName) with every
    // "www." removed; empty when it has none.
    static std::string SiteHost(std::string_view url);

  private:
    std::string m_strUrl;
    std::uint8_t m_bVisited = 0;
    std::vector<std::unique_ptr<CXUrl>> m_children;
    StringList m_keywords;
    std::int32_t m_nLevel;
};

}  // namespace lze
