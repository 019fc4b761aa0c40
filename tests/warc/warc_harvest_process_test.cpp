// lze harvest --warc on a real archive: wget mirrors a site served here on 127.0.0.1 into a
// WARC file, and every page of it must give what `lze harvest --url URL FILE` gives for the
// page's own file.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "../shell_run.h"
#include "warc_test_support.h"

namespace {

namespace fs = std::filesystem;

using CRun = lze::test::CShellRun;

// Runs a shell command line and returns its exit code and standard output as one CShellRun.
CRun Shell(const std::string& command) {
    return lze::test::RunShell(command);
}

// Reads a whole file as bytes; a file that cannot be opened yields an empty string rather than an
// error.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pages of the site: path, file bytes, media type.
struct CSitePage {
    std::string path;
    std::string bytes;
    std::string contentType;
};

// The index page links to every other path, so wget's recursion reaches each of them. The charset
// comes from a meta tag, from the answer's header only, or from http-equiv in a subfolder. Chunked
// and gzip answers, two non-HTML files and a linked but unserved missing.html complete the set.
std::vector<CSitePage> SitePages() {
    return {
        {"/index.html",
         "<html><head><meta name=\"keywords\" content=\"garden tools, spades\">"
         "<title>Garden tools shop</title></head><body><h1>Strong garden spades</h1>"
         "<img src=\"logo.png\" alt=\"shop logo\"> Spades and rakes for every garden. "
         "<a href=\"cyrillic.html\">ru</a> <a href=\"sub/koi.html\">koi</a> "
         "<a href=\"header-charset.html\">h</a> "
         "<a href=\"chunked.html\">c</a> <a href=\"gzip.html\">g</a> "
         "<a href=\"missing.html\">m</a> <a href=\"notes.txt\">t</a></body></html>",
         "text/html"},
        {"/cyrillic.html",
         "<html><head><meta charset=\"utf-8\"><title>\xD0\xA1\xD0\xB0\xD0\xB4 \xD0\xB8 "
         "\xD0\xBE\xD0\xB3\xD0\xBE\xD1\x80\xD0\xBE\xD0\xB4</title></head><body>"
         "<h2>\xD0\xBB\xD0\xBE\xD0\xBF\xD0\xB0\xD1\x82\xD1\x8B</h2><a href=\"index.html\">"
         "home</a></body></html>",
         "text/html; charset=utf-8"},
        // UTF-8 that only the answer's header names, as many servers send a page.
        {"/header-charset.html",
         "<html><head><title>\xD0\x93\xD1\x80\xD1\x8F\xD0\xB4\xD0\xBA\xD0\xB8 \xD0\xB8 "
         "\xD1\x82\xD0\xB5\xD0\xBF\xD0\xBB\xD0\xB8\xD1\x86\xD1\x8B</title></head></html>",
         "text/html; charset=UTF-8"},
        {"/sub/koi.html",
         "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=koi8-r\">"
         "<title>\xf3\xc1\xc4 koi page</title></head><body title=\"a title attribute\">"
         "<a href=\"../index.html\">up</a></body></html>",
         "text/html"},
        {"/chunked.html",
         "<html><title>Sent in chunks</title><body><h3>chunked transfer words</h3></body></html>",
         "text/html"},
        {"/gzip.html",
         "<html><title>Sent compressed</title><body><h4>gzip body words</h4></body></html>",
         "text/html"},
        {"/notes.txt", "plain notes, not a page", "text/plain"},
        {"/logo.png", "\x89PNG\r\n\x1a\n", "image/png"},
    };
}

// Each test owns a temporary folder holding the site's files, the word lists, the config folders
// and the collected stderr. The site is served on a local port by a server thread started in SetUp
// and stopped in TearDown.
class WarcHarvestProcess : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's folders.
        m_dir = fs::temp_directory_path() / ("lze-warc-" + std::to_string(::getpid()));
        fs::create_directories(m_dir / "site" / "sub");
        fs::create_directories(m_dir / "data");
        // Two stop words with CRLF line ends and an empty filter list go in the data folder that
        // every run is given.
        std::ofstream(m_dir / "data" / "stopwords.txt", std::ios::binary) << "and\r\nfor\r\n";
        std::ofstream(m_dir / "data" / "filters.txt", std::ios::binary) << "";
        for (const CSitePage& page : SitePages()) {
            // Dropping the leading slash puts "/sub/koi.html" under site/sub, which was created
            // above; the server sends these same bytes.
            std::ofstream(m_dir / "site" / page.path.substr(1), std::ios::binary) << page.bytes;
            if (page.path == "/chunked.html") {
                // Chunked transfer coding, as a dynamic page is sent.
                m_server.Get(page.path, [page](const httplib::Request&, httplib::Response& res) {
                    res.set_chunked_content_provider(
                        page.contentType, [page](std::size_t, httplib::DataSink& sink) {
                            // The page goes out in 17-byte writes, with the last write holding
                            // what remains.
                            for (std::size_t i = 0; i < page.bytes.size(); i += 17) {
                                sink.write(page.bytes.data() + i,
                                           std::min<std::size_t>(17, page.bytes.size() - i));
                            }
                            sink.done();
                            return true;
                        });
                });
            } else if (page.path == "/gzip.html") {
                // Compressed although not asked for, as some servers do; wget keeps the bytes.
                m_server.Get(page.path, [page](const httplib::Request&, httplib::Response& res) {
                    res.set_header("Content-Encoding", "gzip");
                    res.set_content(lze::test::Compress(page.bytes), page.contentType);
                });
            } else {
                m_server.Get(page.path, [page](const httplib::Request&, httplib::Response& res) {
                    res.set_content(page.bytes, page.contentType);
                });
            }
        }
        // The root redirects to the index, so the crawl begins with a 302 answer, which the
        // summary later counts.
        m_server.Get("/", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/index.html");
        });
        // The server binds a free local port first, so the port is known before the listening
        // thread starts. ASSERT_GT ends SetUp when binding failed.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    void TearDown() override {
        // The server is stopped before the join; listen_after_bind does not return until then, so
        // the join would otherwise wait forever.
        m_server.stop();
        if (m_thread.joinable()) {
            m_thread.join();
        }
        fs::remove_all(m_dir);
    }

    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    // The XDG variables keep the binary's config and data inside the test folder. Stderr is
    // appended, not overwritten, so the err file collects the messages of every run in a test.
    CRun Lze(const std::string& arguments) {
        return Shell("XDG_CONFIG_HOME=" + (m_dir / "config").string() +
                     " XDG_DATA_HOME=" + (m_dir / "share").string() + " " + LZE_BINARY + " " +
                     arguments + " --data-dir " + (m_dir / "data").string() + " 2>>" +
                     (m_dir / "err").string());
    }

    fs::path m_dir;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

