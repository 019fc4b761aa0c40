// `lze pages`, `lze crawl` and `lze search`: one harvest run each, driven as the progress
// dialog drives it, printing the run's keywords at the end (also after Ctrl-C).
#include "cli/run_commands.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <unordered_set>

#include "app/strict_int.h"
#include "cli/cli_help.h"
#include "cli/cli_options.h"
#include "cli/cli_text.h"
#include "cli/json_output.h"
#include "cli/local_input.h"
#include "cli/run_progress.h"
#include "cli/run_settings.h"
#include "engine/charset.h"
#include "web/harvest_inputs.h"
#include "web/http_page_fetch.h"
#include "web/run_loop.h"
#include "web/run_setup.h"
#include "web/site_report_files.h"

namespace lze::cli {

namespace {

std::atomic<bool> g_stopRequested{false};

extern "C" void OnInterrupt(int) {
    g_stopRequested.store(true);
}

// Ctrl-C stops the run as the Stop button does; a second one ends the program at once.
void CatchInterrupt() {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
}

struct CRunOptions {
    CCommonOptions common;
    std::vector<std::string> positional;  // as given (UTF-8)
    std::optional<std::string> from;
    std::optional<int> depth;
    double delaySeconds = 1.0;
    std::optional<std::string> autosave;
    std::optional<bool> recordUrls;
    bool log = false;
    std::optional<int> maxPages;
    // The site report's file (NAME.json, or NAME.csv for NAME-keywords.csv and NAME-pages.csv).
    std::optional<std::string> report;
    // Of the --from list, read as local input like a page.
    std::uint64_t maxListBytes = kDefaultMaxPageBytes;
};

int ParseMaxPages(const std::string& text) {
    std::int32_t pages = 0;
    if (!ParseInt32(text, pages) || pages < 0) {
        throw CUsageError("--max-pages takes a number of pages (0 for no cap), not '" + text + "'");
    }
    return pages;
}

// Strict, as every other number of the command line: the harvest bar's lenient reading took
// "--depth two" for 0 without a word.
int ParseDepthOption(const std::string& text) {
    std::int32_t clicks = 0;
    if (!ParseInt32(text, clicks) || clicks < 0) {
        throw CUsageError("--depth takes a number of clicks (0: the start page alone), not '" +
                          text + "'");
    }
    return clicks;
}

double ParseDelay(const std::string& text) {
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(seconds) ||
        seconds < 0 || seconds > 86400) {
        throw CUsageError("--delay takes a number of seconds from 0 to 86400, not '" + text + "'");
    }
    return seconds;
}

CRunOptions ParseRunOptions(const std::string_view command, const std::vector<std::string>& args) {
    const CParsedArguments parsed = ParseArguments(*FindCommand(command), args);
    CRunOptions options;
    options.positional = parsed.operands;
    for (const auto& [name, value] : parsed.options) {
        if (ApplyCommonOption(name, value, options.common)) {
            continue;
        }
        if (name == "--from") {
            options.from = value;
        } else if (name == "--depth") {
            options.depth = ParseDepthOption(value);
        } else if (name == "--delay") {
            options.delaySeconds = ParseDelay(value);
        } else if (name == "--autosave") {
            options.autosave = value;
        } else if (name == "--record-urls") {
            options.recordUrls = true;
        } else if (name == "--no-record-urls") {
            options.recordUrls = false;
        } else if (name == "--log") {
            options.log = true;
        } else if (name == "--max-pages") {
            options.maxPages = ParseMaxPages(value);
        } else if (name == "--max-page-size") {
            options.maxListBytes = ParseByteSize(std::string(name), value);
        } else if (name == "--report") {
            options.report = value;
            if (SiteReportFiles(*options.report).empty()) {
                throw CUsageError("--report takes a file ending in .csv or .json, not '" +
                                  *options.report + "'");
            }
        }
    }
    return options;
}

// report: the site report, given with the JSON format (as the run's "report" member).
void PrintKeywords(const std::vector<std::string_view>& keywords, ERunResult result,
                   EOutputFormat format, const CSiteReport* report) {
    if (format == EOutputFormat::Json) {
        const CJson run = {{"stopped", result == ERunResult::Stopped},
                           {"keywords", JsonList(keywords)}};
        const std::string out = report != nullptr
                                    ? JsonLineWithMember(run, "report", SiteReportJson(*report))
                                    : JsonLine(run);
        std::fwrite(out.data(), 1, out.size(), stdout);
        return;
    }
    PrintLines(keywords);
}

// What a command puts into the run before it starts.
using FillRun = std::function<void(CHarvestRun& run, const CRunEnvironment& environment)>;

int ExecuteRun(const CRunOptions& options, const FillRun& fill) {
    const std::unique_ptr<CRunEnvironment> environment = LoadRunEnvironment(options.common);
    // The report is written when the run ends, which may be hours away: a folder that is
    // missing or shut is found before the first page.
    if (options.report) {
        if (const auto failure = CheckSiteReportFiles(*options.report)) {
            throw CInputError("cannot write the report: " + *failure);
        }
    }
    CSettingsRecord& record = environment->record;
    if (options.depth) {
        record.iHarvestingLevel = *options.depth;
    }
    if (options.recordUrls) {
        record.bSaveURLToAutoSaveFile = *options.recordUrls;
    }
    if (options.maxPages) {
        record.iMaxPagesPerRun = *options.maxPages;
    }

    g_stopRequested.store(false);
    CatchInterrupt();
    CFetchOptions fetchOptions;
    fetchOptions.cancel = &g_stopRequested;

    // The log shows each page already: the progress line would only break its lines.
    CRunProgress progress(options.common.quiet, !options.log);
    std::optional<CAutosaveFile> autosave;
    CRunLoopOptions loopOptions;
    loopOptions.delay = std::chrono::milliseconds(std::llround(options.delaySeconds * 1000));
    loopOptions.stop = &g_stopRequested;
    loopOptions.robotsFetch = HttpRobotsFetch(fetchOptions);
    // The JSON output holds the site report too; text output has only the keywords.
    const bool jsonOutput = options.common.format == EOutputFormat::Json;
    const bool buildReport = options.report.has_value() || jsonOutput;
    loopOptions.keywordSources = buildReport;
    if (options.autosave) {
        autosave.emplace(*options.autosave);
        loopOptions.autosave = &*autosave;
        loopOptions.recordUrls = record.bSaveURLToAutoSaveFile;
        loopOptions.rankOf = PageRankOf(record, fetchOptions);
        loopOptions.onAutosaveFailure = [&progress](const std::string& message) {
            progress.ClearLine();
            std::fprintf(stderr, "lze: warning: autosave failed, the run goes on: %s\n",
                         TerminalText(message).c_str());
        };
    }
    bool logEndsLine = true;
    if (options.log) {
        loopOptions.onLog = [&logEndsLine](std::string_view piece) {
            // Addresses in the log come from pages: shown safe for the terminal.
            const std::string shown = TerminalText(piece, true);
            std::fwrite(shown.data(), 1, shown.size(), stderr);
            std::fflush(stderr);
            logEndsLine = piece.empty() ? logEndsLine : piece.back() == '\n';
        };
    }

    const CHarvestRun* run = nullptr;
    loopOptions.onProgress = [&progress, &run] {
        if (run != nullptr) {
            progress.Update(run->Tally());
        }
    };

    const CLanguageDictionary& language = environment->language;
    CRunLoop loop(record, RunSettingsOf(record), HttpPageFetch(fetchOptions), loopOptions,
                  [&language](std::string_view text) { return language.Translate(text); });
    fill(loop.Run(), *environment);
    run = &loop.Run();
    CSiteReportBuilder reportBuilder;
    if (buildReport) {
        loop.Run().SetPageObserver(
            [&reportBuilder](const CFiledPage& page) { reportBuilder.OnPageFiled(page); });
    }
    const ERunResult result = loop.Execute();
    if (!logEndsLine) {
        std::fputc('\n', stderr);
    }

    std::optional<CSiteReport> report;
    StringList merged;
    std::vector<std::string_view> keywords;
    if (buildReport) {
        report = reportBuilder.Build();
        keywords = MergedKeywords(*report);
    } else {
        loop.Run().GetHarvestedKeywords(merged);
        keywords.assign(merged.begin(), merged.end());
    }
    const CRunTally tally = loop.Run().Tally();
    progress.Finish(tally, keywords.size(), result == ERunResult::Stopped);
    PrintKeywords(keywords, result, options.common.format, jsonOutput ? &*report : nullptr);
    std::fflush(stdout);
    if (options.report) {
        if (const auto failure = WriteSiteReport(*report, *options.report)) {
            std::fprintf(stderr, "lze: cannot write the report: %s\n",
                         TerminalText(*failure).c_str());
            return 1;
        }
    }
    if (g_stopRequested.load()) {
        return 130;
    }
    // Such a run printed nothing, and a script must not take that for a site without keywords.
    if (tally.HarvestedNoPage()) {
        std::fprintf(stderr, "lze: no page could be harvested (%d skipped, %d failed%s)\n",
                     tally.skipped, tally.failed, options.log ? "" : "; --log shows why");
        return 3;
    }
    return 0;
}

std::string ToEngineText(const std::string& utf8) {
    return Utf8ToWindows1251(utf8);
}

// The start addresses of a list, each once, in list order.
struct CAddressList {
    StringList addresses;
    std::unordered_set<std::string> seen;

