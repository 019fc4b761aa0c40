// Keywords written end to end as lines: what the lines hold and how many keywords they are.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/keyword_lines.h"

namespace lze {
namespace {

struct LinesRow {
    const char* name;
    std::vector<std::string> keywords;
    std::string text;
};

std::vector<LinesRow> LinesRows() {
    std::vector<LinesRow> rows = {
        {"NoKeywordIsNoText", {}, ""},
        {"EachKeywordEndsItsLine", {"red kites", "nest"}, "red kites\nnest\n"},
        {"AnEmptyKeywordIsAnEmptyLine", {"a", "", "b"}, "a\n\nb\n"},
        {"ALineFeedInAKeywordStaysAndCountsOnce", {"a\nb", "c\r"}, "a\nb\nc\r\n"},
    };
    // Far past the first block, so that growing keeps every byte written before.
    LinesRow many{"ManyKeywordsOutgrowTheFirstBlock", {}, ""};
    for (int i = 0; i < 20000; ++i) {
        many.keywords.push_back("keyword " + std::to_string(i));
        many.text += many.keywords.back() + "\n";
    }
    rows.push_back(std::move(many));
    return rows;
}

TEST(KeywordLines, HoldTheKeywordsInOrderEachEndedByALineFeed) {
    for (const LinesRow& row : LinesRows()) {
        CKeywordLines lines;
        for (const std::string& keyword : row.keywords) {
            lines.Add(keyword);
        }
        EXPECT_EQ(lines.Text(), row.text) << row.name;
        EXPECT_EQ(lines.Count(), row.keywords.size()) << row.name;

        // Cleared, the lines are filled anew from the start.
        lines.Clear();
        EXPECT_EQ(lines.Text(), "") << row.name;
        EXPECT_EQ(lines.Count(), 0u) << row.name;
        for (const std::string& keyword : row.keywords) {
            std::copy(keyword.begin(), keyword.end(), lines.AddUnwritten(keyword.size()));
        }
        EXPECT_EQ(lines.Text(), row.text) << row.name << ", written by the caller";
    }
}

TEST(KeywordLines, WhatIsMovedFromIsEmptyAndUsable) {
    CKeywordLines lines;
    lines.Add("owls");
    CKeywordLines taken = std::move(lines);
    EXPECT_EQ(taken.Text(), "owls\n");
    EXPECT_EQ(lines.Text(), "");  // NOLINT(bugprone-use-after-move): moved-from state is defined
    EXPECT_EQ(lines.Count(), 0u);
    lines.Add("kites");
    EXPECT_EQ(lines.Text(), "kites\n");
    taken = std::move(lines);
    EXPECT_EQ(taken.Text(), "kites\n");
    EXPECT_EQ(taken.Count(), 1u);
}

}  // namespace
}  // namespace lze
