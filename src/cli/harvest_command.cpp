// `lze harvest`: each file (or standard input) harvested as one fetched page.
#include <cstdio>
#include <filesystem>

#include "cli/cli_text.h"
#include "cli/commands.h"
#include "cli/json_records.h"
#include "cli/local_input.h"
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

CHarvestOptions ParseHarvestOptions(const std::vector<std::string>& args) {
    CHarvestOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (ParseCommonOption(args, i, options.common)) {
            continue;
        }
        if (arg == "--url") {
            options.url = TakeValue(args, i);
        } else if (arg == "--links") {
            options.links = true;
        } else if (arg == "--max-page-size") {
            options.maxPageBytes = ParseByteSize(arg, TakeValue(args, i));
        } else if (arg.size() > 1 && arg[0] == '-') {
            throw CUsageError("unknown option " + arg);
        } else {
            options.files.push_back(arg);
        }
    }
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

void PrintJsonList(const char* key, const StringList& items) {
    std::printf("\"%s\":[", key);
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string text = JsonString(Windows1251ToUtf8(items[i]));
        std::printf("%s%s", i ? "," : "", text.c_str());
    }
    std::printf("]");
}

}  // namespace

int RunHarvestCommand(const std::vector<std::string>& args) {
    if (IsWarcHarvest(args)) {
        return RunWarcHarvest(args);
    }
    const CHarvestOptions options = ParseHarvestOptions(args);
    const std::unique_ptr<CRunEnvironment> environment = LoadRunEnvironment(options.common);
    const CHarvestSettings& settings = environment->record;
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
            std::printf("{\"url\":%s,", JsonString(ValidUtf8(typed)).c_str());
            PrintJsonList("keywords", harvest.m_pageKeywords);
            std::printf(",");
            PrintJsonList("links", harvest.m_resultUrls);
            std::fputs(JsonRecordsMember(harvest).c_str(), stdout);
            std::printf("}\n");
        } else {
            PrintLines(options.links ? harvest.m_resultUrls : harvest.m_pageKeywords);
        }
    }
    return 0;
}

}  // namespace lze::cli
