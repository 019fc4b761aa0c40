/*
 * Tests the body keyword harvest. ExtractBodyKeywords splits page text into words, builds 3-, 2-
 * and 1-word phrase groups, and appends each group in frequency order after the tag phrases passed
 * in. It then applies the CHarvestSettings limits: word length, filters, stop words, minimum
 * frequency and the per-page cap. The helpers it relies on are tested on their own: tag phrase
 * sorting, frequency and alphabetical sorts, and duplicate merging. A long-page test checks
 * ExtractBodyKeywordsUnique against phrases counted independently with a std::set.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/body_keywords.h"
#include "engine/keyword_counter.h"

namespace lze {
namespace {

// Only the HTML extraction switch is set; every other setting keeps its default unless a test
// overrides it.
CHarvestSettings BodyOnly() {
    CHarvestSettings s;
    s.bShouldExtractKeywordsFromHTML = true;
    return s;
}

// keywords is taken by value as the tag phrases that body phrases go after, and the filled list is
// returned.
StringList BodyKeywords(const std::string& body, const CHarvestSettings& s,
                        StringList keywords = {}) {
    ExtractBodyKeywords(body, keywords, s);
    return keywords;
}

// Trace: the 3-word phrase "cheap blue widgets" occurs twice and the other two once each, so it
// leads its group. In the 2-word group, "blue widgets" and "cheap blue" both count 2 and come out
// alphabetically. All three single words count 2, so they are alphabetical too.
TEST(ExtractBodyKeywords, GroupsInFrequencyOrder) {
    EXPECT_EQ(
        BodyKeywords("cheap blue widgets cheap blue widgets", BodyOnly()),
        (StringList{"cheap blue widgets", "blue widgets cheap", "widgets cheap blue",
                    "blue widgets", "cheap blue", "widgets cheap", "blue", "cheap", "widgets"}));
}

// A minimum of 2 drops the once-only phrases "blue widgets cheap", "widgets cheap blue" and
// "widgets cheap".
TEST(ExtractBodyKeywords, MinimumFrequencyCutsEachGroup) {
    CHarvestSettings s = BodyOnly();
    s.iMinKeywordFrequency = 2;
    EXPECT_EQ(BodyKeywords("cheap blue widgets cheap blue widgets", s),
              (StringList{"cheap blue widgets", "blue widgets", "cheap blue", "blue", "cheap",
                          "widgets"}));
}

// The 6-byte word is removed before pairing, so "red" and "blue" become neighbours and form the
// only 2-word phrase.
TEST(ExtractBodyKeywords, OverlongWordIsRemovedBeforePhrasesAreBuilt) {
    CHarvestSettings s = BodyOnly();
    s.bShouldExtract1WordKeywords = false;
    s.bShouldExtract3WordKeywords = false;
    s.iMaxWordLength = 5;
    EXPECT_EQ(BodyKeywords("red abcdef blue", s), (StringList{"red blue"}));
}

// Stop words go only when spaces surround them, one left-to-right pass each. In "see the the end"
// the first match uses up the space before the second "the", so that one stays. In "the cat the"
// neither occurrence has a space on both sides; "the" counts 2 and so comes before "cat".
TEST(ExtractBodyKeywords, StopWordsOnePassEachAndNotAtTheEnds) {
    CHarvestSettings s = BodyOnly();
    s.bShouldExtract2WordKeywords = false;
    s.bShouldExtract3WordKeywords = false;
    s.m_stopWords = {"the"};
    EXPECT_EQ(BodyKeywords("see the cat and the dog", s), (StringList{"and", "cat", "dog", "see"}));
    EXPECT_EQ(BodyKeywords("see the the end", s), (StringList{"end", "see", "the"}));
    EXPECT_EQ(BodyKeywords("the cat the", s), (StringList{"the", "cat"}));
}

// A tag phrase equal to a stop word is removed; a tag phrase that only contains one stays.
TEST(ExtractBodyKeywords, StopWordTagPhrasesGoOnlyWhenBodyRuns) {
    CHarvestSettings s = BodyOnly();
    s.m_stopWords = {"home"};
    s.bShouldExtract1WordKeywords = s.bShouldExtract2WordKeywords = s.bShouldExtract3WordKeywords =
        false;
    EXPECT_EQ(BodyKeywords("words here", s, {"home", "welcome home"}),
              (StringList{"welcome home"}));
}

// "xxxtra" contains the filter and is removed as a word, so "big deal" still forms. An empty
// filter occurs in every word, so nothing is left.
TEST(ExtractBodyKeywords, FiltersMatchSubstringsAndEmptyFilterMatchesAll) {
    CHarvestSettings s = BodyOnly();
    s.m_filters = {"xxx"};
    EXPECT_EQ(BodyKeywords("big xxxtra deal", s), (StringList{"big deal", "big", "deal"}));
    s.m_filters = {""};
    EXPECT_EQ(BodyKeywords("big deal", s), StringList{});
}

// The cap keeps the front of the list (tags first), so with 2 only "tag" and "aa bb" remain. Zero
// and negative caps both empty it.
TEST(ExtractBodyKeywords, CapCutsFromTheEndAndZeroEmpties) {
    CHarvestSettings s = BodyOnly();
    s.iMaxNumberOfHarvestedKeywordsPerPage = 2;
    EXPECT_EQ(BodyKeywords("aa bb", s, {"tag"}), (StringList{"tag", "aa bb"}));
    s.iMaxNumberOfHarvestedKeywordsPerPage = 0;
    EXPECT_EQ(BodyKeywords("aa bb", s, {"tag"}), StringList{});
    s.iMaxNumberOfHarvestedKeywordsPerPage = -5;
    EXPECT_EQ(BodyKeywords("aa bb", s, {"tag"}), StringList{});
}

// With no phrase kinds enabled, the tag phrase "a" is still removed as a stop word, and a cap of 1
// keeps just "b".
TEST(ExtractBodyKeywords, AllKindsOffStillRemovesStopWordsAndCaps) {
    CHarvestSettings s = BodyOnly();
    s.bShouldExtract1WordKeywords = s.bShouldExtract2WordKeywords = s.bShouldExtract3WordKeywords =
        false;
    s.m_stopWords = {"a"};
    s.iMaxNumberOfHarvestedKeywordsPerPage = 1;
    EXPECT_EQ(BodyKeywords("lots of words", s, {"a", "b", "c"}), (StringList{"b"}));
}

// Pages longer than the phrase counters' first sizing: every phrase is counted once per
// occurrence and listed once, however the tables were sized and grown on the way.
TEST(ExtractBodyKeywords, LongPagesCountEveryPhrase) {
    // Word i is "w" + (i % distinct) while i < repeatingFor, and "w" + i afterwards, so the later
    // words never repeat.
    struct CRow {
        const char* name;
        std::size_t words;
        std::size_t repeatingFor;  // the first words cycle through `distinct` words...
        std::size_t distinct;      // ...the rest are all different
    };
    const CRow rows[] = {
        {"few phrases repeated", 200000, 200000, 3000},
        {"many phrases, each twice", 200000, 200000, 100000},
        {"every phrase different", 150000, 0, 1},
        {"repeated, then every phrase different", 180000, 70000, 50},
    };
    // With the cap at 1000000 nothing is cut. The largest row, every phrase different, lists
    // 150000 + 149999 + 149998 = 449997 phrases.
    for (const CRow& row : rows) {
        std::vector<std::string> words;
        std::string body;
        for (std::size_t i = 0; i < row.words; ++i) {
            words.push_back("w" + std::to_string(i < row.repeatingFor ? i % row.distinct : i));
            body += words.back() + " ";
        }
        std::set<std::string> phrases;
        for (std::size_t i = 0; i < words.size(); ++i) {
            phrases.insert(words[i]);
            if (i + 1 < words.size()) {
                phrases.insert(words[i] + " " + words[i + 1]);
            }
            if (i + 2 < words.size()) {
                phrases.insert(words[i] + " " + words[i + 1] + " " + words[i + 2]);
            }
        }
        CHarvestSettings s = BodyOnly();
        s.iMaxNumberOfHarvestedKeywordsPerPage = 1000000;
        StringList keywords;
        std::vector<std::int32_t> counts;
        ExtractBodyKeywordsUnique(std::move(body), keywords, s, &counts);
        ASSERT_EQ(counts.size(), keywords.size()) << row.name;
        std::int64_t byWords[4] = {};
        for (std::size_t k = 0; k < keywords.size(); ++k) {
            // The spaces plus one give the phrase's word count, which indexes 1 to 3; slot 0 stays
            // unused. Since n words hold n, n - 1 and n - 2 phrase occurrences, the summed counts
            // must equal these.
            byWords[std::count(keywords[k].begin(), keywords[k].end(), ' ') + 1] += counts[k];
        }
        EXPECT_EQ(byWords[1], static_cast<std::int64_t>(row.words)) << row.name;
        EXPECT_EQ(byWords[2], static_cast<std::int64_t>(row.words - 1)) << row.name;
        EXPECT_EQ(byWords[3], static_cast<std::int64_t>(row.words - 2)) << row.name;
        EXPECT_EQ(std::set<std::string>(keywords.begin(), keywords.end()), phrases) << row.name;
        EXPECT_EQ(keywords.size(), phrases.size()) << row.name;
    }
}

// "toolong" and "two toolong" go while the 11-byte "one two six" stays, so the 5-byte limit is not
// applied to the whole phrase. Three spaces fit no kind, the filter removes "big xxx deal", and a
// hyphen does not split a word.
TEST(AddTagPhrases, KindsByNumberOfSpaces) {
    CHarvestSettings s;
    s.iMaxWordLength = 5;
    s.m_filters = {"xxx"};
    StringList keywords;
    AddTagPhrases(keywords,
                  {"one", "toolong", "two words", "two toolong", "one two six",
                   "four word tag here", "big xxx deal", "e-com"},
                  s);
    EXPECT_EQ(keywords, (StringList{"one", "two words", "one two six", "e-com"}));
    s.bShouldExtract1WordKeywords = s.bShouldExtract2WordKeywords = s.bShouldExtract3WordKeywords =
        false;
    keywords.clear();
    AddTagPhrases(keywords, {"one", "two words"}, s);
    EXPECT_TRUE(keywords.empty());
}

// Trace of the exchange loop, which swaps i with any later j whose count is greater. At i 0, b
// swaps in, giving b a c d. At i 1, d swaps with a, giving b d c a. Ties never swap.
TEST(SortByFrequency, TieOutcomeOfTheExchangeLoop) {
    StringList phrases{"a", "b", "c", "d"};
    std::vector<std::int32_t> counts{1, 2, 1, 2};
    SortByFrequency(phrases, counts);
    EXPECT_EQ(phrases, (StringList{"b", "d", "c", "a"}));
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 2, 1, 1}));
}

// The first "x" keeps its own count and gains 1 for each later copy: 5 + 2 = 7. The copies' own
// counts 7 and 9 are discarded.
TEST(MergeDuplicates, FoldsIntoFirstOccurrenceAddingOneEach) {
    StringList strings{"x", "y", "x", "z", "x", "y"};
    std::vector<std::int32_t> counts{5, 1, 7, 1, 9, 1};
    MergeDuplicates(strings, &counts);
    EXPECT_EQ(strings, (StringList{"x", "y", "z"}));
    EXPECT_EQ(counts, (std::vector<std::int32_t>{7, 2, 1}));

    StringList list{"b", "a", "b", "a", "c"};
    RemoveDuplicates(list);
    EXPECT_EQ(list, (StringList{"b", "a", "c"}));
}

// Compared as unsigned bytes, so 0xE0 sorts after 0x7F, and capitals (0x42) before lower case.
TEST(SortAlphabetically, UnsignedByteOrder) {
    StringList list{"\xE0", "b", "B", "a", "\x7F"};
    SortAlphabetically(list);
    EXPECT_EQ(list, (StringList{"B", "a", "b", "\x7F", "\xE0"}));
}

}  // namespace
}  // namespace lze
