// Pathological pages, doubled in size step by step: the fitted complexity and the time per
// doubling show where the page harvest grows faster than linearly.
#include <benchmark/benchmark.h>

#include <set>
#include <string>

#include "bench_pages.h"
#include "engine/body_keywords.h"
#include "pipeline/page_harvest.h"

namespace {

using Builder = std::string (*)(std::size_t);

std::string Repeat(std::string_view unit, std::size_t bytes) {
    std::string page;
    page.reserve(bytes + unit.size());
    while (page.size() < bytes) {
        page.append(unit);
    }
    return page;
}

std::string UnclosedTags(std::size_t n) {
    return "<body>" + Repeat("<", n);
}
std::string UnclosedComments(std::size_t n) {
    return "<body>" + Repeat("<!-- a ", n);
}
std::string AmpersandsWithoutSemicolon(std::size_t n) {
    return "<body>" + Repeat("a & b ", n);
}
std::string UnquotedValuesWithoutSpace(std::size_t n) {
    return Repeat("<a b=x", n);
}
std::string NestedTags(std::size_t n) {
    return "<body>" + Repeat("<div title='t'>", n / 2) + Repeat("</div>", n / 2);
}
std::string OneRepeatedWord(std::size_t n) {
    return "<body>" + Repeat("word ", n);
}
std::string AllDistinctWords(std::size_t n) {
    std::string page = "<body>";
    for (std::size_t i = 0; page.size() < n; ++i) {
        page += "w" + std::to_string(i * 2654435761u % 1000000007u) + " ";
    }
    return page;
}

// Headings that share their first words, each a distinct 3-word phrase the body repeats.
std::string ManyHeadingsSharingTheirWords(std::size_t n) {
    std::string page = "<body>";
    for (std::size_t i = 0; page.size() < n; ++i) {
        page += "<h2>alpha beta g" + std::to_string(i) + "</h2>\n";
    }
    return page;
}

// maxKeywords: the per-page maximum, raised to list a page's every phrase.
void Harvest(benchmark::State& state, Builder build, int maxKeywords = 500) {
    const std::string page = build(static_cast<std::size_t>(state.range(0)));
    lze::CHarvestSettings settings;
    settings.iMaxNumberOfHarvestedKeywordsPerPage = maxKeywords;
    settings.bShouldExtractKeywordsFromHTML = true;
    settings.bGrabTagTitle = true;
    settings.m_stopWords = {"a", "b", "the"};
    for (auto _ : state) {
        lze::CPageHarvest harvest;
        harvest.OnPageLoaded(lze::CPageDelivery{"http://h.example/", page, false, true}, settings);
        benchmark::DoNotOptimize(harvest.m_pageKeywords.data());
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(page.size()));
}

#define LZE_PATHOLOGICAL(name)             \
    BENCHMARK_CAPTURE(Harvest, name, name) \
        ->RangeMultiplier(2)               \
        ->Range(1 << 16, 1 << 21)          \
        ->Unit(benchmark::kMillisecond)    \
        ->Complexity()

LZE_PATHOLOGICAL(UnclosedTags);
LZE_PATHOLOGICAL(UnclosedComments);
LZE_PATHOLOGICAL(AmpersandsWithoutSemicolon);
LZE_PATHOLOGICAL(UnquotedValuesWithoutSpace);
LZE_PATHOLOGICAL(NestedTags);
LZE_PATHOLOGICAL(OneRepeatedWord);
LZE_PATHOLOGICAL(AllDistinctWords);
// With every phrase listed, each body phrase is checked against the tag phrases.
BENCHMARK_CAPTURE(Harvest, ManyHeadingsSharingTheirWords_every_phrase,
                  ManyHeadingsSharingTheirWords, 1000000)
    ->RangeMultiplier(2)
    ->Range(1 << 16, 1 << 21)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// A long stop list of two-word entries on the 1 MB corpus page, against the project's list
// alone in the same run: each entry used to cost a pass over the page. The entries are pairs of
// adjacent body words of the page (most of them match), after the project's list. Target: the
// second under 2x the first.
void StopList(benchmark::State& state, std::size_t twoWordEntries) {
    const std::string& page = lze::bench::LargePage("big-1M");
    lze::CHarvestSettings settings = lze::bench::HarvestSettings();
    const lze::StringList words = lze::BodyWords(page, settings);
    std::set<std::string> seen;
    for (std::size_t i = 0; i + 1 < words.size() && seen.size() < twoWordEntries; i += 2) {
        std::string entry = words[i] + " " + words[i + 1];
        if (seen.insert(entry).second) {
            settings.m_stopWords.push_back(std::move(entry));
        }
    }
    for (auto _ : state) {
        lze::CPageHarvest harvest;
        harvest.OnPageLoaded(lze::CPageDelivery{"http://h.example/", page, false, true}, settings);
        benchmark::DoNotOptimize(harvest.m_pageKeywords.data());
    }
    state.counters["entries"] = static_cast<double>(settings.m_stopWords.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(page.size()));
}
BENCHMARK_CAPTURE(StopList, project_list, 0)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StopList, plus_10000_two_word_entries, 10000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
