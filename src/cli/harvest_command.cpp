// `lze harvest`: each file (or standard input) harvested as one fetched page.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "cli/commands.h"
#include "cli/json_records.h"
#include "cli/run_settings.h"
#include "engine/charset.h"
#include "results/page_harvest.h"

namespace lze::cli {

namespace {

struct CHarvestOptions {
    CCommonOptions common;
    std::optional<std::string> url;
    bool links = false;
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

bool ReadInput(const std::string& name, std::string& bytes) {
    if (name == "-") {
        bytes.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return !std::cin.bad();
    }
    // One sized read: a page of many megabytes is not grown byte by byte.
    std::ifstream in(name, std::ios::binary | std::ios::ate);
    if (!in) {
        return false;
    }
    const std::streamoff size = in.tellg();
    if (size < 0) {
        return false;
    }
    bytes.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return !in.bad();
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
    const CHarvestOptions options = ParseHarvestOptions(args);
    const std::unique_ptr<CRunEnvironment> environment = LoadRunEnvironment(options.common);
    const CHarvestSettings& settings = environment->record;
    std::ios::sync_with_stdio(false);
    for (const std::string& name : options.files) {
        std::string bytes;
        if (!ReadInput(name, bytes)) {
            std::fprintf(stderr, "lze: cannot read %s\n", name.c_str());
            return 1;
        }
        CPageHarvest harvest;
        const std::string address = options.url ? *options.url : DefaultAddress(name);
        // Links cost a tag scan and a join per anchor: collected only when they are printed.
        CPageDelivery delivery{address, std::move(bytes), false, false};
        delivery.collectLinks = options.links || options.common.format == EOutputFormat::Json;
        harvest.OnPageLoaded(std::move(delivery), settings);
        if (options.common.format == EOutputFormat::Json) {
            std::printf("{\"url\":%s,", JsonString(address).c_str());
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
