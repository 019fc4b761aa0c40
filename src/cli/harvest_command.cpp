// `lze harvest`: each file (or standard input) harvested as one fetched page.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "cli/cli_help.h"
#include "cli/cli_text.h"
#include "cli/commands.h"
#include "cli/json_output.h"
#include "cli/local_input.h"
#include "cli/run_progress.h"
#include "cli/run_settings.h"
#include "cli/warc_command.h"
#include "engine/charset.h"
#include "pipeline/ordered_workers.h"
#include "pipeline/page_harvest.h"

namespace lze::cli {

namespace {

struct CHarvestOptions {
    CCommonOptions common;
    std::optional<std::string> url;
    std::string charset;  // for pages that name none
    bool links = false;
    std::uint64_t maxPageBytes = kDefaultMaxPageBytes;
    std::size_t jobs = DefaultJobs();
    std::vector<std::string> files;
};

CHarvestOptions ParseHarvestOptions(const CParsedArguments& parsed) {
    CHarvestOptions options;
    for (const auto& [name, value] : parsed.options) {
        if (ApplyCommonOption(name, value, options.common)) {
            continue;
        }
        if (name == "--url") {
            options.url = value;
        } else if (name == "--links") {
            options.links = true;
        } else if (name == "--charset") {
            if (!IsKnownCharset(value)) {
                throw CUsageError("--charset: unknown charset '" + value + "'");
            }
            options.charset = value;
        } else if (name == "--max-page-size") {
            options.maxPageBytes = ParseByteSize(std::string(name), value);
        } else if (name == "--jobs") {
            options.jobs = ParseJobs(value);
        }
    }
    options.files = parsed.operands;
    if (options.files.empty()) {
        options.files.push_back("-");
    }
    return options;
}

// Streams (standard input, pipes, FIFOs, devices) give their bytes to whoever reads first:
// two of them, perhaps the same one by two names, read at once could each get part of the
// other's. Regular files can be read in any order.
bool HasSeveralStreams(const std::vector<std::string>& names) {
    int streams = 0;
    for (const std::string& name : names) {
        struct stat info {};
        const int result = name == "-" ? ::fstat(STDIN_FILENO, &info) : ::stat(name.c_str(), &info);
        if (result != 0 || !S_ISREG(info.st_mode)) {
            ++streams;  // or unreadable: it fails in its turn, either way
        }
    }
    return streams > 1;
}

std::string DefaultAddress(const std::string& name) {
    if (name == "-") {
        return "file:///dev/stdin";
    }
    std::error_code ec;
    auto absolute = std::filesystem::absolute(name, ec);
    return "file://" + (ec ? name : absolute.string());
}

}  // namespace

int RunHarvestCommand(const std::vector<std::string>& args) {
    const CParsedArguments parsed = ParseArguments(*FindCommand("harvest"), args);
    if (IsWarcHarvest(parsed)) {
        return RunWarcHarvest(parsed);
    }
    const CHarvestOptions options = ParseHarvestOptions(parsed);
    const std::unique_ptr<CRunEnvironment> environment = LoadRunEnvironment(options.common);
    const CHarvestSettings& settings = environment->record;
    CRunProgress progress(options.common.quiet, true);
    CRunTally tally;
    tally.queued = static_cast<int>(options.files.size());
    std::size_t keywords = 0;
    progress.Update(tally);
    const bool json = options.common.format == EOutputFormat::Json;
    // The address as typed (UTF-8, or a file name's bytes); the engine holds it as
    // Windows-1251, with what that lacks percent-encoded, so its links come out as typed.
    const auto typedAddress = [&options](const std::string& name) {
        return options.url ? *options.url : DefaultAddress(name);
    };
    // A page's harvest and, for JSON, its line, made on the page's thread.
    struct CHarvestedFile {
        CPageHarvest harvest;
        std::string jsonLine;
    };
    // Files are read and harvested on several threads (they share the settings, which no
    // one changes meanwhile) and printed here in the order given, as one by one.
    ForEachInOrder<CHarvestedFile>(
        options.files.size(), HasSeveralStreams(options.files) ? 1 : options.jobs,
        [&](std::size_t i) {
            const std::string& name = options.files[i];
            CPageHarvest harvest;
            // Links cost a tag scan and a join per anchor: collected only when they are printed.
            CPageDelivery delivery{AddressToWindows1251(typedAddress(name), "utf-8"),
                                   ReadLocalPage(name, options.maxPageBytes), false, false};
            delivery.headerCharset = options.charset;
            delivery.collectLinks = options.links || json;
            delivery.keywordLines = !options.links && !json;
            harvest.OnPageLoaded(std::move(delivery), settings);
            std::string line =
                json ? JsonLine(PageJson(harvest, ValidUtf8(typedAddress(name)), true)) : "";
            return CHarvestedFile{std::move(harvest), std::move(line)};
        },
        [&](std::size_t, CHarvestedFile&& file) {
            const CPageHarvest& harvest = file.harvest;
            if (json) {
                std::fwrite(file.jsonLine.data(), 1, file.jsonLine.size(), stdout);
            } else if (options.links) {
                PrintLines(harvest.m_resultUrls);
            } else {
                PrintLineText(harvest.m_keywordLines.Text());
            }
            keywords += harvest.m_pageKeywords.size() + harvest.m_keywordLines.Count();
            ++tally.visited;
            --tally.queued;
            progress.Update(tally);
        });
    progress.Finish(tally, keywords, false);
    return 0;
}

}  // namespace lze::cli
