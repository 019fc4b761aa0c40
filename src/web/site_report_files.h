// The site report as files: CSV (RFC 4180: fields quoted when they hold a comma, a quote or a
// line break, quotes doubled, lines ending in CR LF) or JSON, all text UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/site_report.h"

namespace lze {

// Header: phrase,pages,frequency,first_page,sources. frequency: the keyword's count in the
// body text, summed over its pages (0 for a keyword of tags only); sources: names of
// pipeline/keyword_sources.h, space-separated.
std::string SiteReportKeywordsCsv(const CSiteReport& report);
// Header: address,depth,keywords,inbound_links,outbound_links,status,failure,link_score
std::string SiteReportPagesCsv(const CSiteReport& report);
// {"keywords":[{"phrase","pages","frequency","first_page","sources":[names]}...],
// "pages":[{"address",...}...]}, the fields named as the CSV columns, one record a line.
std::string SiteReportJson(const CSiteReport& report);

// One CSV field, quoted only when it must be.
std::string CsvField(std::string_view text);

// The files a report path stands for: "NAME.json" itself; "NAME.csv" as NAME-keywords.csv
// and NAME-pages.csv. Any other ending: none (empty list).
std::vector<std::string> SiteReportFiles(const std::string& path);

// Writes the report to the files of the path, each replaced whole; the message of the first
// failure, or nothing.
std::optional<std::string> WriteSiteReport(const CSiteReport& report, const std::string& path);

// Whether WriteSiteReport could replace the files of the path, asked before the run that makes
// the report: the message of the first file it could not, or nothing.
std::optional<std::string> CheckSiteReportFiles(const std::string& path);

}  // namespace lze
