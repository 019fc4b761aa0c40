/*
 * Carries out the queries and changes of a page's link tree. Each query (FindPending, NextPending,
 * Contains, HasPending, ForEach, CollectKeywords) is one visitor over the same stack-based
 * pre-order walk. The destructor also empties the tree through a flat list, so neither walking nor
 * deleting a long chain of links recurses. AddChild keeps every tree on one site by refusing
 * addresses whose host, or this node's host, is empty or has a different SiteHost.
 */
#include "web/xurl.h"

#include "engine/host_name.h"
#include "engine/link_join.h"

namespace lze {

namespace {

// Iterative pre-order walk, so that a deep chain of links cannot exhaust the stack. The
// visitor returns true to stop; the node it stopped at is returned.
template <typename Node, typename Visit>
Node* WalkPreOrder(Node* root, Visit visit) {
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (visit(*node)) {
            return node;
        }
        const auto& children = node->Children();
        // Children are pushed last to first so that the first child is popped next, which keeps
        // child order within the pre-order.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            stack.push_back(it->get());
        }
    }
    return nullptr;
}

}  // namespace

CXUrl::~CXUrl() {
    // Each popped node hands its children to doomed and is left with an empty vector, so when it
    // is destroyed its own destructor finds nothing and no destructor call nests inside another.
    std::vector<std::unique_ptr<CXUrl>> doomed = std::move(m_children);
    while (!doomed.empty()) {
        std::unique_ptr<CXUrl> node = std::move(doomed.back());
        doomed.pop_back();
        for (auto& child : node->m_children) {
            doomed.push_back(std::move(child));
        }
        node->m_children.clear();
    }
}

CXUrl* CXUrl::FindPending(std::string_view url) {
    return WalkPreOrder(
        this, [url](const CXUrl& node) { return !node.IsVisited() && node.m_strUrl == url; });
}

CXUrl* CXUrl::NextPending(int& counter) {
    // counter is only ever added to, never reset, so a caller that does not start it at zero gets
    // its own value plus the visited nodes passed.
    return WalkPreOrder(this, [&counter](const CXUrl& node) {
        if (node.IsVisited()) {
            ++counter;
            return false;
        }
        return true;
    });
}

bool CXUrl::Contains(std::string_view url) const {
    return WalkPreOrder(this, [url](const CXUrl& node) { return node.m_strUrl == url; }) != nullptr;
}

bool CXUrl::HasPending() const {
    return WalkPreOrder(this, [](const CXUrl& node) { return !node.IsVisited(); }) != nullptr;
}

void CXUrl::ForEach(const std::function<void(CXUrl&)>& visit) {
    WalkPreOrder(this, [&visit](CXUrl& node) {
        visit(node);
        return false;
    });
}

std::string CXUrl::SiteHost(std::string_view url) {
    std::string host = CanonicalHostName(GetHostName(url));
    RemoveAll(host, "www.");
    return host;
}

CXUrl* CXUrl::AddChild(std::string url) {
    // An address without a host does not parse as a page address and never becomes a child.
    if (GetHostName(m_strUrl).empty() || GetHostName(url).empty()) {
        return nullptr;
    }
    if (SiteHost(m_strUrl) != SiteHost(url)) {
        return nullptr;
    }
    // The child sits one level deeper than this node, and the returned pointer stays valid as the
    // vector grows because the child lives in its own allocation.
    m_children.push_back(std::make_unique<CXUrl>(std::move(url), m_nLevel + 1));
    return m_children.back().get();
}

void CXUrl::CollectKeywords(StringList& out) const {
    WalkPreOrder(this, [&out](const CXUrl& node) {
        if (node.IsVisited()) {
            out.insert(out.end(), node.m_keywords.begin(), node.m_keywords.end());
        }
        return false;
    });
}

}  // namespace lze
