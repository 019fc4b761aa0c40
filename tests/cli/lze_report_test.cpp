// `lze crawl --report` as a process against a site served on 127.0.0.1: the report files
// appear beside an unchanged keyword list, JSON output holds the report, and robots.txt is
// obeyed unless switched off.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include "../shell_run.h"

namespace {

namespace fs = std::filesystem;

class LzeReport : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each process and test gets its own folder, named from the pid and the test name, so
        // parallel runs never share reports, logs or config; TearDown removes it.
        m_dir = fs::temp_directory_path() /
                ("lze-report-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir / "data");
        // The data folder passed with --data-dir holds empty stopword and filter files, so the
        // expected keyword lists depend only on the pages served here.
        std::ofstream(m_dir / "data" / "stopwords.txt", std::ios::binary) << "";
        std::ofstream(m_dir / "data" / "filters.txt", std::ios::binary) << "";
        m_server.Get(".*", [](const httplib::Request& request, httplib::Response& response) {
            // "/" links to a page whose title is Cyrillic, to one in a folder robots.txt
            // forbids, and to itself.
            const std::map<std::string, std::string> pages = {
                {"/robots.txt", "User-agent: *\nDisallow: /private/\n"},
                {"/",
                 "<title>Home</title><a href=\"/\">x</a><a href=\"cat,1.html\">x</a>"
                 "<a href=\"private/p.html\">x</a>"},
                {"/cat,1.html",
                 "<meta charset=\"utf-8\"><title>\xD0\xBA\xD0\xBE\xD1\x82</title><a "
                 "href=\"/\">x</a>"},
                {"/private/p.html", "<title>Private</title>"},
                // Not linked from "/": a page with body text, for the keywords' frequency.
                {"/birds.html",
                 "<title>Red kites</title><body><p>Red kites soar. Red kites nest.</p></body>"},
            };
            // Any path not in the map, including ones the crawler may probe on its own, gets a
            // bare 404.
            auto page = pages.find(request.path);
            if (page == pages.end()) {
                response.status = 404;
                return;
            }
            response.set_content(page->second, "text/html");
        });
        // Each connection closes after one request, so no idle keep-alive connection is left open
        // when TearDown stops the server.
        m_server.set_keep_alive_max_count(1);
        // Binding happens here, before the thread starts, so the port is known and accepting
        // before any lze process connects.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        ASSERT_GT(m_port, 0);
        // The server runs in the background so the test body can start lze processes against it;
        // TearDown's stop() is what ends this thread.
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    void TearDown() override {
        // stop() must come before join(), or listen_after_bind never returns and the join hangs.
        m_server.stop();
        m_thread.join();
        fs::remove_all(m_dir);
    }

    std::string Site() const { return "http://127.0.0.1:" + std::to_string(m_port); }

    // Returns only the command's stdout; the exit code is written out only when the caller asks
    // for it.
    static std::string Shell(const std::string& command, int* exitCode = nullptr) {
        lze::test::CShellRun run = lze::test::RunShell(command);
        if (exitCode != nullptr) {
            *exitCode = run.exitCode;
        }
        return std::move(run.out);
    }

    // Config and data homes point into the test folder, so no user settings leak in. --delay 0
    // keeps the crawl fast. Stderr is redirected to the err file, which each call overwrites, so a
    // test reads the log of its latest run only.
    std::string Lze(const std::string& arguments, int* exitCode = nullptr) const {
        return Shell("XDG_CONFIG_HOME=" + (m_dir / "config").string() +
                         " XDG_DATA_HOME=" + (m_dir / "share").string() + " " + LZE_BINARY + " " +
                         arguments + " --delay 0 --data-dir " + (m_dir / "data").string() + " 2>" +
                         (m_dir / "err").string(),
                     exitCode);
    }

    fs::path m_dir;
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

TEST_F(LzeReport, CrawlWritesCsvAndJsonReportsThatPythonReadsBack) {
    // A run without --report gives the baseline that both report runs must match exactly.
    const std::string plain = Lze("crawl " + Site() + "/ --depth 1");
    int exitCode = -1;
    const std::string withCsv =
        Lze("crawl " + Site() + "/ --depth 1 --report " + (m_dir / "r.csv").string(), &exitCode);
    EXPECT_EQ(exitCode, 0);
    const std::string withJson =
        Lze("crawl " + Site() + "/ --depth 1 --report " + (m_dir / "r.json").string(), &exitCode);
    EXPECT_EQ(exitCode, 0);
    // The keyword list does not change with a report.
    EXPECT_EQ(plain, "home\n\xD0\xBA\xD0\xBE\xD1\x82\n");
    EXPECT_EQ(withCsv, plain);
    EXPECT_EQ(withJson, plain);

    // A report name ending in .csv yields two files, r-pages.csv and r-keywords.csv, while .json
    // yields one file. Python reads both back with strict CSV parsing and checks that the JSON
    // lists the same pages and keywords in the same order, and that the link scores sum to 1.
    const std::string script =
        "import csv, json\n"
        "d = '" +
        m_dir.string() +
        "/'\n"
        "def rows(name):\n"
        "    with open(d + name, newline='', encoding='utf-8') as f:\n"
        "        return list(csv.DictReader(f, strict=True))\n"
        "pages = rows('r-pages.csv')\n"
        "keywords = rows('r-keywords.csv')\n"
        "with open(d + 'r.json', encoding='utf-8') as f:\n"
        "    report = json.load(f)\n"
        "for p in pages:\n"
        "    print(p['address'][len('" +
        Site() +
        "'):], p['depth'], p['keywords'],\n"
        "          p['inbound_links'], p['outbound_links'], p['status'],\n"
        "          round(float(p['link_score']), 6))\n"
        "for k in keywords:\n"
        "    print(ascii(k['phrase']), k['pages'], k['first_page'][len('" +
        Site() +
        "'):], k['sources'])\n"
        "assert [p['address'] for p in report['pages']] == [p['address'] for p in pages]\n"
        "assert [k['phrase'] for k in report['keywords']] == [k['phrase'] for k in keywords]\n"
        "assert [k['sources'] for k in report['keywords']] == [['title'], ['title']]\n"
        "assert abs(sum(p['link_score'] for p in report['pages']) - 1) < 1e-12\n";
    std::ofstream(m_dir / "read.py") << script;
    // Stderr is merged into the output, so a Python traceback or failed assert shows up in the
    // compared text and fails the EXPECT.
    const std::string read = Shell("/usr/bin/python3 " + (m_dir / "read.py").string() + " 2>&1");
    // Two pages linking to each other: 0.5 each; the forbidden page is not visited.
    EXPECT_EQ(read,
              "/ 0 1 1 1 200 0.5\n"
              "/cat,1.html 1 1 1 1 200 0.5\n"
              "'home' 1 / title\n"
              "'\\u043a\\u043e\\u0442' 1 /cat,1.html title\n");
}

// With --format json the run's one object holds the report too, the same as the report file
// of that run; its keywords are those the run prints, with their sources and frequency.
TEST_F(LzeReport, JsonOutputHoldsTheReportOfTheRun) {
    // At depth 0 only /birds.html is fetched. The setting adds body text to the keyword sources,
    // which is where "body" and the frequencies in the expected text come from.
    int exitCode = -1;
    const std::string out =
        Lze("crawl " + Site() + "/birds.html --depth 0 --format json " +
                "--set bShouldExtractKeywordsFromHTML=1 --report " + (m_dir / "r.json").string(),
            &exitCode);
    EXPECT_EQ(exitCode, 0);
    // The output is saved byte for byte so the script can check it is exactly one line of JSON.
    std::ofstream(m_dir / "run.json", std::ios::binary) << out;
    const std::string script =
        "import json\n"
        "d = '" +
        m_dir.string() +
        "/'\n"
        "with open(d + 'run.json', encoding='utf-8') as f:\n"
        "    lines = f.read().splitlines()\n"
        "assert len(lines) == 1, lines\n"
        "run = json.loads(lines[0])\n"
        "with open(d + 'r.json', encoding='utf-8') as f:\n"
        "    report = json.load(f)\n"
        "assert list(run) == ['stopped', 'keywords', 'report'], list(run)\n"
        "assert run['report'] == report\n"
        "assert [k['phrase'] for k in report['keywords']] == run['keywords']\n"
        "for k in report['keywords']:\n"
        "    if k['phrase'] in ('red kites', 'red kites nest', 'kites', 'soar'):\n"
        "        print(k['phrase'], k['pages'], k['frequency'], ' '.join(k['sources']))\n"
        "print(len(report['pages']), report['pages'][0]['keywords'])\n";
    std::ofstream(m_dir / "read.py") << script;
    const std::string read = Shell("/usr/bin/python3 " + (m_dir / "read.py").string() + " 2>&1");
    // The expected text reads as phrase, pages, frequency, sources. For example, "red kites" is on
    // 1 page with frequency 2, found in both the title and the body. The last line is 1 page with
    // 12 keywords.
    EXPECT_EQ(read,
              "kites 1 2 body\n"
              "red kites 1 2 title body\n"
              "red kites nest 1 1 body\n"
              "soar 1 1 body\n"
              "1 12\n");

    // Without --report the JSON output holds the report all the same; text output never does.
    const std::string alone = Lze("crawl " + Site() +
                                  "/birds.html --depth 0 --format json "
                                  "--set bShouldExtractKeywordsFromHTML=1");
    // The same run without --report must print the identical object, report included.
    EXPECT_EQ(alone, out);
    // In text format, --report changes nothing on stdout.
    EXPECT_EQ(
        Lze("crawl " + Site() +
            "/birds.html --depth 0 --set bShouldExtractKeywordsFromHTML=1 --report " +
            (m_dir / "r.csv").string()),
        Lze("crawl " + Site() + "/birds.html --depth 0 --set bShouldExtractKeywordsFromHTML=1"));
}

TEST_F(LzeReport, RobotsTxtIsObeyedUnlessSwitchedOff) {
    // --log writes progress to stderr, which lands in the err file. The check below relies on its
    // CRLF line endings.
    Lze("crawl " + Site() + "/ --depth 1 --log");
    std::ifstream err(m_dir / "err");
    const std::string log((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("/private/p.html ... skipped (robots.txt)\r\n"), std::string::npos) << log;
    // With robots.txt ignored, the private page is visited, and its title "private" joins the list
    // between the other two keywords.
    EXPECT_EQ(Lze("crawl " + Site() + "/ --depth 1 --set bObeyRobotsTxt=0"),
              "home\nprivate\n\xD0\xBA\xD0\xBE\xD1\x82\n");
}

// The report is written when the run ends: a folder it cannot go to once cost a whole crawl
// before it showed.
TEST_F(LzeReport, AReportThatCannotBeWrittenStopsTheRunBeforeItStarts) {
    // A directory named taken.json cannot be opened as a file. The folder "no" does not exist.
    // Each case must fail before any crawling starts.
    fs::create_directory(m_dir / "taken.json");
    for (const fs::path& report : {m_dir / "no" / "r.csv", m_dir / "taken.json"}) {
        int exitCode = -1;
        // Nothing is printed on stdout, since no keyword list is produced when the report cannot
        // be written.
        EXPECT_EQ(Lze("crawl " + Site() + "/ --depth 1 --report " + report.string(), &exitCode), "")
            << report;
        EXPECT_EQ(exitCode, 1) << report;
        std::ifstream err(m_dir / "err");
        const std::string error((std::istreambuf_iterator<char>(err)),
                                std::istreambuf_iterator<char>());
        // rfind with position 0 matches only at the start, so this checks that the message begins
        // with the expected prefix.
        EXPECT_EQ(error.rfind("lze: cannot write the report: Can't open file ", 0), 0u) << error;
    }
    // The missing folder is not created as a side effect of the failed attempt.
    EXPECT_FALSE(fs::exists(m_dir / "no"));
}

TEST_F(LzeReport, AReportNameMustEndInCsvOrJson) {
    int exitCode = -1;
    Lze("crawl " + Site() + "/ --report r.txt", &exitCode);
    // A bad report name is a usage error with exit code 2, unlike the exit code 1 for a report
    // that cannot be written.
    EXPECT_EQ(exitCode, 2);
}

}  // namespace
