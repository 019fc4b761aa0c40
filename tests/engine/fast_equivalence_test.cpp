// The fast counting and cleaning routines against the loops written out literally, on many
// random inputs full of ties, duplicates, empty and one-element cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "engine/body_keywords.h"
#include "engine/charset.h"
#include "engine/find_marker.h"
#include "engine/frequency_order.h"
#include "engine/html_text.h"
#include "engine/keyword_counter.h"
#include "engine/page_parser.h"
#include "engine/splitting.h"
#include "engine/stop_words.h"
#include "literal_loops.h"

namespace lze {
namespace {

constexpr int kRounds = 300;

std::string RandomWord(std::mt19937& rng, const std::vector<std::string>& vocabulary) {
    return vocabulary[std::uniform_int_distribution<std::size_t>(0, vocabulary.size() - 1)(rng)];
}

// Words that are prefixes and suffixes of each other, with bytes above 0x7F and below 0x20.
// "ab" sorts before "ab\x01", but a phrase it starts sorts after one "ab\x01" starts, as the
// space that follows it is above 0x01.
const std::vector<std::string> kVocabulary = {
    "a",        "ab",   "abc",   "b",     "ba",     "the", "then", "he", "x",   "xx",
    "\xE0\xE1", "\xE0", "a\x01", "a\x1F", "ab\x01", "zz",  "of",   "to", "\xFF"};

int RandomInt(std::mt19937& rng, int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(rng);
}

// ---- SortByFrequency: ties are the point, so counts come from small ranges.
struct CCountShape {
    const char* name;
    int maxSize;
    int maxCount;
};

class SortByFrequencyEquivalence : public testing::TestWithParam<CCountShape> {};

TEST_P(SortByFrequencyEquivalence, MatchesTheExchangeLoop) {
    const CCountShape shape = GetParam();
    std::mt19937 rng(1234);
    for (int round = 0; round < kRounds; ++round) {
        const int n = RandomInt(rng, 0, shape.maxSize);
        StringList phrases;
        std::vector<std::int32_t> counts;
        for (int i = 0; i < n; ++i) {
            // Duplicate phrases too: entries are told apart by position only.
            phrases.push_back("p" + std::to_string(RandomInt(rng, 0, n)));
            counts.push_back(RandomInt(rng, -1, shape.maxCount));
        }
        StringList expectedPhrases = phrases;
        std::vector<std::int32_t> expectedCounts = counts;
        literal::SortByFrequency(expectedPhrases, expectedCounts);

        StringList fastPhrases = phrases;
        std::vector<std::int32_t> fastCounts = counts;
        SortByFrequency(fastPhrases, fastCounts);
        ASSERT_EQ(fastPhrases, expectedPhrases) << "round " << round;
        ASSERT_EQ(fastCounts, expectedCounts) << "round " << round;

        // A prefix of the passes gives the same first entries, by value classes and on the
        // max tree alike.
        const auto limit = static_cast<std::size_t>(RandomInt(rng, 0, n));
        for (const auto& prefix : {ExchangeSortByFrequency(counts, limit),
                                   ExchangeSortByFrequencyOnTree(counts, limit)}) {
            ASSERT_EQ(prefix.size(), limit);
            for (std::size_t k = 0; k < limit; ++k) {
                ASSERT_EQ(counts[prefix[k]], expectedCounts[k]) << "round " << round;
                ASSERT_EQ(phrases[prefix[k]], expectedPhrases[k]) << "round " << round;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SortByFrequencyEquivalence,
                         testing::Values(CCountShape{"tiny_lists", 3, 2},
                                         CCountShape{"all_ties", 40, 1},
                                         CCountShape{"few_values", 60, 3},
                                         CCountShape{"many_values", 60, 1000},
                                         CCountShape{"long_lists", 400, 6}),
                         [](const auto& row) { return row.param.name; });

TEST(SortByFrequencyEquivalence, ListsOfUnequalLengthSortOnlyTheCommonPart) {
    StringList phrases = {"a", "b", "c", "d"};
    std::vector<std::int32_t> counts = {1, 3};
    StringList expectedPhrases = phrases;
    std::vector<std::int32_t> expectedCounts = counts;
    literal::SortByFrequency(expectedPhrases, expectedCounts);
    SortByFrequency(phrases, counts);
    EXPECT_EQ(phrases, expectedPhrases);
    EXPECT_EQ(counts, expectedCounts);
}

TEST(SortByFrequencyEquivalence, WideValueRangesAndCostlyClassesTakeTheirOwnPaths) {
    // Values far apart (no counting sort), and many two-entry classes in rising order, whose
    // class walk costs more than the tree.
    std::mt19937 rng(77);
    std::vector<std::vector<std::int32_t>> cases;
    std::vector<std::int32_t> wide;
    for (int i = 0; i < 500; ++i) {
        wide.push_back(static_cast<std::int32_t>(std::int64_t{RandomInt(rng, 0, 3)} * 1000000000 -
                                                 1500000000 + RandomInt(rng, 0, 2)));
    }
    cases.push_back(wide);
    std::vector<std::int32_t> pairs;
    for (int i = 0; i < 1500; ++i) {
        pairs.push_back(i / 2);
    }
    std::shuffle(pairs.begin() + 1000, pairs.end(), rng);
    cases.push_back(pairs);
    for (const std::vector<std::int32_t>& counts : cases) {
        StringList phrases;
        for (std::size_t i = 0; i < counts.size(); ++i) {
            phrases.push_back("p" + std::to_string(i));
        }
        StringList expected = phrases;
        std::vector<std::int32_t> expectedCounts = counts;
        literal::SortByFrequency(expected, expectedCounts);
        const std::vector<std::size_t> order = ExchangeSortByFrequency(counts, counts.size());
        ASSERT_EQ(order.size(), counts.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            ASSERT_EQ(phrases[order[k]], expected[k]) << "position " << k;
        }
    }
}

TEST(SortByFrequencyEquivalence, AscendingCountsRotateEveryPass) {
    // Every later entry is a new maximum: the longest chains the loop can make.
    StringList phrases;
    std::vector<std::int32_t> counts;
    for (int i = 0; i < 300; ++i) {
        phrases.push_back("p" + std::to_string(i));
        counts.push_back(i / 3);
    }
    StringList expectedPhrases = phrases;
    std::vector<std::int32_t> expectedCounts = counts;
    literal::SortByFrequency(expectedPhrases, expectedCounts);
    SortByFrequency(phrases, counts);
    EXPECT_EQ(phrases, expectedPhrases);
}

// ---- Sorting and merging string lists.
StringList RandomList(std::mt19937& rng, int maxSize) {
    StringList list;
    const int n = RandomInt(rng, 0, maxSize);
    for (int i = 0; i < n; ++i) {
        list.push_back(RandomWord(rng, kVocabulary) + (RandomInt(rng, 0, 3) == 0 ? " " : "") +
                       (RandomInt(rng, 0, 2) == 0 ? RandomWord(rng, kVocabulary) : ""));
    }
    return list;
}

TEST(ListEquivalence, SortAlphabeticallyMatchesTheExchangeLoop) {
    std::mt19937 rng(99);
    for (int round = 0; round < kRounds; ++round) {
        StringList list = RandomList(rng, 40);
        StringList expected = list;
        literal::SortAlphabetically(expected);
        SortAlphabetically(list);
        ASSERT_EQ(list, expected) << "round " << round;
    }
}

TEST(ListEquivalence, MergeAndRemoveDuplicatesMatchThePairwiseLoops) {
    std::mt19937 rng(7);
    for (int round = 0; round < kRounds; ++round) {
        const StringList list = RandomList(rng, 40);
        std::vector<std::int32_t> counts;
        for (std::size_t i = 0; i < list.size(); ++i) {
            counts.push_back(RandomInt(rng, 1, 5));  // a merge adds one, whatever the count
        }
        StringList expected = list;
        std::vector<std::int32_t> expectedCounts = counts;
        literal::MergeDuplicates(expected, &expectedCounts);
        StringList fast = list;
        std::vector<std::int32_t> fastCounts = counts;
        MergeDuplicates(fast, &fastCounts);
        ASSERT_EQ(fast, expected) << "round " << round;
        ASSERT_EQ(fastCounts, expectedCounts) << "round " << round;

        StringList expectedUnique = list;
        literal::RemoveDuplicates(expectedUnique);
        StringList fastUnique = list;
        RemoveDuplicates(fastUnique);
        ASSERT_EQ(fastUnique, expectedUnique) << "round " << round;
    }
}

// ---- Stop words: one pass per stop word, in list order.
std::string RandomSpacedText(std::mt19937& rng, int maxWords) {
    std::string text(static_cast<std::size_t>(RandomInt(rng, 0, 2)), ' ');
    const int n = RandomInt(rng, 0, maxWords);
    for (int i = 0; i < n; ++i) {
        text += RandomWord(rng, kVocabulary);
        if (i + 1 < n || RandomInt(rng, 0, 1) == 0) {
            text.append(static_cast<std::size_t>(RandomInt(rng, 1, 3) == 3 ? 2 : 1), ' ');
        }
    }
    return text;
}

struct CStopListShape {
    const char* name;
    StringList fixed;  // always in the list, before the random ones
    bool withRandom;
    int maxWords = 1;  // random entries of up to this many words, at times two spaces apart
};

std::string RandomEntry(std::mt19937& rng, int maxWords) {
    std::string entry = RandomWord(rng, kVocabulary);
    for (int k = RandomInt(rng, 1, maxWords); k > 1; --k) {
        entry += RandomInt(rng, 0, 5) == 0 ? "  " : " ";
        entry += RandomWord(rng, kVocabulary);
    }
    return entry;
}

class RemoveStopWordsEquivalence : public testing::TestWithParam<CStopListShape> {};

TEST_P(RemoveStopWordsEquivalence, MatchesOnePassPerStopWord) {
    const CStopListShape shape = GetParam();
    std::mt19937 rng(4242);
    for (int round = 0; round < kRounds * 3; ++round) {
        StringList stopWords = shape.fixed;
        if (shape.withRandom) {
            const int n = RandomInt(rng, 0, 6);
            for (int i = 0; i < n; ++i) {
                stopWords.push_back(RandomEntry(rng, shape.maxWords));  // duplicates included
            }
            std::shuffle(stopWords.begin(), stopWords.end(), rng);
        }
        const std::string text = RandomSpacedText(rng, 14);
        std::string expected = text;
        literal::RemoveStopWords(expected, stopWords);
        std::string fast = text;
        RemoveStopWords(fast, stopWords);
        ASSERT_EQ(fast, expected) << "round " << round << " text '" << text << "'";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lists, RemoveStopWordsEquivalence,
    testing::Values(CStopListShape{"random_words", {}, true},
                    CStopListShape{"repeated_word", {"a", "a", "a"}, true},
                    CStopListShape{"prefixes_and_suffixes", {"a", "ab", "b", "ba", "abc"}, true},
                    CStopListShape{"empty_stop_word", {""}, true},
                    CStopListShape{"several_words", {"a b", "the then", "x  x"}, true},
                    CStopListShape{"long_stop_word", {std::string(70, 'a')}, true},
                    CStopListShape{"multi_word_entries", {}, true, 3},
                    CStopListShape{
                        "multi_word_with_repeats", {"a a", "a", "a a a", "b a"}, true, 2},
                    CStopListShape{"multi_word_and_outer_spaces", {" a b", "a b ", ""}, true, 3}),
    [](const auto& row) { return row.param.name; });

TEST(RemoveStopWordsEquivalence, LongWordsAndManyPasses) {
    std::mt19937 rng(5);
    const std::string longWord(80, 'q');
    for (int round = 0; round < 50; ++round) {
        std::string text = " " + longWord + " " + RandomSpacedText(rng, 200) + " " + longWord;
        StringList stopWords = {longWord, "the", "a", "the", "xx", "", "a"};
        std::string expected = text;
        literal::RemoveStopWords(expected, stopWords);
        RemoveStopWords(text, stopWords);
        ASSERT_EQ(text, expected) << "round " << round;
    }
}

TEST(RemoveStopWordsEquivalence, MultiWordMatchesAroundEarlierRemovals) {
    struct CCase {
        const char* name;
        std::string text;
        StringList stopWords;
    };
    const CCase cases[] = {
        {"match spans a removed word and two spaces", " x z  y ", {"z", "x  y"}},
        {"match spans removed words on both sides", " x p  q y ", {"p", "q", "x   y"}},
        {"later candidate reaches back over a match", " a a a b b ", {"a b"}},
        {"chained matches share no space", " a b a b  a b ", {"a b"}},
        {"no space before or after", "a b c a b", {"a b", "c a b"}},
        {"one word entry then the pair it leaves", " a c b c ", {"c", "a b", "b"}},
        {"three words across two removals", " a x b y c ", {"x", "y", "a b c"}},
    };
    for (const CCase& c : cases) {
        std::string expected = c.text;
        literal::RemoveStopWords(expected, c.stopWords);
        std::string fast = c.text;
        RemoveStopWords(fast, c.stopWords);
        EXPECT_EQ(fast, expected) << c.name;
    }
}

TEST(RemoveStopWordsEquivalence, ManyMultiWordEntriesOnLongTexts) {
    // Entries cut from the text itself, so that most of them match and their matches chain,
    // overlap and reach across words earlier entries removed.
    std::mt19937 rng(6);
    for (int round = 0; round < 60; ++round) {
        const std::string text = RandomSpacedText(rng, 300);
        StringList words;
        SplitWords(text, words);
        StringList stopWords;
        for (int i = RandomInt(rng, 0, 80); i > 0 && words.size() > 3; --i) {
            const auto at =
                static_cast<std::size_t>(RandomInt(rng, 0, static_cast<int>(words.size()) - 3));
            std::string entry = words[at];
            for (int k = RandomInt(rng, 0, 2); k > 0; --k) {
                entry += " " + words[at + static_cast<std::size_t>(k)];
            }
            stopWords.push_back(RandomInt(rng, 0, 9) == 0 ? RandomEntry(rng, 2) : entry);
        }
        std::string expected = text;
        literal::RemoveStopWords(expected, stopWords);
        std::string fast = text;
        RemoveStopWords(fast, stopWords);
        ASSERT_EQ(fast, expected) << "round " << round;
    }
}

// ---- The cleaning passes.
std::string RandomMarkup(std::mt19937& rng, int pieces) {
    static const std::vector<std::string> kPieces = {
        "<script", "/script>", "/noscript>", "<!--",  "-->",    "<option", "</option>",
        "<style",  "</style>", "<",          ">",     "&nbsp;", "&amp;",   "&copy;",
        "&quote;", "&",        ";",          "&#65;", "a",      " ",       "  ",
        "word",    "-",        "/",          "<!-->", "<b>",    "\xE0"};
    std::string text;
    const int n = RandomInt(rng, 0, pieces);
    for (int i = 0; i < n; ++i) {
        text += RandomWord(rng, kPieces);
        for (int k = RandomInt(rng, -2, 6); k > 0; --k) {
            text.push_back(static_cast<char>(RandomInt(rng, 1, 255)));  // any byte, punctuation too
        }
        if (RandomInt(rng, 0, 60) == 0) {
            text.append(static_cast<std::size_t>(RandomInt(rng, 990, 1010)), 'z');
        }
    }
    return text;
}

TEST(CleaningEquivalence, EveryPassMatchesItsByteLoop) {
    std::mt19937 rng(2024);
    using Remover = void (*)(std::string&);
    const std::vector<
        std::tuple<const char*, Remover, std::string_view, std::vector<std::string_view>>>
        removers = {
            {"comments", RemoveCommentBlocks, "<!--", {"-->"}},
            {"scripts", RemoveScriptBlocks, "<script", {"/script>", "/noscript>"}},
            {"options", RemoveOptionBlocks, "<option", {"</option>"}},
            {"styles", RemoveStyleBlocks, "<style", {"</style>"}},
        };
    for (int round = 0; round < kRounds * 3; ++round) {
        const std::string text = RandomMarkup(rng, 30);
        for (const auto& [name, remover, opener, closers] : removers) {
            std::string fast = text;
            remover(fast);
            ASSERT_EQ(fast, literal::RemoveSections(text, opener, closers))
                << name << " round " << round;
        }
        std::string tags = text;
        RemoveTags(tags);
        ASSERT_EQ(tags, literal::RemoveTags(text)) << "round " << round;
        std::string entities = text;
        RemoveEntities(entities);
        ASSERT_EQ(entities, literal::RemoveEntities(text)) << "round " << round;
        std::string cleaned = text;
        RemoveEntitiesAndPunctuation(cleaned);
        std::string expectedCleaned = literal::RemoveEntities(text);
        PunctuationToSpaces(expectedCleaned);
        ASSERT_EQ(cleaned, expectedCleaned) << "round " << round;
        std::string spaces = text;
        CollapseSpaces(spaces);
        ASSERT_EQ(spaces, literal::CollapseSpaces(text)) << "round " << round;
    }
}

// A tag ends at its '>' only within 1001 bytes of the text with its entities made spaces,
// so entities inside a long tag move where it ends: tags of about that length, with entities
// (and an '&' of none) at its start, its end and across the limit, closed or not, followed by
// text with an entity of its own.
TEST(CleaningEquivalence, EntitiesInsideALongTagCountAsOneByte) {
    const std::vector<std::string> kInside = {"", "&nbsp;", "&amp;&copy;&quote;", "&", "&amp"};
    for (std::size_t filler = 985; filler <= 1012; ++filler) {
        for (const std::string& head : kInside) {
            for (const std::string& tail : kInside) {
                for (const char* close : {">", ""}) {
                    const std::string text =
                        "a <" + head + std::string(filler, 'z') + tail + close + "bc&nbsp;d<b>e";
                    std::string fast = text;
                    RemoveTags(fast);
                    ASSERT_EQ(fast, literal::RemoveTags(text))
                        << "filler " << filler << " head '" << head << "' tail '" << tail
                        << "' close '" << close << "'";
                }
            }
        }
    }
}

// ---- The whole body stage: cleaning, stop words, filters, counting, sorting, cap.
CHarvestSettings RandomSettings(std::mt19937& rng) {
    CHarvestSettings s;
    s.bShouldExtractKeywordsFromHTML = true;
    s.bShouldExtract1WordKeywords = RandomInt(rng, 0, 3) > 0;
    s.bShouldExtract2WordKeywords = RandomInt(rng, 0, 3) > 0;
    s.bShouldExtract3WordKeywords = RandomInt(rng, 0, 3) > 0;
    s.iMinKeywordFrequency = RandomInt(rng, 0, 3);
    s.iMaxNumberOfHarvestedKeywordsPerPage =
        RandomInt(rng, 0, 4) == 0 ? RandomInt(rng, 0, 12) : 500;
    s.iMaxWordLength = RandomInt(rng, 0, 3) == 0   ? RandomInt(rng, 1, 3)
                       : RandomInt(rng, 0, 3) == 0 ? 30
                                                   : 20;
    s.iMaxPhraseLength = RandomInt(rng, 0, 3) == 0   ? RandomInt(rng, 2, 8)
                         : RandomInt(rng, 0, 3) == 0 ? 100
                                                     : 50;
    // Words and, at times, entries of several words, repeated words and (rarely) an entry the
    // word passes cannot run, with an outer space.
    const int stops = RandomInt(rng, 0, 3) == 0 ? RandomInt(rng, 4, 12) : RandomInt(rng, 0, 3);
    for (int i = 0; i < stops; ++i) {
        s.m_stopWords.push_back(RandomInt(rng, 0, 3) == 0 ? RandomEntry(rng, 3)
                                                          : RandomWord(rng, kVocabulary));
        if (RandomInt(rng, 0, 30) == 0) {
            s.m_stopWords.back() += " ";
        }
    }
    const int filters = RandomInt(rng, 0, 4) == 0 ? RandomInt(rng, 1, 3) : 0;
    for (int i = 0; i < filters; ++i) {
        std::string filter = RandomWord(rng, kVocabulary);
        filter.resize(static_cast<std::size_t>(RandomInt(rng, 0, static_cast<int>(filter.size()))));
        s.m_filters.push_back(filter);
    }
    return s;
}

// Words of every length the phrase builder copies in its own way (4 to 7, 8 to 16, longer),
// in pairs that differ only in their last or first byte.
const std::vector<std::string> kLongWords = {"abcd",
                                             "abce",
                                             "abcdefg",
                                             "bbcdefg",
                                             "abcdefgh",
                                             "abcdefgi",
                                             "abcdefghi",
                                             "abcdefghijklmnop",
                                             "abcdefghijklmnoq",
                                             "abcdefghijklmnopq",
                                             "xbcdefghijklmnopq",
                                             "abcdefghijklmnopqrstuvwxyz"};

std::string RandomBodyPage(std::mt19937& rng) {
    std::string page = RandomInt(rng, 0, 1) ? "<html><BODY class=x>" : "";
    const int pieces = RandomInt(rng, 0, 60);
    const bool longWords = RandomInt(rng, 0, 3) == 0;
    for (int i = 0; i < pieces; ++i) {
        page += RandomInt(rng, 0, 8) == 0                ? RandomMarkup(rng, 2)
                : longWords && RandomInt(rng, 0, 1) == 0 ? RandomWord(rng, kLongWords)
                                                         : RandomWord(rng, kVocabulary);
        page += RandomInt(rng, 0, 5) == 0 ? ", " : " ";
    }
    return page;
}

// Tag phrases of one to four words, repeated at times, so that body phrases of every length
// meet their equals among them.
StringList RandomTagPhrases(std::mt19937& rng) {
    StringList tagPhrases;
    for (int i = RandomInt(rng, 0, 5); i > 0; --i) {
        std::string phrase = RandomWord(rng, kVocabulary);
        for (int k = RandomInt(rng, 0, 3) == 0 ? RandomInt(rng, 1, 3) : 0; k > 0; --k) {
            phrase += " " + RandomWord(rng, kVocabulary);
        }
        tagPhrases.push_back(phrase);
        if (RandomInt(rng, 0, 4) == 0) {
            tagPhrases.push_back(phrase);
        }
    }
    return tagPhrases;
}

TEST(BodyKeywordsEquivalence, MatchesTheLiteralPipeline) {
    std::mt19937 rng(31337);
    for (int round = 0; round < kRounds * 4; ++round) {
        const CHarvestSettings s = RandomSettings(rng);
        const std::string page = RandomBodyPage(rng);
        const StringList tagPhrases = RandomTagPhrases(rng);
        const StringList expected = literal::BodyKeywords(page, tagPhrases, s);
        StringList fast = tagPhrases;
        ExtractBodyKeywords(page, fast, s);
        ASSERT_EQ(fast, expected) << "round " << round << " page '" << page << "'";
        StringList lowered = tagPhrases;
        ExtractBodyKeywords(CLowerCasedPage{LowerCase(page)}, lowered, s);
        ASSERT_EQ(lowered, fast) << "round " << round;

        // As the page harvest runs it: the duplicate removal folded into the body step.
        StringList expectedUnique = expected;
        literal::RemoveDuplicates(expectedUnique);
        StringList unique = tagPhrases;
        ExtractBodyKeywordsUnique(LowerCase(page), unique, s);
        ASSERT_EQ(unique, expectedUnique) << "round " << round << " page '" << page << "'";

        // The same written as lines, into lines left from an earlier page.
        std::string expectedLines;
        for (const std::string& keyword : expectedUnique) {
            expectedLines += keyword + "\n";
        }
        StringList tagKeywords = tagPhrases;
        CKeywordLines lines;
        lines.Add("earlier page");
        ExtractBodyKeywordLines(LowerCase(page), tagKeywords, s, lines);
        ASSERT_EQ(lines.Text(), expectedLines) << "round " << round << " page '" << page << "'";
        ASSERT_EQ(lines.Count(), expectedUnique.size()) << "round " << round;
        ASSERT_LE(tagKeywords.size(), expectedUnique.size()) << "round " << round;
        ASSERT_TRUE(std::equal(tagKeywords.begin(), tagKeywords.end(), expectedUnique.begin()))
            << "round " << round << ": the tag phrases that stay lead the list";
    }
}

// The counts the page harvest asks for beside the list: each body phrase's count, given also
// to a tag phrase that a listed body phrase equals. The list itself stays as without them.
TEST(BodyKeywordsEquivalence, BodyCountsMatchTheLiteralCounts) {
    std::mt19937 rng(4242);
    for (int round = 0; round < kRounds * 4; ++round) {
        const CHarvestSettings s = RandomSettings(rng);
        const std::string page = RandomBodyPage(rng);
        const StringList tagPhrases = RandomTagPhrases(rng);
        std::vector<std::int32_t> expectedCounts;
        const StringList expected =
            literal::UniqueBodyKeywords(page, tagPhrases, s, expectedCounts);

        StringList unique = tagPhrases;
        std::vector<std::int32_t> counts = {7, 7};  // left from an earlier page
        ExtractBodyKeywordsUnique(LowerCase(page), unique, s, &counts);
        ASSERT_EQ(unique, expected) << "round " << round << " page '" << page << "'";
        ASSERT_EQ(counts, expectedCounts) << "round " << round << " page '" << page << "'";
    }
}

// Many tag phrases of every length, listed in an order of their own, each also in the body:
// every body phrase is looked up among them, and the ones equal to a tag phrase must find
// exactly it, for the list and for its count.
TEST(BodyKeywordsEquivalence, ManyTagPhrasesAreEachFoundByTheirBodyPhrase) {
    CHarvestSettings s;
    s.bShouldExtractKeywordsFromHTML = true;
    s.iMaxNumberOfHarvestedKeywordsPerPage = 100000;
    std::string page = "<body>";
    StringList tagPhrases;
    for (int i = 0; i < 80; ++i) {
        const std::string first = "w" + std::to_string(i);
        const std::string second = "x" + std::to_string(i % 7);
        const std::string third = "y" + std::to_string(i % 5);
        page += first + " " + second + " " + third + " " + second + " " + third + " ";
        tagPhrases.insert(tagPhrases.begin(),
                          {first + " " + second + " " + third, second + " " + third, first, third});
    }
    std::vector<std::int32_t> expectedCounts;
    const StringList expected = literal::UniqueBodyKeywords(page, tagPhrases, s, expectedCounts);
    StringList unique = tagPhrases;
    std::vector<std::int32_t> counts;
    ExtractBodyKeywordsUnique(LowerCase(page), unique, s, &counts);
    EXPECT_EQ(unique, expected);
    EXPECT_EQ(counts, expectedCounts);
}

TEST(BodyKeywordsEquivalence, ATagPhraseTheBodyRepeatsTakesTheBodyCount) {
    CHarvestSettings s;
    s.bShouldExtractKeywordsFromHTML = true;
    s.iMinKeywordFrequency = 2;
    StringList keywords = {"red kites", "nest", "owls", "red kites"};
    std::vector<std::int32_t> counts;
    ExtractBodyKeywordsUnique(
        LowerCase("<body>Red kites nest. Red kites soar; red kites nest, nest.</body>"), keywords,
        s, &counts);
    // "red kites" (3) and "nest" (3) of the tags are counted where they stand; the body's own
    // phrases follow with theirs; "owls" is not in the body, "soar" is under the minimum.
    EXPECT_EQ(keywords, (StringList{"red kites", "nest", "owls", "red kites nest", "kites nest",
                                    "kites", "red"}));
    EXPECT_EQ(counts, (std::vector<std::int32_t>{3, 3, 0, 2, 2, 3, 3}));
}

TEST(FilterEquivalence, TagPhrasesPassExactlyWhenNoEntryOccurs) {
    std::mt19937 rng(11);
    for (int round = 0; round < kRounds; ++round) {
        CHarvestSettings s;
        const int filters = RandomInt(rng, 0, 30);
        for (int i = 0; i < filters; ++i) {
            std::string filter = RandomWord(rng, kVocabulary) + RandomWord(rng, kVocabulary);
            filter.resize(
                static_cast<std::size_t>(RandomInt(rng, 1, static_cast<int>(filter.size()))));
            s.m_filters.push_back(filter);
        }
        if (RandomInt(rng, 0, 20) == 0) {
            s.m_filters.push_back("");
        }
        const StringList phrases = RandomList(rng, 30);
        StringList fast;
        AddTagPhrases(fast, phrases, s);
        StringList unfiltered;
        CHarvestSettings noFilters = s;
        noFilters.m_filters.clear();
        AddTagPhrases(unfiltered, phrases, noFilters);
        std::erase_if(unfiltered, [&](const std::string& p) {
            return literal::MatchesAnyFilter(p, s.m_filters);
        });
        ASSERT_EQ(fast, unfiltered) << "round " << round;
    }
}

// ---- UTF-8 to Windows-1251: the pieces the code page holds, converted without iconv.
TEST(CharsetEquivalence, Utf8ToWindows1251MatchesOneIconvCall) {
    static const std::vector<std::string> kPieces = {
        "a",
        "Z",
        " ",
        "<p>",
        std::string(1, '\0'),
        "\xD0\x9F\xD1\x80\xD0\xB8",  // Cyrillic
        "\xD0\x81\xD1\x91",          // Yo, yo
        "\xE2\x80\x94",
        "\xE2\x80\x9C",
        "\xE2\x80\xA6",
        "\xE2\x84\x96",
        "\xE2\x82\xAC",
        "\xC3\xA9",
        "\xC3\x9F",          // e acute, sharp s: transliterated
        "\xC2\xBD",          // one half: " 1/2 ", longer than its bytes
        "\xE4\xB8\xAD",      // CJK: no form in the code page
        "\xF0\x9F\x98\x80",  // four bytes
        "\xC2\xA0",
        "\xC2\xAB",  // held Latin-1 signs
        "\x80",
        "\xBF",
        "\xC0\xAF",
        "\xC2",
        "\xE0\x80\x80",
        "\xED\xA0\x80",
        "\xE2\x80",
        "\xF4\x90\x80\x80",
        "\xF8",
        "\xFF",
        "\xEF\xBB\xBF",
        "\xEF\xBF\xBD"};
    std::mt19937 rng(1251);
    for (int round = 0; round < kRounds * 3; ++round) {
        std::string text;
        for (int i = RandomInt(rng, 0, 25); i > 0; --i) {
            text += RandomWord(rng, kPieces);
        }
        const std::string expected = literal::Utf8ToWindows1251ByIconv(text);
        ASSERT_EQ(Utf8ToWindows1251(text), expected) << "round " << round;
        std::string inPlace = text;
        Utf8ToWindows1251InPlace(inPlace);
        ASSERT_EQ(inPlace, expected) << "in place, round " << round;
    }
    // Transliterations longer than their bytes, many in a row and between ASCII runs: the
    // output outgrows the input's size.
    std::string halves;
    for (int i = 0; i < 500; ++i) {
        halves += i % 7 == 0 ? "12345678 \xC2\xBD" : "\xC2\xBD\xE2\x85\x9E";
    }
    ASSERT_EQ(Utf8ToWindows1251(halves), literal::Utf8ToWindows1251ByIconv(halves));
    // In place, the output first falls behind the input (two-byte letters become one byte),
    // then transliterations catch up with it and overtake it; ASCII runs of every length
    // between them stop the sixteen-byte stores at every distance behind the input.
    for (int shrunk = 0; shrunk < 40; shrunk += 3) {
        std::string text;
        for (int i = 0; i < shrunk; ++i) {
            text += "\xD0\x96";
        }
        for (int run = 0; run < 40; ++run) {
            text += std::string(static_cast<std::size_t>(run), 'a' + run % 26) + "\xC2\xBD";
        }
        std::string inPlace = text;
        Utf8ToWindows1251InPlace(inPlace);
        ASSERT_EQ(inPlace, literal::Utf8ToWindows1251ByIconv(text)) << shrunk;
    }
    for (int b = 0x80; b < 0x100; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = Windows1251ToUtf8(byte);
        ASSERT_EQ(Utf8ToWindows1251(utf8), literal::Utf8ToWindows1251ByIconv(utf8)) << b;
    }
    // Every byte above ASCII before an ASCII byte, a continuation byte, a lead byte and the
    // end: a Windows-1251 page that claims to be UTF-8 is made of such pairs.
    for (int b = 0x80; b < 0x100; ++b) {
        for (const char* next : {"a", "\x80", "\xBF", "\xC0", "\xD0", "\xE2", "\xF0", "\xFF", ""}) {
            const std::string text = std::string(1, static_cast<char>(b)) + next;
            ASSERT_EQ(Utf8ToWindows1251(text), literal::Utf8ToWindows1251ByIconv(text))
                << b << " before " << next;
        }
    }
}

// ---- Marker search: the same answer as a plain substring search, at every start.
TEST(FindMarkerEquivalence, MatchesPlainSearchAtEveryStart) {
    static const std::vector<std::string> kMarkers = {"<h1>", "</title>", "<!--", "-->",
                                                      "<b",   "<",        "",     "<<<"};
    std::mt19937 rng(17);
    for (int round = 0; round < kRounds; ++round) {
        std::string text;
        for (int i = RandomInt(rng, 0, 60); i > 0; --i) {
            text += "<hb1>/-!t"[RandomInt(rng, 0, 8)];
            if (RandomInt(rng, 0, 20) == 0) {
                text += RandomWord(rng, kMarkers);
            }
        }
        const std::string_view view = text;
        for (const std::string& marker : kMarkers) {
            for (std::size_t from = 0; from <= text.size() + 1; ++from) {
                ASSERT_EQ(FindMarker(view, marker, from), view.find(marker, from))
                    << "marker " << marker << " from " << from << " in '" << text << "'";
            }
        }
    }
}

TEST(FindMarkerEquivalence, TagTextFromTheOpenersOfOneScanMatchesAScanPerTag) {
    // Meta and image tags whose attributes run over later candidates, and near misses.
    static const std::vector<std::string> kPieces = {
        "<h1>",
        "</h1>",
        "<h2>",
        "</h2>",
        "<h5>",
        "</h5>",
        "<h6>",
        "<h1 id=x>",
        "<title>",
        "</title>",
        "<titl",
        "<h",
        "<t",
        "<hr>",
        "<html>",
        "<head>",
        "word",
        " ",
        "<",
        "h1>",
        "<<h3>",
        "</h3>",
        "<h4>",
        "</h4",
        "<meta",
        "<meta ",
        "<metadata x=1>",
        " name=keywords",
        " name=x",
        " content='a, b c'",
        "<m",
        "<img",
        "<img ",
        "<imgx alt=y>",
        "<i",
        " alt=",
        "'",
        "\"",
        ">",
        "=",
        "<meta name=keyphrases content=\"red <img alt=in>\">"};
    std::mt19937 rng(44);
    for (int round = 0; round < kRounds; ++round) {
        std::string page;
        for (int i = RandomInt(rng, 0, 40); i > 0; --i) {
            page += RandomWord(rng, kPieces);
            if (RandomInt(rng, 0, 10) == 0) {
                page.append(static_cast<std::size_t>(RandomInt(rng, 1, 20)), 'a');
            }
        }
        const CTagOpeners openers = FindTagOpeners(CLowerCasedPage{page});
        for (std::string_view tag : CTagOpeners::kTags) {
            StringList scanned;
            ExtractTagText(CLowerCasedPage{page}, scanned, tag);
            StringList indexed;
            ExtractTagText(CLowerCasedPage{page, &openers}, indexed, tag);
            ASSERT_EQ(indexed, scanned) << tag << " in '" << page << "'";
        }
        StringList scanned;
        ExtractMetaKeywords(CLowerCasedPage{page}, scanned);
        ExtractImageAlts(CLowerCasedPage{page}, scanned);
        StringList indexed;
        ExtractMetaKeywords(CLowerCasedPage{page, &openers}, indexed);
        ExtractImageAlts(CLowerCasedPage{page, &openers}, indexed);
        ASSERT_EQ(indexed, scanned) << "meta keywords and alts in '" << page << "'";
    }
}

TEST(CharsetEquivalence, DetectPageCharsetMatchesASearchOfTheLowerCasedPage) {
    static const std::vector<std::string> kPieces = {"charset=", "CHARSET=", "ChArSeT=",
                                                     "utf-8",    "UTF-8",    "\"utf-8\"",
                                                     "'utf-8'",  "koi8-r",   "windows-1251",
                                                     "charse",   "c",        "C",
                                                     "h",        "=",        " ",
                                                     "<meta ",   "\xC3",     "\xEF\xBB\xBF",
                                                     "x"};
    std::mt19937 rng(8);
    for (int round = 0; round < kRounds * 3; ++round) {
        std::string page;
        for (int i = RandomInt(rng, 0, 30); i > 0; --i) {
            page += RandomWord(rng, kPieces);
        }
        ASSERT_EQ(DetectPageCharset(page), literal::DetectPageCharset(page)) << page;
    }
}

TEST(LowerCaseEquivalence, MatchesTheByteTable) {
    // The bytes at the edges of the runs of capitals the fast path shifts.
    static constexpr unsigned char kEdges[] = {'@',  'A',  'Z',  '[',  '`',  'a',  'z',  '{',
                                               0x7F, 0x80, 0xA8, 0xBF, 0xC0, 0xDF, 0xE0, 0xFF};
    std::mt19937 rng(1);
    for (int round = 0; round < kRounds; ++round) {
        // Mostly ASCII, or mostly Russian letters (0xC0 to 0xFF), so that whole blocks of
        // sixteen take the fast path, with now and then an edge or any byte.
        const bool russian = round % 2 == 1;
        std::string text;
        for (int i = RandomInt(rng, 0, 70); i > 0; --i) {
            int byte = russian ? RandomInt(rng, 0xC0, 0xFF) : RandomInt(rng, 0, 127);
            if (RandomInt(rng, 0, 9) == 0) {
                byte = RandomInt(rng, 0, 1) == 0 ? kEdges[RandomInt(rng, 0, 15)]
                                                 : RandomInt(rng, 0, 255);
            }
            text.push_back(static_cast<char>(byte));
        }
        ASSERT_EQ(LowerCase(text), literal::LowerCase(text)) << "round " << round;
    }
}

TEST(CharsetEquivalence, Windows1251ToUtf8ConvertsByteByByte) {
    std::mt19937 rng(1252);
    for (int round = 0; round < kRounds; ++round) {
        std::string text;
        std::string expected;
        for (int i = RandomInt(rng, 0, 40); i > 0; --i) {
            const auto byte = static_cast<char>(
                RandomInt(rng, 0, 3) == 0 ? RandomInt(rng, 0, 127) : RandomInt(rng, 128, 255));
            text.push_back(byte);
            expected += Windows1251ToUtf8(std::string(1, byte));
        }
        ASSERT_EQ(Windows1251ToUtf8(text), expected) << "round " << round;
        ASSERT_EQ(Utf8ToWindows1251(expected), literal::Utf8ToWindows1251ByIconv(expected));
    }
}

}  // namespace
}  // namespace lze
