// What the site report costs a run, in the process and without the network: the pages of the
// corpus site ($KWBENCH/corpus/site-en, bench/make-corpus.sh) harvested with and without
// their keywords' sources, then the report's building and its files over all of them. The
// harvests' difference is the sources' cost per page; the rest is paid once per run.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/charset.h"
#include "engine/keyword_counter.h"
#include "engine/splitting.h"
#include "pipeline/page_harvest.h"
#include "web/site_report.h"
#include "web/site_report_files.h"

namespace lze {
namespace {

namespace fs = std::filesystem;

struct CSitePage {
    std::string address;
    std::string body;
};

// The site's pages in path order, each under a local address as a crawl would have it.
const std::vector<CSitePage>& SitePages() {
    static const std::vector<CSitePage> pages = [] {
        const char* root = std::getenv("KWBENCH");
        const fs::path site = fs::path(root != nullptr ? root : "/tmp/kwbench") / "corpus/site-en";
        std::vector<fs::path> files;
        if (fs::is_directory(site)) {
            for (const auto& entry : fs::recursive_directory_iterator(site)) {
                if (entry.is_regular_file() && entry.path().extension() == ".html") {
                    files.push_back(entry.path());
                }
            }
        }
        std::sort(files.begin(), files.end());
        std::vector<CSitePage> out;
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            std::ostringstream body;
            body << in.rdbuf();
            out.push_back(
                {"http://127.0.0.1/" + fs::relative(file, site).generic_string(), body.str()});
        }
        return out;
    }();
    return pages;
}

const CHarvestSettings& Settings() {
    static const CHarvestSettings settings = [] {
        CHarvestSettings s;
        s.bShouldExtractKeywordsFromHTML = true;
        std::ifstream in(LZE_DATA_DIR "/stopwords.txt", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        SplitList(Utf8ToWindows1251(text.str()), s.m_stopWords);
        return s;
    }();
    return settings;
}

std::vector<CPageHarvest> HarvestAll(bool recordSources) {
    std::vector<CPageHarvest> harvests;
    for (const CSitePage& page : SitePages()) {
        CPageDelivery delivery{page.address, page.body, false, false};
        delivery.recordSources = recordSources;
        harvests.emplace_back().OnPageLoaded(delivery, Settings());
    }
    return harvests;
}

void BM_HarvestSite(benchmark::State& state) {
    if (SitePages().empty()) {
        state.SkipWithError("no corpus site (bench/make-corpus.sh)");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(HarvestAll(state.range(0) != 0));
    }
    state.SetLabel(state.range(0) != 0 ? "with sources" : "plain");
}
BENCHMARK(BM_HarvestSite)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

CSiteReport BuildReport(const std::vector<CPageHarvest>& harvests) {
    CSiteReportBuilder builder;
    for (const CPageHarvest& harvest : harvests) {
        CPageReport report;
        report.status = 200;
        report.keywordSources = harvest.m_keywordSources;
        report.keywordCounts = harvest.m_keywordCounts;
        builder.OnPageFiled(CFiledPage{harvest.m_strPageUrl, harvest.m_strPageUrl, 1,
                                       harvest.m_pageKeywords, harvest.m_resultUrls, report});
    }
    return builder.Build();
}

void BM_ReportBuild(benchmark::State& state) {
    const std::vector<CPageHarvest> harvests = HarvestAll(true);
    if (harvests.empty()) {
        state.SkipWithError("no corpus site (bench/make-corpus.sh)");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildReport(harvests));
    }
}
BENCHMARK(BM_ReportBuild)->Unit(benchmark::kMillisecond);

// What a run without a report does with the same keywords instead: its merged list, gathered
// from every page, sorted and merged (CHarvestRun::GetHarvestedKeywords).
void BM_RunMergedList(benchmark::State& state) {
    const std::vector<CPageHarvest> harvests = HarvestAll(false);
    if (harvests.empty()) {
        state.SkipWithError("no corpus site (bench/make-corpus.sh)");
        return;
    }
    for (auto _ : state) {
        StringList merged;
        for (const CPageHarvest& harvest : harvests) {
            merged.insert(merged.end(), harvest.m_pageKeywords.begin(),
                          harvest.m_pageKeywords.end());
        }
        SortAlphabetically(merged);
        MergeDuplicates(merged, nullptr);
        benchmark::DoNotOptimize(merged);
    }
}
BENCHMARK(BM_RunMergedList)->Unit(benchmark::kMillisecond);

void BM_ReportFiles(benchmark::State& state) {
    const CSiteReport report = BuildReport(HarvestAll(true));
    if (report.pages.empty()) {
        state.SkipWithError("no corpus site (bench/make-corpus.sh)");
        return;
    }
    for (auto _ : state) {
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(SiteReportKeywordsCsv(report));
            benchmark::DoNotOptimize(SiteReportPagesCsv(report));
        } else {
            benchmark::DoNotOptimize(SiteReportJson(report));
        }
    }
    state.SetLabel(state.range(0) == 0 ? "csv" : "json");
}
BENCHMARK(BM_ReportFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lze
