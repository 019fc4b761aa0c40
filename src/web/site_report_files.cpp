#include "web/site_report_files.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "app/atomic_file.h"
#include "app/file_handle.h"
#include "engine/charset.h"
#include "web/keyword_sources.h"

namespace lze {

namespace {

// The shortest text that reads back as the same double.
std::string Number(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string SourcesText(std::uint16_t sources) {
    std::string text;
    for (std::string_view name : KeywordSourceNames(sources)) {
        text += (text.empty() ? "" : " ") + std::string(name);
    }
    return text;
}

std::string FirstPageOf(const CSiteReport& report, const CReportKeyword& keyword) {
    return keyword.firstPage < report.pages.size()
               ? Windows1251ToUtf8(report.pages[keyword.firstPage].address)
               : std::string();
}

// Room for the whole file at once: a text of a large run would otherwise grow by doubling
// and hold up to twice its size. Phrases and addresses may double in UTF-8; perRecord covers
// the numbers, names and quotes of one record.
std::size_t RoomFor(const CSiteReport& report, std::size_t perRecord) {
    std::size_t room = 256;
    for (const CReportKeyword& keyword : report.keywords) {
        room += 2 * keyword.phrase.size() + perRecord;
        if (keyword.firstPage < report.pages.size()) {
            room += 2 * report.pages[keyword.firstPage].address.size();
        }
    }
    for (const CReportPage& page : report.pages) {
        room += 2 * page.address.size() + page.failure.size() + 2 * perRecord;
    }
    return room;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::string CsvField(std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string field = "\"";
    for (char c : text) {
        field += c;
        if (c == '"') {
            field += '"';
        }
    }
    return field + '"';
}

std::string SiteReportKeywordsCsv(const CSiteReport& report) {
    std::string csv = "phrase,pages,first_page,sources\r\n";
    csv.reserve(RoomFor(report, 64));
    for (const CReportKeyword& keyword : report.keywords) {
        csv += CsvField(Windows1251ToUtf8(keyword.phrase)) + ',' + std::to_string(keyword.pages) +
               ',' + CsvField(FirstPageOf(report, keyword)) + ',' + SourcesText(keyword.sources) +
               "\r\n";
    }
    return csv;
}

std::string SiteReportPagesCsv(const CSiteReport& report) {
    std::string csv =
        "address,depth,keywords,inbound_links,outbound_links,status,failure,link_score\r\n";
    for (const CReportPage& page : report.pages) {
        csv += CsvField(Windows1251ToUtf8(page.address)) + ',' + std::to_string(page.depth) + ',' +
               std::to_string(page.keywords) + ',' + std::to_string(page.inbound) + ',' +
               std::to_string(page.outbound) + ',' + std::to_string(page.status) + ',' +
               CsvField(page.failure) + ',' + Number(page.linkScore) + "\r\n";
    }
    return csv;
}

std::string SiteReportJson(const CSiteReport& report) {
    // Record by record: a whole document tree of a large run would cost many times the
    // report itself. Each record is written by the JSON library; only the brackets and
    // commas between records are put here. A failure text comes from the fetch layer and
    // may hold bytes that are not UTF-8: they are replaced.
    auto dump = [](const nlohmann::ordered_json& record) {
        return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    };
    std::string json = "{\"keywords\":[";
    json.reserve(RoomFor(report, 160));
    for (std::size_t i = 0; i < report.keywords.size(); ++i) {
        const CReportKeyword& keyword = report.keywords[i];
        json += i ? ",\n" : "\n";
        json += dump({{"phrase", Windows1251ToUtf8(keyword.phrase)},
                      {"pages", keyword.pages},
                      {"first_page", FirstPageOf(report, keyword)},
                      {"sources", KeywordSourceNames(keyword.sources)}});
    }
    json += "\n],\"pages\":[";
    for (std::size_t i = 0; i < report.pages.size(); ++i) {
        const CReportPage& page = report.pages[i];
        json += i ? ",\n" : "\n";
        json += dump({{"address", Windows1251ToUtf8(page.address)},
                      {"depth", page.depth},
                      {"keywords", page.keywords},
                      {"inbound_links", page.inbound},
                      {"outbound_links", page.outbound},
                      {"status", page.status},
                      {"failure", page.failure},
                      {"link_score", page.linkScore}});
    }
    return json + "\n]}\n";
}

std::vector<std::string> SiteReportFiles(const std::string& path) {
    if (EndsWith(path, ".json")) {
        return {path};
    }
    if (EndsWith(path, ".csv")) {
        const std::string stem = path.substr(0, path.size() - 4);
        return {stem + "-keywords.csv", stem + "-pages.csv"};
    }
    return {};
}

std::optional<std::string> WriteSiteReport(const CSiteReport& report, const std::string& path) {
    const std::vector<std::string> files = SiteReportFiles(path);
    if (files.empty()) {
        return "a report file ends in .csv or .json: " + path;
    }
    try {
        if (files.size() == 1) {
            WriteFileAtomically(files[0], SiteReportJson(report));
        } else {
            WriteFileAtomically(files[0], SiteReportKeywordsCsv(report));
            WriteFileAtomically(files[1], SiteReportPagesCsv(report));
        }
    } catch (const CFileError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

}  // namespace lze
