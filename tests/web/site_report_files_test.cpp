// The report's files: CSV quoting by RFC 4180 and JSON, both read back by Python's own csv and
// json modules.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "../shell_run.h"
#include "pipeline/keyword_sources.h"
#include "web/site_report_files.h"

namespace lze {
namespace {

namespace fs = std::filesystem;

// One case per row: name becomes the test's name suffix, text is the input to CsvField and field
// is the exact string it must return.
struct CsvRow {
    const char* name;
    std::string text;
    std::string field;
};

class CsvFields : public ::testing::TestWithParam<CsvRow> {};

TEST_P(CsvFields, AreQuotedOnlyWhenTheyMustBe) {
    EXPECT_EQ(CsvField(GetParam().text), GetParam().field);
}

// The last lambda names each instance after row.name, so every name must be unique and a valid
// test identifier. Plain, empty and non-ASCII bytes come back bare; a comma, quote or line break
// wraps the field in quotes, and inner quotes are doubled, e.g. say "hi" becomes "say ""hi""".
INSTANTIATE_TEST_SUITE_P(
    Rows, CsvFields,
    ::testing::Values(CsvRow{"Plain", "blue widgets", "blue widgets"}, CsvRow{"Empty", "", ""},
                      CsvRow{"Comma", "a,b", "\"a,b\""},
                      CsvRow{"QuoteDoubled", "say \"hi\"", "\"say \"\"hi\"\"\""},
                      CsvRow{"LineBreaks", "a\r\nb\nc", "\"a\r\nb\nc\""},
                      CsvRow{"CyrillicAsIs", "\xD0\xBA\xD0\xBE\xD1\x82",
                             "\xD0\xBA\xD0\xBE\xD1\x82"}),
    [](const ::testing::TestParamInfo<CsvRow>& row) { return std::string(row.param.name); });

// A report whose texts hold everything CSV must quote; Windows-1251 inside, as the run has it.
CSiteReport TrickyReport() {
    // One page and two keywords, both keywords pointing at page 0, so every keyword row repeats
    // the awkward address.
    CSiteReport report;
    CReportPage page;
    // The comma and quotes force quoting in every CSV row that carries this address, in both
    // files.
    page.address = "http://s.example/a,b?q=\"x\"";
    page.depth = 1;
    page.keywords = 2;
    page.inbound = 3;
    page.outbound = 4;
    page.status = 200;
    // A CRLF inside a field must come back as CRLF, not be normalised to LF.
    page.failure = "line one\r\nline two";
    page.linkScore = 0.125;
    report.pages.push_back(page);
    // The fields are phrase, pages, first-page index into report.pages, source flags and
    // frequency; the expected output shows pages 5, frequency 12 and sources "h1 title body".
    report.keywords.push_back(
        CReportKeyword{"\xEA\xEE\xF2, \"cat\"", 5, 0, kSourceH1 | kSourceTitle | kSourceBody, 12});
    // No source flags: an empty CSV field and an empty JSON array.
    report.keywords.push_back(CReportKeyword{"two\nlines", 1, 0, 0, 0});
    return report;
}

// Writes the script into the test folder and runs it with stderr merged into stdout, so a Python
// traceback shows in the failed exit-code message; the output is returned even then.
std::string RunPython(const std::string& script, const fs::path& folder) {
    const fs::path file = folder / "read.py";
    std::ofstream(file) << script;
    const test::CShellRun run = test::RunShell("/usr/bin/python3 " + file.string() + " 2>&1");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    return run.out;
}

TEST(SiteReportFiles, CsvAndJsonReadBackByPythonGiveTheSameTexts) {
    // The process id keeps parallel test runs from sharing a folder.
    const fs::path folder =
        fs::temp_directory_path() / ("lze-report-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const CSiteReport report = TrickyReport();
    // nullopt means success; a .csv name produces the two files checked next rather than r.csv
    // itself.
    ASSERT_EQ(WriteSiteReport(report, (folder / "r.csv").string()), std::nullopt);
    ASSERT_EQ(WriteSiteReport(report, (folder / "r.json").string()), std::nullopt);
    ASSERT_TRUE(fs::exists(folder / "r-keywords.csv"));
    ASSERT_TRUE(fs::exists(folder / "r-pages.csv"));

    // Both files are printed back as JSON arrays of rows, ASCII-escaped, so the comparison
    // does not depend on the terminal's encoding.
    const std::string script =
        "import csv, json, sys\n"
        "def rows(name):\n"
        "    with open(name, newline='', encoding='utf-8') as f:\n"
        "        return list(csv.reader(f, strict=True))\n"
        "print(json.dumps(rows('" +
        (folder / "r-keywords.csv").string() +
        "')))\n"
        "print(json.dumps(rows('" +
        (folder / "r-pages.csv").string() +
        "')))\n"
        "with open('" +
        (folder / "r.json").string() +
        "', encoding='utf-8') as f:\n"
        "    report = json.load(f)\n"
        "print(json.dumps(report, sort_keys=True))\n";
    const std::string out = RunPython(script, folder);
    // Removed before the comparison, so a mismatch still leaves no folder behind.
    fs::remove_all(folder);

    const std::string address = R"(http://s.example/a,b?q=\"x\")";
    const std::string cat = R"(\u043a\u043e\u0442, \"cat\")";
    // CSV values come back as strings, JSON numbers as numbers; sort_keys puts the JSON keys in
    // alphabetical order, and 0.125 is exact in binary, so it prints identically.
    EXPECT_EQ(
        out,
        R"([["phrase", "pages", "frequency", "first_page", "sources"], [")" + cat +
            R"(", "5", "12", ")" + address + R"(", "h1 title body"], ["two\nlines", "1", "0", ")" +
            address + R"(", ""]])" + "\n" +
            R"([["address", "depth", "keywords", "inbound_links", "outbound_links", )" +
            R"("status", "failure", "link_score"], [")" + address +
            R"(", "1", "2", "3", "4", "200", "line one\r\nline two", "0.125"]])" + "\n" +
            R"({"keywords": [{"first_page": ")" + address + R"(", "frequency": 12, "pages": 5, )" +
            R"("phrase": ")" + cat + R"(", "sources": ["h1", "title", "body"]}, {"first_page": ")" +
            address +
            R"(", "frequency": 0, "pages": 1, "phrase": "two\nlines", "sources": []}], "pages": [{"address": ")" +
            address + R"(", "depth": 1, "failure": "line one\r\nline two", "inbound_links": 3, )" +
            R"("keywords": 2, "link_score": 0.125, "outbound_links": 4, "status": 200}]})" + "\n");
}

