// The harvest run commands of `lze`: pages, crawl, search, and the page rank query.
#pragma once

#include <string>
#include <vector>

namespace lze::cli {

int RunPagesCommand(const std::vector<std::string>& args);
int RunCrawlCommand(const std::vector<std::string>& args);
int RunSearchCommand(const std::vector<std::string>& args);
int RunPageRankCommand(const std::vector<std::string>& args);

}  // namespace lze::cli