TEST_F(WarcHarvestProcess, EveryPageAsHarvestOfItsFile) {
    const fs::path warc = m_dir / "site";
    // wget adds ".warc.gz" to the name given, so the archive is site.warc.gz beside the site
    // folder; -r -l 3 follows the links from the root.
    const CRun wget =
        Shell(std::string(WGET_BINARY) + " -q --no-proxy --tries=1 --timeout=20 -r -l 3 -P " +
              (m_dir / "mirror").string() + " --warc-file=" + warc.string() +
              " --no-warc-keep-log " + Url("/") + " 2>&1");
    // wget exits 8 for the page answered 404; the archive is written all the same.
    ASSERT_TRUE(wget.exitCode == 0 || wget.exitCode == 8) << wget.exitCode << wget.out;
    // Both kinds of run get the same settings, so a page's line from the archive can be compared
    // with its line from the file.
    const std::string settings =
        " --set bShouldExtractKeywordsFromHTML=1 --set bGrabTagTitle=1 --set bGrabAlt=1 ";
    const CRun stream = Lze("harvest --warc " + warc.string() + ".warc.gz --links" + settings);
    ASSERT_EQ(stream.exitCode, 0) << ReadFile(m_dir / "err");

    std::map<std::string, std::string> lines;  // url -> JSON line
    std::istringstream in(stream.out);
    for (std::string line; std::getline(in, line);) {
        // The 7 skipped characters are "\"url\":\"", and the URL runs to the next quote. Keying by
        // URL makes the comparison independent of output order.
        const std::size_t start = line.find("\"url\":\"") + 7;
        lines[line.substr(start, line.find('"', start) - start)] = line;
    }
    std::size_t pages = 0;
    for (const CSitePage& page : SitePages()) {
        const bool html = page.contentType.starts_with("text/html");
        const auto found = lines.find(Url(page.path));
        // An HTML page must have a line, and a non-HTML one must not.
        ASSERT_EQ(found != lines.end(), html) << page.path << "\n" << stream.out;
        if (!html) {
            continue;
        }
        ++pages;
        // The file alone does not know the charset its answer named: --charset tells it.
        const std::size_t charset = page.contentType.find("charset=");
        // The value after "charset=" (8 characters) is passed on: "text/html; charset=UTF-8" gives
        // " --charset UTF-8".
        const std::string charsetOption =
            charset == std::string::npos ? ""
                                         : " --charset " + page.contentType.substr(charset + 8);
        const CRun file =
            Lze("harvest --format json --url " + Url(page.path) + settings + charsetOption + " " +
                (m_dir / "site" / page.path.substr(1)).string());
        // The archive line must equal the single-file run's output byte for byte, apart from that
        // output's final newline.
        EXPECT_EQ(found->second + "\n", file.out) << page.path;
        EXPECT_NE(file.out.find("\"keywords\":[\""), std::string::npos) << page.path;
    }
    EXPECT_EQ(lines.size(), pages) << stream.out;
    const std::string err = ReadFile(m_dir / "err");
    // The six HTML pages are harvested. notes.txt and logo.png make the two "not HTML" records.
    EXPECT_NE(err.find(": 6 pages,"), std::string::npos) << err;
    EXPECT_NE(err.find("1 status 302"), std::string::npos) << err;
    // robots.txt and the missing page.
    EXPECT_NE(err.find("2 status 404"), std::string::npos) << err;
    EXPECT_NE(err.find("2 not HTML"), std::string::npos) << err;
    EXPECT_NE(err.find("; 0 errors"), std::string::npos) << err;

    // Merged as a run prints them: every keyword of the stream once, sorted; also from stdin.
    const CRun merged =
        Lze("harvest --format text --warc - " + settings + " < " + warc.string() + ".warc.gz");
    EXPECT_EQ(merged.exitCode, 0);
    EXPECT_NE(merged.out.find("chunked transfer words\n"), std::string::npos) << merged.out;
    EXPECT_NE(merged.out.find("gzip body words\n"), std::string::npos) << merged.out;
    EXPECT_NE(merged.out.find("strong garden spades\n"), std::string::npos) << merged.out;
    EXPECT_NE(merged.out.find("\xD0\xB3\xD1\x80\xD1\x8F\xD0\xB4\xD0\xBA\xD0\xB8 \xD0\xB8 "
                              "\xD1\x82\xD0\xB5\xD0\xBF\xD0\xBB\xD0\xB8\xD1\x86\xD1\x8B\n"),
              std::string::npos)
        << merged.out;
}

