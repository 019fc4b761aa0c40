#include "web/site_report_files.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "app/atomic_file.h"
#include "app/file_handle.h"
#include "engine/charset.h"
#include "pipeline/keyword_sources.h"
#include "pipeline/ordered_workers.h"

namespace lze {

namespace {

// The shortest text that reads back as the same double.
std::string Number(double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A Windows-1251 text in UTF-8 at the end of out; most phrases are ASCII and are copied as
// they are.
void AppendUtf8(std::string& out, std::string_view cp1251) {
    if (IsAscii(cp1251)) {
        out.append(cp1251);
    } else {
        out += Windows1251ToUtf8(cp1251);
    }
}

// The sources field of each mask, made once: a run has few distinct masks.
class CSourcesTexts {
  public:
    const std::string& Of(std::uint16_t sources) {
        auto it = m_texts.find(sources);
        if (it == m_texts.end()) {
            std::string text;
            for (std::string_view name : KeywordSourceNames(sources)) {
                text += (text.empty() ? "" : " ") + std::string(name);
            }
            it = m_texts.emplace(sources, std::move(text)).first;
        }
        return it->second;
    }

  private:
    std::unordered_map<std::uint16_t, std::string> m_texts;
};

template <typename Integer>
void AppendNumber(std::string& out, Integer value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// Every page's address in UTF-8, converted once: many keywords name the same first page.
std::vector<std::string> Utf8Addresses(const CSiteReport& report) {
    std::vector<std::string> addresses;
    addresses.reserve(report.pages.size());
    for (const CReportPage& page : report.pages) {
        addresses.push_back(Windows1251ToUtf8(page.address));
    }
    return addresses;
}

const std::string& FirstPageOf(const CReportKeyword& keyword,
                               const std::vector<std::string>& addresses) {
    static const std::string kNone;
    return keyword.firstPage < addresses.size() ? addresses[keyword.firstPage] : kNone;
}

// The records of the JSON file. A record is filled again for the
// next keyword or page rather than made anew: its members keep their storage and are reached
// through pointers taken once (a lookup by name compares names), so a report of hundreds of
// thousands of keywords is written without as many small objects made and freed.
class CJsonRecords {
  public:
    // addresses: every page's address in UTF-8 (Utf8Addresses), kept by the caller.
    explicit CJsonRecords(const std::vector<std::string>& addresses) : m_addresses(addresses) {
        // All members first, in the records' order: a member added later could move the
        // others.
        m_keyword = {{"phrase", ""},
                     {"pages", 0},
                     {"frequency", 0},
                     {"first_page", ""},
                     {"sources", nlohmann::ordered_json::array()}};
        m_page = {{"address", ""},       {"depth", 0},  {"keywords", 0}, {"inbound_links", 0},
                  {"outbound_links", 0}, {"status", 0}, {"failure", ""}, {"link_score", 0.0}};
        m_pPhrase = &m_keyword["phrase"];
        m_pPages = &m_keyword["pages"];
        m_pFrequency = &m_keyword["frequency"];
        m_pFirstPage = &m_keyword["first_page"];
        m_pSources = &m_keyword["sources"];
        m_pAddress = &m_page["address"];
        m_pDepth = &m_page["depth"];
        m_pKeywords = &m_page["keywords"];
        m_pInbound = &m_page["inbound_links"];
        m_pOutbound = &m_page["outbound_links"];
        m_pStatus = &m_page["status"];
        m_pFailure = &m_page["failure"];
        m_pLinkScore = &m_page["link_score"];
    }
    CJsonRecords(const CJsonRecords&) = delete;
    CJsonRecords& operator=(const CJsonRecords&) = delete;

    const nlohmann::ordered_json& Keyword(const CReportKeyword& keyword) {
        if (IsAscii(keyword.phrase)) {
            Text(m_pPhrase).assign(keyword.phrase);
        } else {
            Text(m_pPhrase) = Windows1251ToUtf8(keyword.phrase);
        }
        *m_pPages = keyword.pages;
        *m_pFrequency = keyword.frequency;
        Text(m_pFirstPage).assign(FirstPageOf(keyword, m_addresses));
        // Few masks occur, and runs of keywords share one.
        if (keyword.sources != m_nSources) {
            *m_pSources = KeywordSourceNames(keyword.sources);
            m_nSources = keyword.sources;
        }
        return m_keyword;
    }

    const nlohmann::ordered_json& Page(std::size_t index, const CReportPage& page) {
        Text(m_pAddress).assign(m_addresses[index]);
        *m_pDepth = page.depth;
        *m_pKeywords = page.keywords;
        *m_pInbound = page.inbound;
        *m_pOutbound = page.outbound;
        *m_pStatus = page.status;
        Text(m_pFailure).assign(page.failure);
        *m_pLinkScore = page.linkScore;
        return m_page;
    }

  private:
    static std::string& Text(nlohmann::ordered_json* value) {
        return value->get_ref<std::string&>();
    }

    const std::vector<std::string>& m_addresses;
    nlohmann::ordered_json m_keyword;
    nlohmann::ordered_json m_page;
    nlohmann::ordered_json* m_pPhrase = nullptr;
    nlohmann::ordered_json* m_pPages = nullptr;
    nlohmann::ordered_json* m_pFrequency = nullptr;
    nlohmann::ordered_json* m_pFirstPage = nullptr;
    nlohmann::ordered_json* m_pSources = nullptr;
    nlohmann::ordered_json* m_pAddress = nullptr;
    nlohmann::ordered_json* m_pDepth = nullptr;
    nlohmann::ordered_json* m_pKeywords = nullptr;
    nlohmann::ordered_json* m_pInbound = nullptr;
    nlohmann::ordered_json* m_pOutbound = nullptr;
    nlohmann::ordered_json* m_pStatus = nullptr;
    nlohmann::ordered_json* m_pFailure = nullptr;
    nlohmann::ordered_json* m_pLinkScore = nullptr;
    std::uint16_t m_nSources = 0;  // the mask *m_pSources names
};

// Room for a text at once: a text of a large run would otherwise grow by doubling and hold up
// to twice its size. Phrases and addresses may double in UTF-8; perRecord covers the numbers,
// names and quotes of one record.
std::size_t RoomForKeywords(const CSiteReport& report, std::size_t begin, std::size_t end,
                            std::size_t perRecord) {
    std::size_t room = 256;
    for (std::size_t k = begin; k < end; ++k) {
        const CReportKeyword& keyword = report.keywords[k];
        room += 2 * keyword.phrase.size() + perRecord;
        if (keyword.firstPage < report.pages.size()) {
            room += 2 * report.pages[keyword.firstPage].address.size();
        }
    }
    return room;
}

std::size_t RoomForPages(const CSiteReport& report, std::size_t perRecord) {
    std::size_t room = 256;
    for (const CReportPage& page : report.pages) {
        room += 2 * page.address.size() + page.failure.size() + 2 * perRecord;
    }
    return room;
}

std::size_t RoomFor(const CSiteReport& report, std::size_t perRecord) {
    return RoomForKeywords(report, 0, report.keywords.size(), perRecord) +
           RoomForPages(report, perRecord);
}

// The JSON text in pieces that joined in order are the whole: the keyword records a few
// thousand at a time, then the pages. Each piece is made on its own (records, writer and
// text of its own), so pieces can be made at once on several threads. Record by record: a
// whole document tree of a large run would cost many times the report itself. Each record
// is written by the JSON library; only the brackets and commas between records are put
// here. A failure text comes from the fetch layer and may hold bytes that are not UTF-8:
// they are replaced.
class CJsonPieces {
  public:
    static constexpr std::size_t kKeywordsPerPiece = 8192;
    static constexpr std::size_t kPerRecord = 176;

    explicit CJsonPieces(const CSiteReport& report)
        : m_report(report), m_addresses(Utf8Addresses(report)) {}

    std::size_t Count() const { return KeywordPieces() + 1; }

    std::string Make(std::size_t piece) const {
        const std::size_t begin = piece * kKeywordsPerPiece;
        const std::size_t end = std::min(begin + kKeywordsPerPiece, m_report.keywords.size());
        const bool pagesPiece = piece == KeywordPieces();
        std::string json;
        json.reserve(pagesPiece ? RoomForPages(m_report, kPerRecord)
                                : RoomForKeywords(m_report, begin, end, kPerRecord));
        // The library's own writer (what dump() runs) appends every record straight to the
        // text, without a string per record.
        nlohmann::detail::serializer<nlohmann::ordered_json> writer(
            nlohmann::detail::output_adapter<char, std::string>(json), ' ',
            nlohmann::detail::error_handler_t::replace);
        auto dump = [&writer](const nlohmann::ordered_json& record) {
            writer.dump(record, false, false, 0);
        };
        CJsonRecords records(m_addresses);
        if (piece == 0) {
            json += "{\"keywords\":[";
        }
        if (!pagesPiece) {
            for (std::size_t i = begin; i < end; ++i) {
                json += i ? ",\n" : "\n";
                dump(records.Keyword(m_report.keywords[i]));
            }
            return json;
        }
        json += "\n],\"pages\":[";
        for (std::size_t i = 0; i < m_report.pages.size(); ++i) {
            json += i ? ",\n" : "\n";
            dump(records.Page(i, m_report.pages[i]));
        }
        json += "\n]}\n";
        return json;
    }

  private:
    std::size_t KeywordPieces() const {
        return (m_report.keywords.size() + kKeywordsPerPiece - 1) / kKeywordsPerPiece;
    }

    const CSiteReport& m_report;
    std::vector<std::string> m_addresses;
};

// Hands every piece of the JSON text to consume, in order, on this thread. A large report's
// pieces are made on two worker threads meanwhile: the library's escaping of every string
// is most of the time a report takes to write, and a run's crawling is over by then. The
// workers keep at most a few pieces ahead of consume, so a slow disk never makes them hold
// the whole text. An exception of consume or of a worker stops the workers and passes on.
void ForEachJsonPiece(const CSiteReport& report,
                      const std::function<void(std::string_view)>& consume) {
    const CJsonPieces pieces(report);
    const std::size_t count = pieces.Count();
    ForEachInOrder<std::string>(
        count, count <= 2 ? 1 : 2, [&pieces](std::size_t piece) { return pieces.Make(piece); },
        [&consume](std::size_t, std::string&& text) { consume(text); });
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

std::string ReportPathMessage(const std::string& path) {
    return "a report file ends in .csv or .json: " + path;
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
    std::string csv = "phrase,pages,frequency,first_page,sources\r\n";
    csv.reserve(RoomFor(report, 80));
    std::vector<std::string> firstPages = Utf8Addresses(report);
    for (std::string& address : firstPages) {
        address = CsvField(address);
    }
    CSourcesTexts sources;
    for (const CReportKeyword& keyword : report.keywords) {
        // The bytes that make a field quoted are ASCII, the same in either charset.
        if (keyword.phrase.find_first_of(",\"\r\n") == std::string::npos) {
            AppendUtf8(csv, keyword.phrase);
        } else {
            csv += CsvField(Windows1251ToUtf8(keyword.phrase));
        }
        csv += ',';
        AppendNumber(csv, keyword.pages);
        csv += ',';
        AppendNumber(csv, keyword.frequency);
        csv += ',';
        csv += FirstPageOf(keyword, firstPages);
        csv += ',';
        csv += sources.Of(keyword.sources);
        csv += "\r\n";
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
    std::string json;
    json.reserve(RoomFor(report, CJsonPieces::kPerRecord));
    ForEachJsonPiece(report, [&json](std::string_view piece) { json += piece; });
    return json;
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

std::optional<std::string> CheckSiteReportFiles(const std::string& path) {
    const std::vector<std::string> files = SiteReportFiles(path);
    if (files.empty()) {
        return ReportPathMessage(path);
    }
    try {
        for (const std::string& file : files) {
            CheckFileCanBeReplaced(file);
        }
    } catch (const CFileError& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

std::optional<std::string> WriteSiteReport(const CSiteReport& report, const std::string& path) {
    const std::vector<std::string> files = SiteReportFiles(path);
    if (files.empty()) {
        return ReportPathMessage(path);
    }
    try {
        if (files.size() == 1) {
            WriteFileAtomically(files[0], [&report](const WritePieceFn& write) {
                ForEachJsonPiece(report, write);
            });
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
