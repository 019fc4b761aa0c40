// `lze pagerank URL`: the rank text of an address, or with --dry-run the request address.
#include <cstdio>

#include "cli/cli_options.h"
#include "cli/run_commands.h"
#include "cli/run_settings.h"
#include "engine/charset.h"
#include "fetch/page_rank.h"

namespace lze::cli {

int RunPageRankCommand(const std::vector<std::string>& args) {
    CCommonOptions common;
    bool dryRun = false;
    std::vector<std::string> addresses;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (ParseCommonOption(args, i, common)) {
            continue;
        }
        if (args[i] == "--dry-run") {
            dryRun = true;
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            throw CUsageError("unknown option " + args[i]);
        } else {
            addresses.push_back(args[i]);
        }
    }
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