// Pages harvested on several threads a batch at a time come out as one after another: in the
// archive's order, each line as when harvested alone, the merged list the same.
TEST_F(WarcHarvestProcess, PagesHarvestedAtOnceKeepTheArchiveOrder) {
    std::string archive;
    // Every seventh page (i = 0, 7, … 63) repeats its words 30000 times and the others 3 times.
    // After each i ending in 3, one text record follows, seven in all.
    for (int i = 0; i < 70; ++i) {
        const std::string word = "word" + std::to_string(i);
        // Pages of very different sizes, so that later ones are often ready first, and now
        // and then a record that is no page, between them.
        std::string body;
        for (int k = 0; k < (i % 7 == 0 ? 30000 : 3); ++k) {
            body += word + " common ";
        }
        archive += lze::test::ResponseRecord(
            "http://127.0.0.1/p" + std::to_string(i) + ".html",
            lze::test::HttpAnswer("<title>" + word + "</title><body>" + body + "</body>"));
        if (i % 10 == 3) {
            archive += lze::test::ResponseRecord(
                "http://127.0.0.1/n.txt", lze::test::HttpAnswer("x", "", "200 OK", "text/plain"));
        }
    }
    const fs::path warc = m_dir / "many.warc";
    std::ofstream(warc, std::ios::binary) << archive;
    const std::string options =
        "harvest --warc " + warc.string() + " --set bShouldExtractKeywordsFromHTML=1";
    // With one job, lines must come as p0 to p69 in turn, with no line for the text records.
    const CRun oneByOne = Lze(options + " --jobs 1");
    ASSERT_EQ(oneByOne.exitCode, 0) << ReadFile(m_dir / "err");
    std::istringstream lines(oneByOne.out);
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
        EXPECT_NE(line.find("\"url\":\"http://127.0.0.1/p" + std::to_string(count) + ".html\""),
                  std::string::npos)
            << line.substr(0, 80);
    }
    EXPECT_EQ(count, 70);
    const CRun mergedOneByOne = Lze(options + " --jobs 1 --format text");
    EXPECT_NE(mergedOneByOne.out.find("word69\n"), std::string::npos);
    // Three jobs, sixteen jobs and the default must match the one-job output exactly, both as
    // lines and as the merged text list.
    for (const char* jobs : {" --jobs 3", " --jobs 16", ""}) {
        const CRun atOnce = Lze(options + jobs);
        EXPECT_EQ(atOnce.exitCode, 0) << jobs;
        EXPECT_EQ(atOnce.out, oneByOne.out) << jobs;
        EXPECT_EQ(Lze(options + jobs + " --format text").out, mergedOneByOne.out) << jobs;
    }
    // A job count of 0 is a usage error.
    EXPECT_EQ(Lze(options + " --jobs 0").exitCode, 2);
}

