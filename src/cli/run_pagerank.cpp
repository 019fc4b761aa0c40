// `lze pagerank URL`: the rank text of an address, or with --dry-run the request address.
#include <cstdio>

#include "cli/cli_help.h"
#include "cli/cli_options.h"
#include "cli/cli_text.h"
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
    if (dryRun) {
        PrintLine(PageRankRequestUrl(address, host));
        return 0;
    }
    // The window shows 0 for a query that failed; printed here, it read as a rank of 0.
    const std::optional<std::string> rank = QueryPageRank(address, host);
    if (!rank) {
        std::fprintf(stderr, "lze: the PageRank service %s did not answer\n",
                     TerminalText(host).c_str());
        return 3;
    }
    PrintLine(*rank);
    return 0;
}

}  // namespace lze::cli
