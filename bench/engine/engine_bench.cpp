// Stages of the keyword engine on the large pages of the benchmark corpus, in bytes/s of page.
#include <benchmark/benchmark.h>

#include <random>

#include "bench_pages.h"
#include "engine/body_keywords.h"
#include "engine/frequency_order.h"
#include "engine/html_text.h"
#include "engine/keyword_counter.h"
#include "engine/page_parser.h"
#include "engine/stop_words.h"

namespace lze::bench {
namespace {

// Names resolve through LargePage, so a corpus without them still runs, on the generated page.
const char* const kPages[] = {"big-1M", "big-4M", "big-16M", "real-py-changelog"};

// Registers one benchmark per page, named "stage/page". The page is fetched before `run` starts
// its timed loop, so loading and conversion are never timed.
void Register(const char* stage, void (*run)(benchmark::State&, const std::string&)) {
    for (const char* name : kPages) {
        benchmark::RegisterBenchmark(
            (std::string(stage) + "/" + name).c_str(),
            [run, name](benchmark::State& state) {
                const std::string& page = LargePage(name);
                run(state, page);
                // Rates are in page bytes, so the stages compare directly: for example, 50
                // iterations on a 1 MiB page count as 50 MiB.
                state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                        static_cast<std::int64_t>(page.size()));
            })
            ->Unit(benchmark::kMillisecond);
    }
}

void LowerCasing(benchmark::State& state, const std::string& page) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(LowerCase(page));
    }
}

void SectionRemovers(benchmark::State& state, const std::string& page) {
    // Lowering happens once, outside the timed loop; only the removers are measured, plus one
    // string copy per iteration.
    const std::string lowered = LowerCase(page);
    for (auto _ : state) {
        // The removers edit in place, so each iteration copies the lowered text and every pass
        // sees the same input.
        std::string text = lowered;
        RemoveCommentBlocks(text);
        RemoveScriptBlocks(text);
        RemoveOptionBlocks(text);
        RemoveStyleBlocks(text);
        benchmark::DoNotOptimize(text);
    }
}

void TagsAndEntities(benchmark::State& state, const std::string& page) {
    const std::string lowered = LowerCase(page);
    for (auto _ : state) {
        std::string text = lowered;
        RemoveTags(text);
        RemoveEntities(text);
        PunctuationToSpaces(text);
        benchmark::DoNotOptimize(text);
    }
}

void StopWords(benchmark::State& state, const std::string& page) {
    // The input is prepared untimed with the earlier stages, so the loop measures only stop-word
    // removal and space collapsing.
    std::string plain = LowerCase(page);
    RemoveTags(plain);
    RemoveEntities(plain);
    PunctuationToSpaces(plain);
    for (auto _ : state) {
        std::string text = plain;
        RemoveStopWords(text, HarvestSettings().m_stopWords);
        CollapseSpaces(text);
        benchmark::DoNotOptimize(text);
    }
}

void BodyKeywords(benchmark::State& state, const std::string& page) {
    const std::string lowered = LowerCase(page);
    for (auto _ : state) {
        StringList keywords;
        // Each iteration starts from an empty list, so results never pile up across iterations.
        ExtractBodyKeywords(CLowerCasedPage{lowered}, keywords, HarvestSettings());
        benchmark::DoNotOptimize(keywords);
    }
}

// All three groups in full: no cap, so every phrase is sorted and listed.
void BodyKeywordsUncapped(benchmark::State& state, const std::string& page) {
    const std::string lowered = LowerCase(page);
    // The cached settings are copied, so raising the cap leaves the shared settings used by the
    // other stages unchanged.
    CHarvestSettings settings = HarvestSettings();
    settings.iMaxNumberOfHarvestedKeywordsPerPage = 1 << 30;
    for (auto _ : state) {
        StringList keywords;
        ExtractBodyKeywords(CLowerCasedPage{lowered}, keywords, settings);
        benchmark::DoNotOptimize(keywords);
    }
}

void TagPhrases(benchmark::State& state, const std::string& page) {
    const std::string lowered = LowerCase(page);
    for (auto _ : state) {
        StringList out;
        ExtractMetaKeywords(CLowerCasedPage{lowered}, out);
        ExtractImageAlts(CLowerCasedPage{lowered}, out);
        // Each of the six tags is extracted in its own call on the same lowered page.
        for (const char* tag : {"h1", "h2", "h3", "h4", "h5", "title"}) {
            ExtractTagText(CLowerCasedPage{lowered}, out, tag);
        }
        benchmark::DoNotOptimize(out);
    }
}

void Links(benchmark::State& state, const std::string& page) {
    // Link extraction takes the page as loaded, not lower-cased.
    for (auto _ : state) {
        StringList out;
        ExtractLinks(page, "example.org", "http://example.org/doc/index.html", out);
        benchmark::DoNotOptimize(out);
    }
}

// The frequency sort alone on Zipf-like counts, in entries/s.
void SortByFrequency(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::mt19937 rng(3);
    StringList phrases(n);
    std::vector<std::int32_t> counts(n);
    for (std::size_t i = 0; i < n; ++i) {
        phrases[i] = "phrase " + std::to_string(i);
        // Counts fall off steeply: a draw of 0 gives 1000, a draw of 3 gives 1000 / 4 = 250, and
        // any draw of 500 or more gives 1.
        counts[i] = static_cast<std::int32_t>(1000 / (1 + rng() % 1000));
    }
    for (auto _ : state) {
        // Fresh copies mean every iteration sorts the same unsorted input.
        StringList p = phrases;
        std::vector<std::int32_t> c = counts;
        // Qualified because the unqualified name would find this file's benchmark function first.
        lze::SortByFrequency(p, c);  // not the benchmark of that name
        benchmark::DoNotOptimize(p);
    }
    // Items are entries: iterations × n.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(SortByFrequency)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The order by frequency of a page's phrase counts, without moving the phrases, in entries/s:
// most phrases of a page's text are counted once, a few many times.
void ExchangeSortByFrequency(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    std::mt19937 rng(5);
    std::vector<std::int32_t> counts(n);
    for (std::int32_t& count : counts) {
        // Seven draws in ten give a count of 1; the rest give 2 + 200 / (1 + r), from 202 at r = 0
        // down to 3 at r = 199.
        count = rng() % 10 < 7 ? 1 : static_cast<std::int32_t>(2 + 200 / (1 + rng() % 200));
    }
    for (auto _ : state) {
        // The counts are only read and the returned order is discarded, so no copy is needed per
        // iteration.
        benchmark::DoNotOptimize(lze::ExchangeSortByFrequency(counts, n));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * n));
}
BENCHMARK(ExchangeSortByFrequency)->Arg(2000)->Arg(600000)->Unit(benchmark::kMicrosecond);

// Runs during static initialization, so the page stages are registered alongside the BENCHMARK
// macros before any benchmark is listed or run.
[[maybe_unused]] const bool kRegistered = [] {
    Register("LowerCase", LowerCasing);
    Register("SectionRemovers", SectionRemovers);
    Register("TagsEntitiesPunctuation", TagsAndEntities);
    Register("StopWordsAndCollapse", StopWords);
    Register("ExtractBodyKeywords", BodyKeywords);
    Register("ExtractBodyKeywordsUncapped", BodyKeywordsUncapped);
    Register("TagPhrases", TagPhrases);
    Register("ExtractLinks", Links);
    return true;
}();

}  // namespace
}  // namespace lze::bench
