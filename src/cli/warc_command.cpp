#include "cli/warc_command.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>

#include "cli/cli_options.h"
#include "cli/json_output.h"
#include "cli/run_settings.h"
#include "engine/charset.h"
#include "engine/keyword_counter.h"
#include "fetch/body_collector.h"
#include "pipeline/ordered_workers.h"
#include "pipeline/page_harvest.h"
#include "warc/warc_pages.h"

namespace lze::cli {

namespace {

struct CWarcOptions {
    CCommonOptions common;
    bool links = false;
    std::size_t jobs = DefaultJobs();
    std::vector<std::string> archives;
};

CWarcOptions ParseWarcOptions(const CParsedArguments& parsed) {
    CWarcOptions options;
    // JSON Lines unless text is asked for: a stream of pages feeds other tools.
    options.common.format = EOutputFormat::Json;
    for (const auto& [name, value] : parsed.options) {
        if (ApplyCommonOption(name, value, options.common)) {
            continue;
        }
        if (name == "--warc") {
            options.archives.push_back(value);
        } else if (name == "--links") {
            options.links = true;
        } else if (name == "--jobs") {
            options.jobs = ParseJobs(value);
        } else if (name == "--url") {
            throw CUsageError("--warc takes each page's address from its record, not --url");
        } else if (name == "--charset") {
            throw CUsageError("--warc takes each page's charset from its record, not --charset");
        } else {
            throw CUsageError("--warc harvests archives only, not '" + std::string(name) + "'");
        }
    }
    if (!parsed.operands.empty()) {
        throw CUsageError("--warc harvests archives only, not '" + parsed.operands[0] + "'");
    }
    return options;
}

std::string SkippedText(const std::map<std::string, std::uint64_t>& skipped) {
    std::string text;
    for (const auto& [why, count] : skipped) {
        text += (text.empty() ? "" : ", ") + std::to_string(count) + " " + why;
    }
    return text.empty() ? "none" : text;
}

// Harvests one archive; returns false when it cannot be opened or is damaged (a malformed
// record, a file cut short, broken compression): its good pages are printed all the same,
// but a script must be able to tell a damaged archive from a whole one. A broken answer the
// archive recorded faithfully is only reported.
bool HarvestArchive(const std::string& name, const CWarcOptions& options,
                    const CHarvestSettings& settings, std::set<std::string>& merged) {
    std::ifstream file;
    if (name != "-") {
        file.open(name, std::ios::binary);
        if (!file) {
            std::fprintf(stderr, "lze: cannot read %s\n", name.c_str());
            return false;
        }
    }
    std::istream& in = name == "-" ? std::cin : file;
    // Bodies past the fetch's read cap are cut there, as a fetch of the page would cut them.
    CWarcPageReader reader(in, kMaxPageBytes);
    auto printErrors = [&] {
        for (const std::string& error : reader.TakeErrors()) {
            std::fprintf(stderr, "lze: %s: %s\n", name.c_str(), error.c_str());
        }
    };
    // The harvesting threads read the archive in turn, each harvesting its page while the
    // next one reads; the pages are printed in the archive's order.
    const bool json = options.common.format == EOutputFormat::Json;
    // A page's JSON line, or its items for the merged list.
    struct CPageOutput {
        std::string line;
        StringList items;
    };
    ForEachStreamedInOrder<CWarcPage, CPageOutput>(
        [&](CWarcPage& page) {
            const bool read = reader.Next(page);
            printErrors();
            return read;
        },
        options.jobs,
        [&](CWarcPage&& page) {
            CPageDelivery delivery{page.url, std::move(page.body), false, false};
            delivery.headerCharset = CharsetOfContentType(page.contentType);
            CPageHarvest harvest;
            harvest.OnPageLoaded(std::move(delivery), settings);
            CPageOutput output;
            if (json) {
                output.line = JsonLine(PageJson(harvest, page.url, options.links));
            } else {
                output.items =
                    std::move(options.links ? harvest.m_resultUrls : harvest.m_pageKeywords);
            }
            return output;
        },
        [&](CPageOutput&& output) {
            if (json) {
                std::fwrite(output.line.data(), 1, output.line.size(), stdout);
            } else {
                merged.insert(std::make_move_iterator(output.items.begin()),
                              std::make_move_iterator(output.items.end()));
            }
        });
    printErrors();
    std::fprintf(stderr, "lze: %s: %llu pages, %.1f MB; skipped: %s; %llu errors\n", name.c_str(),
                 static_cast<unsigned long long>(reader.Pages()),
                 static_cast<double>(reader.BytesRead()) / 1e6,
                 SkippedText(reader.Skipped()).c_str(),
                 static_cast<unsigned long long>(reader.Errors()));
    return reader.DamageErrors() == 0;
}

}  // namespace

bool IsWarcHarvest(const CParsedArguments& parsed) {
    for (const auto& option : parsed.options) {
        if (option.first == "--warc") {
            return true;
        }
    }
    return false;
}

int RunWarcHarvest(const CParsedArguments& parsed) {
    const CWarcOptions options = ParseWarcOptions(parsed);
    const std::unique_ptr<CRunEnvironment> environment = LoadRunEnvironment(options.common);
    const CHarvestSettings& settings = environment->record;
    std::ios::sync_with_stdio(false);
    std::set<std::string> merged;
    int exitCode = 0;
    for (const std::string& name : options.archives) {
        if (!HarvestArchive(name, options, settings, merged)) {
            exitCode = 1;
        }
    }
    if (options.common.format == EOutputFormat::Text) {
        // As a run ends: the keywords of all pages, sorted, each once.
        StringList all(merged.begin(), merged.end());
        merged.clear();
        SortAlphabetically(all);
        MergeDuplicates(all, nullptr);
        for (const std::string& item : all) {
            PrintLine(item);
        }
    }
    std::fflush(stdout);
    return exitCode;
}

}  // namespace lze::cli
