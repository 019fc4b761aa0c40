// `lze pagerank URL`: the rank text of an address, or with --dry-run the request address.
#include <cstdio>

#include "cli/cli_help.h"
#include "cli/cli_options.h"
#include "cli/run_commands.h"
#include "cli/run_settings.h"
#include "engine/charset.h"
#include "fetch/page_rank.h"

namespace lze::cli {

int RunPageRankCommand(const std::vector<std::string>& args) {
    const CParsedArguments parsed = ParseArguments(*FindCommand("pagerank"), args);
    CCommonOptions common;
    bool dryRun = false;
    for (const auto& [name, value] : parsed.options) {
        if (!ApplyCommonOption(name, value, common) && name == "--dry-run") {
            dryRun = true;
        }
    }
    const std::vector<std::string>& addresses = parsed.operands;
    if (addresses.size() != 1) {
        throw CUsageError("pagerank takes one address");
    }
    const std::unique_ptr<CRunEnvironment> environment = LoadRunEnvironment(common);
    const std::string address = Utf8ToWindows1251(addresses[0]);
    const std::string& host = environment->record.sPageRankHost;
    PrintLine(dryRun ? PageRankRequestUrl(address, host) : GetPageRank(address, true, host));
    return 0;
}

}  // namespace lze::cli