// A damaged archive (cut short, a malformed record, broken compression) gives its good pages
// and exit 1, so that a script notices; a broken answer the archive recorded as the server
// sent it is reported, but the archive is whole.
TEST_F(WarcHarvestProcess, DamagedArchiveExitsOneAfterItsGoodPages) {
    const std::string good = lze::test::ResponseRecord(
        "http://127.0.0.1/a", lze::test::HttpAnswer("<title>garden tools</title>"));
    const std::string second = lze::test::ResponseRecord(
        "http://127.0.0.1/b", lze::test::HttpAnswer("<title>blue chairs</title>"));
    // An answer that claims gzip but carries plain text makes the error the archive itself
    // recorded.
    const std::string brokenAnswer = lze::test::ResponseRecord(
        "http://127.0.0.1/g", lze::test::HttpAnswer("not gzip", "Content-Encoding: gzip\r\n"));
    const std::string compressed = lze::test::Compress(good + second);
    struct CRow {
        const char* name;
        std::string bytes;
        int exitCode;
    };
    // In the damaged rows, the cut drops the last 20 bytes inside the second record. A head whose
    // Content-Length is "x" sits between the two records. The gzip form loses its last 12 bytes.
    const CRow rows[] = {
        {"whole", good + second, 0},
        {"cut_in_a_block", (good + second).substr(0, good.size() + second.size() - 20), 1},
        {"malformed_length", good + "WARC/1.0\r\nContent-Length: x\r\n\r\n" + second, 1},
        {"gzip_cut_short", compressed.substr(0, compressed.size() - 12), 1},
        {"broken_answer_only", good + brokenAnswer, 0},
    };
    for (const CRow& row : rows) {
        SCOPED_TRACE(row.name);
        const fs::path warc = m_dir / (std::string(row.name) + ".warc");
        std::ofstream(warc, std::ios::binary) << row.bytes;
        const CRun run = Lze("harvest --format text --warc " + warc.string());
        EXPECT_EQ(run.exitCode, row.exitCode) << ReadFile(m_dir / "err");
        // In every row the first record's title must still come out.
        EXPECT_NE(run.out.find("garden tools\n"), std::string::npos) << run.out;
    }
    // Later archives are still harvested after a damaged one.
    const CRun both =
        Lze("harvest --format text --warc " + (m_dir / "cut_in_a_block.warc").string() +
            " --warc " + (m_dir / "whole.warc").string());
    // The damaged first archive makes the exit 1, yet the second archive's "blue chairs" is
    // harvested.
    EXPECT_EQ(both.exitCode, 1);
    EXPECT_NE(both.out.find("blue chairs\n"), std::string::npos) << both.out;
}

TEST_F(WarcHarvestProcess, UsageAndUnreadableArchive) {
    // --warc without a path, or combined with --url, --charset or a page file, is a usage error
    // (2). An archive that does not exist gives 1 and "cannot read" on stderr.
    EXPECT_EQ(Lze("harvest --warc").exitCode, 2);
    EXPECT_EQ(Lze("harvest --warc a.warc --url http://x/").exitCode, 2);
    EXPECT_EQ(Lze("harvest --warc a.warc --charset utf-8").exitCode, 2);
    EXPECT_EQ(Lze("harvest --warc a.warc page.html").exitCode, 2);
    EXPECT_EQ(Lze("harvest --warc " + (m_dir / "none.warc").string()).exitCode, 1);
    EXPECT_NE(ReadFile(m_dir / "err").find("cannot read"), std::string::npos);
}

}  // namespace
