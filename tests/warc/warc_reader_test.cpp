// WARC records as a stream: well-formed and malformed headers, skipped records, gzip layouts.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "warc/warc_pages.h"
#include "warc_test_support.h"

namespace lze {
namespace {

using test::Compress;
using test::HttpAnswer;
using test::ResponseRecord;
using test::WarcRecord;

struct CStreamResult {
    std::vector<std::string> pages;  // "url body"
    std::vector<std::string> errors;
    std::string skipped;  // "why count" pairs, by why
    std::uint64_t damage = 0;
};

CStreamResult ReadAll(const std::string& bytes, std::size_t maxPageBytes = 1 << 20) {
    std::istringstream in(bytes);
    CWarcPageReader reader(in, maxPageBytes);
    CStreamResult result;
    CWarcPage page;
    while (reader.Next(page)) {
        result.pages.push_back(page.url + " " + page.body);
    }
    result.errors = reader.TakeErrors();
    result.damage = reader.DamageErrors();
    for (const auto& [why, count] : reader.Skipped()) {
        result.skipped += (result.skipped.empty() ? "" : ", ") + why + " " + std::to_string(count);
    }
    return result;
}

const std::string kGood = ResponseRecord("http://a.example/", HttpAnswer("<title>A</title>"));
const std::string kGoodPage = "http://a.example/ <title>A</title>";

std::string WithLength(const std::string& length, const std::string& block) {
    return "WARC/1.0\r\nWARC-Type: response\r\nWARC-Target-URI: http://bad.example/\r\n"
           "Content-Type: application/http\r\nContent-Length: " +
           length + "\r\n\r\n" + block + "\r\n\r\n";
}

// Each malformed record gives one error line naming its offset, and the stream goes on.
TEST(WarcReader, RecordsWellFormedAndMalformed) {
    const std::string answer = HttpAnswer("<b>x</b>");
    struct CRow {
        const char* name;
        std::string bytes;
        std::vector<std::string> pages;
        std::vector<std::string> errors;  // a fragment of each error line, in order
        std::string skipped;
        // Of the errors, those about the archive itself rather than an answer it recorded.
        std::uint64_t damage;
    };
    const std::string hugeField = "X-Big: " + std::string(1 << 20, 'a') + "\r\n";
    const std::vector<CRow> rows = {
        {"two pages, 1.0 and 1.1, brackets around the address",
         kGood + WarcRecord("response",
                            "WARC-Target-URI: <http://b.example/x>\r\n"
                            "Content-Type: application/http;msgtype=response\r\n",
                            answer, "WARC/1.1"),
         {kGoodPage, "http://b.example/x <b>x</b>"},
         {},
         "",
         0},
        {"blank lines between records are allowed",
         "\r\n" + kGood + "\r\n\r\n" + kGood,
         {kGoodPage, kGoodPage},
         {},
         "",
         0},
        {"header cut by the end of the file",
         kGood + "WARC/1.0\r\nWARC-Type: response\r\nCont",
         {kGoodPage},
         {"record at offset " + std::to_string(kGood.size()) + ": the file ends inside the header"},
         "",
         1},
        {"block cut by the end of the file",
         kGood + WithLength("100", answer),
         {kGoodPage},
         {"record at offset " + std::to_string(kGood.size()) +
          ": the file ends inside the block (Content-Length 100, "},
         "",
         1},
        {"a record that claims 10 GB",
         kGood + WithLength("10737418240", answer),
         {kGoodPage},
         {"the file ends inside the block (Content-Length 10737418240, "},
         "",
         1},
        {"length not a number",
         WithLength("12x", answer) + kGood,
         {kGoodPage},
         {"record at offset 0: Content-Length '12x' is not a length"},
         "",
         1},
        {"negative length",
         WithLength("-5", answer) + kGood,
         {kGoodPage},
         {"Content-Length '-5' is not a length"},
         "",
         1},
        {"length past 64 bits",
         WithLength("123456789012345678901234", answer) + kGood,
         {kGoodPage},
         {"is not a length"},
         "",
         1},
        {"no length",
         "WARC/1.0\r\nWARC-Type: response\r\n\r\n" + answer + "\r\n\r\n" + kGood,
         {kGoodPage},
         {"record at offset 0: no Content-Length"},
         "",
         1},
        {"length shorter than the block",
         WithLength("20", answer) + kGood,
         {kGoodPage},
         {"record at offset 0: HTTP header without its end",
          "record at offset 0: the block of Content-Length 20 is not followed by CR LF CR LF"},
         "",
         1},
        {"a header of 1 MB",
         WarcRecord("response", hugeField, answer) + kGood,
         {kGoodPage},
         {"record at offset 0: header longer than 262144 bytes"},
         "",
         1},
        {"bytes before the first record",
         "garbage line\r\nmore\r\n" + kGood,
         {kGoodPage},
         {"record at offset 0: no WARC version line"},
         "",
         1},
        {"header line without a name",
         "WARC/1.0\r\nno colon here\r\n\r\n" + kGood,
         {kGoodPage},
         {"header line without a field name"},
         "",
         1},
        {"zero-length records",
         WarcRecord("warcinfo", "", "") + ResponseRecord("http://z/", ""),
         {},
         {"record at offset " + std::to_string(WarcRecord("warcinfo", "", "").size()) +
          ": empty response record"},
         "warcinfo 1",
         0},
        {"resource records are no HTTP answers",
         WarcRecord("resource", "WARC-Target-URI: file:///a.html\r\nContent-Type: text/html\r\n",
                    "<title>R</title>") +
             kGood,
         {kGoodPage},
         {},
         "resource 1",
         0},
        {"a response of another protocol",
         WarcRecord("response", "WARC-Target-URI: dns:a.example\r\nContent-Type: text/dns\r\n",
                    "20260101 a.example. 300 IN A 10.0.0.1"),
         {},
         {},
         "not HTTP 1",
         0},
        {"requests, metadata, other statuses and media types",
         WarcRecord("request", "", "GET / HTTP/1.1\r\n\r\n") + WarcRecord("metadata", "", "x") +
             ResponseRecord("http://n/", HttpAnswer("gone", "", "404 Not Found")) +
             ResponseRecord("http://r/", HttpAnswer("", "Location: /x\r\n", "301 Moved")) +
             ResponseRecord("http://i/", HttpAnswer("\x89PNG", "", "200 OK", "image/png")) +
             ResponseRecord("http://t/", HttpAnswer("plain", "", "200 OK", "text/plain")) +
             ResponseRecord("http://x/",
                            HttpAnswer("<p>x</p>", "", "200 OK", "application/xhtml+xml")),
         {"http://x/ <p>x</p>"},
         {},
         "metadata 1, not HTML 2, request 1, status 301 1, status 404 1",
         0},
        {"a response without an HTTP status line",
         ResponseRecord("http://q/", "not http at all\r\n\r\nbody") + kGood,
         {kGoodPage},
         {"record at offset 0: no HTTP status line"},
         "",
         0},
        {"an HTTP head that never ends",
         ResponseRecord("http://q/", "HTTP/1.1 200 OK\r\nA: b"),
         {},
         {"HTTP header without its end"},
         "",
         0},
        {"a gzip body the server broke",
         ResponseRecord("http://g/", HttpAnswer("not gzip", "Content-Encoding: gzip\r\n")) + kGood,
         {kGoodPage},
         {"record at offset 0: "},
         "",
         0},
        {"an HTTP head with bare LFs",
         ResponseRecord("http://l/", "HTTP/1.0 200 OK\nContent-Type: text/html\n\n<i>l</i>"),
         {"http://l/ <i>l</i>"},
         {},
         "",
         0},
    };
    for (const CRow& row : rows) {
        const CStreamResult result = ReadAll(row.bytes);
        EXPECT_EQ(result.pages, row.pages) << row.name;
        ASSERT_EQ(result.errors.size(), row.errors.size())
            << row.name << ": " << ::testing::PrintToString(result.errors);
        for (std::size_t i = 0; i < row.errors.size(); ++i) {
            EXPECT_NE(result.errors[i].find(row.errors[i]), std::string::npos)
                << row.name << ": " << result.errors[i];
        }
        EXPECT_EQ(result.skipped, row.skipped) << row.name;
        EXPECT_EQ(result.damage, row.damage) << row.name;
    }
}

// The same records as one plain stream, one gzip member per record (as archives are
// published), and one gzip stream for the whole file.
TEST(WarcReader, PlainAndGzipLayoutsGiveTheSamePages) {
    const std::vector<std::string> records = {
        WarcRecord("warcinfo", "", "software: test\r\n"), kGood,
        ResponseRecord("http://b.example/", HttpAnswer(std::string(200'000, 'b'))), kGood};
    std::string plain;
    std::string perRecord;
    for (const std::string& record : records) {
        plain += record;
        perRecord += Compress(record);
    }
    const CStreamResult expected = ReadAll(plain);
    ASSERT_EQ(expected.pages.size(), 3u);
    for (const std::string& bytes : {perRecord, Compress(plain)}) {
        const CStreamResult result = ReadAll(bytes);
        EXPECT_EQ(result.pages, expected.pages);
        EXPECT_TRUE(result.errors.empty()) << result.errors.front();
        EXPECT_EQ(result.skipped, "warcinfo 1");
    }
}

// A broken member loses its record only; the error names where the damage is.
TEST(WarcReader, BrokenGzipMemberIsReportedAndTheNextMemberRead) {
    const std::string first = Compress(kGood);
    std::string broken = Compress(ResponseRecord("http://broken/", HttpAnswer("xyz")));
    for (std::size_t i = 12; i < broken.size() - 8; ++i) {
        broken[i] = static_cast<char>(0xff);
    }
    const std::string last = Compress(ResponseRecord("http://c.example/", HttpAnswer("c")));
    const CStreamResult result = ReadAll(first + broken + last);
    EXPECT_EQ(result.pages, (std::vector<std::string>{kGoodPage, "http://c.example/ c"}));
    ASSERT_FALSE(result.errors.empty());
    EXPECT_NE(result.errors[0].find("gzip data broken at byte"), std::string::npos)
        << result.errors[0];
}

TEST(WarcReader, ErrorInAGzipFileNamesTheMemberOfTheRecord) {
    const std::string first = Compress(kGood);
    const CStreamResult result = ReadAll(first + Compress(WithLength("x", "")));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find("record at offset " + std::to_string(kGood.size()) +
                                    " (gzip member at byte " + std::to_string(first.size()) + ")"),
              std::string::npos)
        << result.errors[0];
}

TEST(WarcReader, GzipFileCutShortIsReported) {
    const std::string whole = Compress(kGood + kGood);
    const CStreamResult result = ReadAll(whole.substr(0, whole.size() - 10));
    EXPECT_EQ(result.pages.size(), 1u);
    ASSERT_FALSE(result.errors.empty());
    EXPECT_NE(result.errors[0].find("the file ends inside a gzip member"), std::string::npos)
        << result.errors[0];
}

// A page body is cut at the cap, as the fetch cuts it; the rest of its block is skipped.
TEST(WarcReader, BodyPastTheCapIsCut) {
    const std::string body = std::string(5000, 'p');
    const CStreamResult result =
        ReadAll(ResponseRecord("http://big/", HttpAnswer(body)) + kGood, 1000);
    EXPECT_EQ(result.pages,
              (std::vector<std::string>{"http://big/ " + body.substr(0, 1000), kGoodPage}));
    EXPECT_TRUE(result.errors.empty());
}

}  // namespace
}  // namespace lze