// A document that holds the report (lze --format json) takes the file's text on one line: its
// line breaks fall only between records, so dropping them leaves the same value; bytes that
// are not UTF-8 are replaced.
TEST(SiteReportFiles, TheJsonFileOnOneLineIsTheSameValue) {
    CSiteReport report = TrickyReport();
    // A second page whose address and failure hold bytes that are not UTF-8.
    report.pages.push_back(report.pages[0]);
    report.pages[1].address = "http://s.example/\xEA\xEE\xF2";
    report.pages[1].failure = "not UTF-8: \xFF";
    // Points the second keyword at the new page, so its address is written as first_page and can
    // be found below.
    report.keywords[1].firstPage = 1;
    const std::string file = SiteReportJson(report);
    std::string value = file;
    // If parsing still gives the same value, the removed line breaks lay only between tokens; the
    // phrase's own line break survives because inside a string it is written as an escape.
    std::erase(value, '\n');
    EXPECT_EQ(nlohmann::ordered_json::parse(value), nlohmann::ordered_json::parse(file));
    EXPECT_EQ(nlohmann::ordered_json::parse(value)["keywords"][1]["phrase"], "two\nlines");
    // The page address must appear as its UTF-8 form, not as the raw bytes it was stored with.
    EXPECT_NE(value.find("\"first_page\":\"http://s.example/\xD0\xBA\xD0\xBE\xD1\x82\""),
              std::string::npos)
        << value;
}

// A large report's JSON is made in pieces on several threads: the file and the text hold every
// record once and in order, the first and last pieces' joins included.
TEST(SiteReportFiles, ALargeReportsJsonKeepsEveryRecordInOrder) {
    CSiteReport report = TrickyReport();
    report.keywords.clear();
    // Sources alternate between single flags, so each record must list exactly one; pages cycle
    // through 0 to 6.
    for (int k = 0; k < 30000; ++k) {
        report.keywords.push_back(
            CReportKeyword{"phrase " + std::to_string(k), static_cast<std::size_t>(k % 7), 0,
                           static_cast<std::uint16_t>(k % 3 == 0 ? kSourceBody : kSourceAlt),
                           k});
    }
    const std::string text = SiteReportJson(report);
    const auto json = nlohmann::ordered_json::parse(text);
    ASSERT_EQ(json["keywords"].size(), report.keywords.size());
    // ASSERT stops at the first bad record instead of printing thousands, and streaming k names
    // its index.
    for (std::size_t k = 0; k < report.keywords.size(); ++k) {
        const auto& record = json["keywords"][k];
        ASSERT_EQ(record["phrase"], report.keywords[k].phrase) << k;
        ASSERT_EQ(record["pages"], report.keywords[k].pages) << k;
        ASSERT_EQ(record["frequency"], report.keywords[k].frequency) << k;
        ASSERT_EQ(record["sources"].size(), 1u) << k;
    }
    ASSERT_EQ(json["pages"].size(), 1u);
    EXPECT_EQ(json["pages"][0]["status"], 200);

    const fs::path file = fs::temp_directory_path() /
                          ("lze-report-large-" + std::to_string(::getpid()) + ".json");
    // Read in binary so the file is compared byte for byte with the text SiteReportJson returned.
    ASSERT_EQ(WriteSiteReport(report, file.string()), std::nullopt);
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    fs::remove(file);
    EXPECT_EQ(written, text);
}

// An unknown extension and a bare ".csv" with no stem both give no file names; writing into a
// missing folder returns an error instead of nullopt.
TEST(SiteReportFiles, OnlyCsvAndJsonNamesAreTaken) {
    EXPECT_EQ(SiteReportFiles("out.csv"),
              (std::vector<std::string>{"out-keywords.csv", "out-pages.csv"}));
    EXPECT_EQ(SiteReportFiles("out.json"), (std::vector<std::string>{"out.json"}));
    EXPECT_TRUE(SiteReportFiles("out.txt").empty());
    EXPECT_TRUE(SiteReportFiles(".csv").empty());
    EXPECT_NE(WriteSiteReport(CSiteReport{}, "/nonexistent-folder/r.json"), std::nullopt);
}

}  // namespace
}  // namespace lze