    // Addresses as typed: what Windows-1251 lacks is percent-encoded, not transliterated.
    // A repeated address is dropped here already (the run would drop it too), so an endless
    // stream of one line costs no memory.
    void Add(std::string_view utf8Lines) {
        for (std::string& address : SplitWebPageList(AddressToWindows1251(utf8Lines, "utf-8"))) {
            if (seen.insert(address).second) {
                addresses.push_back(std::move(address));
            }
        }
    }
};

}  // namespace

int RunPagesCommand(const std::vector<std::string>& args) {
    const CRunOptions options = ParseRunOptions("pages", args);
    if (options.positional.empty() && !options.from) {
        throw CUsageError("pages takes one or more addresses, or --from FILE");
    }
    // The list is read as the entry dialog's text: one address per line. A list file is
    // read a line at a time, so its size costs only the addresses it holds.
    CAddressList list;
    for (const std::string& url : options.positional) {
        list.Add(url);
    }
    if (options.from) {
        ReadLocalLines(*options.from, options.maxListBytes,
                       [&list](std::string_view line) { list.Add(line); });
    }
    const StringList& addresses = list.addresses;
    return ExecuteRun(options, [&addresses](CHarvestRun& run, const CRunEnvironment&) {
        for (const std::string& address : addresses) {
            run.AddRoot(address);
        }
    });
}

