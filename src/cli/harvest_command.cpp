// `lze harvest`: each file (or standard input) harvested as one fetched page.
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
#include "pipeline/page_harvest.h"

namespace lze::cli {

namespace {

struct CHarvestOptions {
    CCommonOptions common;
    std::optional<std::string> url;
    bool links = false;
    std::uint64_t maxPageBytes = kDefaultMaxPageBytes;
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
        } else if (name == "--max-page-size") {
            options.maxPageBytes = ParseByteSize(std::string(name), value);
        }
    }
    options.files = parsed.operands;
    if (options.files.empty()) {
        options.files.push_back("-");
    }
    return options;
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
    for (const std::string& name : options.files) {
        std::string bytes = ReadLocalPage(name, options.maxPageBytes);
        CPageHarvest harvest;
        // The address as typed (UTF-8, or a file name's bytes); the engine holds it as
        // Windows-1251, with what that lacks percent-encoded, so its links come out as typed.
        const std::string typed = options.url ? *options.url : DefaultAddress(name);
        // Links cost a tag scan and a join per anchor: collected only when they are printed.
        CPageDelivery delivery{AddressToEngineText(typed), std::move(bytes), false, false};
        delivery.collectLinks = options.links || options.common.format == EOutputFormat::Json;
        harvest.OnPageLoaded(std::move(delivery), settings);
        if (options.common.format == EOutputFormat::Json) {
            const std::string line = JsonLine(PageJson(harvest, ValidUtf8(typed), true));
            std::fwrite(line.data(), 1, line.size(), stdout);
        } else {
            PrintLines(options.links ? harvest.m_resultUrls : harvest.m_pageKeywords);
        }
        keywords += harvest.m_pageKeywords.size();
        ++tally.visited;
        --tally.queued;
        progress.Update(tally);
    }
    progress.Finish(tally, keywords, false);
    return 0;
}

}  // namespace lze::cli
