/*
 * Tests for CXUrl, a tree of addresses built with AddChild, where each node has a level, a visited
 * flag and a keyword list. The fixture builds a small tree, and the tests check how its walks
 * treat visited and pending nodes: NextPending goes in pre-order, FindPending and Contains look up
 * exact addresses, HasPending looks down the tree, and CollectKeywords gathers keywords. A
 * parameterised suite covers which addresses AddChild takes as the same site. A last test checks
 * that a long chain can be walked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "web/xurl.h"

namespace lze {
namespace {

// root
//   a          (visited)
//     a1
//   b
//     b1       (visited)
//   c
// Pre-order: root a a1 b b1 c.
class ForestFixture : public ::testing::Test {
  protected:
    // AddChild returns nullptr when it refuses a child, so the assert stops the test before any
    // body uses a null pointer.
    void SetUp() override {
        root = std::make_unique<CXUrl>("http://site.com/", 0);
        a = root->AddChild("http://site.com/a");
        a1 = a->AddChild("http://site.com/a1");
        b = root->AddChild("http://site.com/b");
        b1 = b->AddChild("http://site.com/b1");
        c = root->AddChild("http://site.com/c");
        ASSERT_TRUE(a && a1 && b && b1 && c);
    }
    // Only root is held by the fixture; the children are raw pointers returned by AddChild.
    std::unique_ptr<CXUrl> root;
    CXUrl* a = nullptr;
    CXUrl* a1 = nullptr;
    CXUrl* b = nullptr;
    CXUrl* b1 = nullptr;
    CXUrl* c = nullptr;
};

TEST_F(ForestFixture, LevelsGrowByOneFromParentToChild) {
    EXPECT_EQ(root->GetLevel(), 0);
    EXPECT_EQ(a->GetLevel(), 1);
    EXPECT_EQ(a1->GetLevel(), 2);
}

// The counter counts the visited nodes passed before the one returned: with root and a visited
// that is 2 before a1, and with root, a, a1, b and b1 visited it is 5 before c.
TEST_F(ForestFixture, NextPendingWalksPreOrderAndCountsVisitedPassed) {
    int counter = 0;
    EXPECT_EQ(root->NextPending(counter), root.get());
    EXPECT_EQ(counter, 0);

    root->SetVisited(true);
    a->SetVisited(true);
    counter = 0;
    EXPECT_EQ(root->NextPending(counter), a1) << "a child comes before the parent's sibling";
    EXPECT_EQ(counter, 2);

    a1->SetVisited(true);
    b->SetVisited(true);
    b1->SetVisited(true);
    counter = 0;
    EXPECT_EQ(root->NextPending(counter), c);
    EXPECT_EQ(counter, 5);

    // The counter is not reset here; only the nullptr result is checked.
    c->SetVisited(true);
    EXPECT_EQ(root->NextPending(counter), nullptr);
    EXPECT_FALSE(root->HasPending());
}

TEST_F(ForestFixture, FindPendingMatchesExactPendingAddressOnly) {
    b1->SetVisited(true);
    struct Row {
        const char* name;
        const char* url;
        std::function<CXUrl*()> expected;
    };
    // Each expected node sits in a lambda so the table can hold fixture pointers and nullptr
    // alike; b1 is visited, so its exact address still finds nothing.
    const Row rows[] = {
        {"root itself", "http://site.com/", [&] { return root.get(); }},
        {"deep pending node", "http://site.com/a1", [&] { return a1; }},
        {"visited node is not pending", "http://site.com/b1", [] { return nullptr; }},
        {"case matters", "http://site.com/A1", [] { return nullptr; }},
        {"absent", "http://site.com/zz", [] { return nullptr; }},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(root->FindPending(row.url), row.expected()) << row.name;
    }
}

// Contains looks only at the node and its descendants, so a does not see its sibling b, and the
// path's case must match.
TEST_F(ForestFixture, ContainsSeesVisitedAndPendingNodes) {
    b1->SetVisited(true);
    EXPECT_TRUE(root->Contains("http://site.com/b1"));
    EXPECT_TRUE(root->Contains("http://site.com/c"));
    EXPECT_FALSE(root->Contains("http://site.com/C"));
    EXPECT_FALSE(a->Contains("http://site.com/b"));
}

TEST_F(ForestFixture, HasPendingLooksAtDescendants) {
    root->SetVisited(true);
    a->SetVisited(true);
    EXPECT_TRUE(a->HasPending()) << "a1 is pending";
    a1->SetVisited(true);
    EXPECT_FALSE(a->HasPending());
    EXPECT_TRUE(root->HasPending());
}

// The walk skips unvisited nodes but still goes down into them, so b1 is reached under the pending
// b while a1's keywords are left out; new keywords are appended after what out already holds.
TEST_F(ForestFixture, CollectKeywordsTakesVisitedNodesInPreOrder) {
    root->SetKeywords({"r"});
    a->SetKeywords({"a", "x"});
    a1->SetKeywords({"pending keywords are not collected"});
    b1->SetKeywords({"b1"});
    c->SetKeywords({"c"});
    root->SetVisited(true);
    a->SetVisited(true);
    b1->SetVisited(true);
    c->SetVisited(true);
    StringList out{"kept"};
    root->CollectKeywords(out);
    EXPECT_EQ(out, (StringList{"kept", "r", "a", "x", "b1", "c"}));
}

TEST(XUrlKeywords, SetKeywordsReplacesTheList) {
    CXUrl node("http://site.com/", 0);
    node.SetKeywords({"one", "two"});
    node.SetKeywords({"three"});
    EXPECT_EQ(node.Keywords(), (StringList{"three"}));
}

struct SameSiteRow {
    const char* name;
    const char* parent;
    const char* child;
    bool accepted;
};

class SameSiteTest : public ::testing::TestWithParam<SameSiteRow> {};

// A child's level is its parent's plus one, so 3 becomes 4.
TEST_P(SameSiteTest, AddChildAcceptsOnlyTheSameHostWithoutWww) {
    CXUrl parent(GetParam().parent, 3);
    CXUrl* child = parent.AddChild(GetParam().child);
    EXPECT_EQ(child != nullptr, GetParam().accepted);
    EXPECT_EQ(parent.Children().size(), GetParam().accepted ? 1u : 0u);
    if (child != nullptr) {
        EXPECT_EQ(child->GetLevel(), 4);
        EXPECT_EQ(child->Url(), GetParam().child);
        EXPECT_FALSE(child->IsVisited());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SameSiteTest,
    ::testing::Values(
        SameSiteRow{"SameHost", "http://site.com/a.html", "http://site.com/b/c.html", true},
        SameSiteRow{"WwwOnParentOnly", "http://www.site.com/", "http://site.com/x", true},
        SameSiteRow{"WwwOnChildOnly", "http://site.com/", "http://www.site.com/x", true},
        SameSiteRow{"EveryWwwRemoved", "http://www.www.site.com/", "http://site.com/", true},
        SameSiteRow{"OtherHost", "http://site.com/", "http://other.com/", false},
        SameSiteRow{"SubdomainIsAnotherSite", "http://site.com/", "http://news.site.com/", false},
        SameSiteRow{"HostCaseIgnored", "http://site.com/", "http://SITE.com/", true},
        // "пример.рф" in Windows-1251, and its IDNA form.
        SameSiteRow{"IdnaFormIsTheSameHost", "http://\xEF\xF0\xE8\xEC\xE5\xF0.\xF0\xF4/",
                    "http://www.xn--e1afmkfd.xn--p1ai/x", true},
        SameSiteRow{"PortIsNotPartOfTheHost", "http://site.com:8080/", "http://site.com/", true},
        SameSiteRow{"ParentWithoutSchemeDoesNotParse", "site.com/", "http://site.com/", false},
        SameSiteRow{"ChildWithoutHost", "http://site.com/", "/relative", false},
        SameSiteRow{"DuplicatesAreTheCallersTest", "http://site.com/", "http://site.com/", true}),
    [](const auto& row) { return std::string(row.param.name); });

// Each node in the chain but the last is visited, so NextPending passes 99999 nodes; a walk that
// recursed once per level would need 100000 nested calls.
TEST(XUrlDepth, DeepChainsWalkWithoutRecursion) {
    CXUrl root("http://site.com/0", 0);
    CXUrl* node = &root;
    for (int i = 1; i < 100000; ++i) {
        node->SetVisited(true);
        node = node->AddChild("http://site.com/" + std::to_string(i));
        ASSERT_NE(node, nullptr);
    }
    int counter = 0;
    EXPECT_EQ(root.NextPending(counter), node);
    EXPECT_EQ(counter, 99999);
    EXPECT_TRUE(root.Contains("http://site.com/99999"));
}

}  // namespace
}  // namespace lze