int RunCrawlCommand(const std::vector<std::string>& args) {
    const CRunOptions options = ParseRunOptions("crawl", args);
    if (options.positional.size() != 1) {
        throw CUsageError("crawl takes one address");
    }
    // The harvest bar's address is used as typed.
    const std::string address = AddressToWindows1251(options.positional[0], "utf-8");
    return ExecuteRun(
        options, [&address](CHarvestRun& run, const CRunEnvironment&) { run.AddRoot(address); });
}

int RunSearchCommand(const std::vector<std::string>& args) {
    const CRunOptions options = ParseRunOptions("search", args);
    if (options.positional.empty()) {
        throw CUsageError("search takes an engine (google, yahoo, msn, rambler, yandex)");
    }
    const std::optional<ESearchEngine> engine = SearchEngineByName(options.positional[0]);
    if (!engine) {
        throw CUsageError("unknown search engine '" + options.positional[0] +
                          "' (google, yahoo, msn, rambler, yandex)");
    }
    // Each argument is read as the entry dialog's text, so "a, b" gives two phrases.
    StringList phrases;
    for (std::size_t i = 1; i < options.positional.size(); ++i) {
        for (std::string& phrase : SplitKeywordList(ToEngineText(options.positional[i]))) {
            phrases.push_back(std::move(phrase));
        }
    }
    if (phrases.empty()) {
        throw CUsageError("search takes one or more phrases after the engine");
    }
    return ExecuteRun(options, [&](CHarvestRun& run, const CRunEnvironment& environment) {
        const CSearchPrefix prefix = SearchPrefixFor(*engine, environment.record);
        if (!prefix.error.empty()) {
            throw CUsageError(prefix.error);
        }
        run.m_strSearchPrefix = prefix.prefix;
        for (const std::string& phrase : phrases) {
            run.AddQuery(phrase);
        }
    });
}

}  // namespace lze::cli
