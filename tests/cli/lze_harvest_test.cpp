// lze harvest as a process: arguments in, keywords out, exit codes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct CRun {
    int exitCode = -1;
    std::string out;
};

class LzeHarvest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("lze-cli-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir / "data");
        std::ofstream(m_dir / "data" / "stopwords.txt", std::ios::binary) << "the\r\nand\r\n";
        std::ofstream(m_dir / "data" / "filters.txt", std::ios::binary) << "";
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path Write(const std::string& name, const std::string& bytes) {
        std::ofstream(m_dir / name, std::ios::binary) << bytes;
        return m_dir / name;
    }

    // Runs lze with the profile and data folders inside the test's folder.
    CRun Lze(const std::string& arguments) {
        const std::string command = "XDG_CONFIG_HOME=" + (m_dir / "config").string() +
                                    " XDG_DATA_HOME=" + (m_dir / "share").string() + " " +
                                    LZE_BINARY + " " + arguments + " --data-dir " +
                                    (m_dir / "data").string() + " 2>" + (m_dir / "err").string();
        CRun run;
        FILE* pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
            run.out.append(buffer, n);
        }
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    std::string Errors() {
        std::ifstream in(m_dir / "err");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    fs::path m_dir;
};

TEST_F(LzeHarvest, WorkedExampleInListOrder) {
    fs::path page = Write("p.html", "<body>cheap blue widgets cheap blue widgets</body>");
    CRun run = Lze("harvest --set bShouldExtractKeywordsFromHTML=1 " + page.string());
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              "cheap blue widgets\nblue widgets cheap\nwidgets cheap blue\nblue widgets\n"
              "cheap blue\nwidgets cheap\nblue\ncheap\nwidgets\n");
}

TEST_F(LzeHarvest, StopWordsFromDataFolderAndCyrillicOutputInUtf8) {
    fs::path page = Write("p.html",
                          "<meta charset=utf-8><title>\xD0\x9A\xD0\xBE\xD1\x82</title>"
                          "<body>the cat and the dog and the</body>");
    CRun run =
        Lze("harvest --set bShouldExtractKeywordsFromHTML=1 --set "
            "bShouldExtract2WordKeywords=0 --set bShouldExtract3WordKeywords=0 " +
            page.string());
    EXPECT_EQ(run.exitCode, 0);
    // " the " goes once in its one pass, and never at the ends of the body text, so "the"
    // stays twice; the exchange sort then leaves the two single words in reverse.
    EXPECT_EQ(run.out, "\xD0\xBA\xD0\xBE\xD1\x82\nthe\ndog\ncat\n");
}

TEST_F(LzeHarvest, LinksAndJson) {
    fs::path page = Write("p.html", "<title>T</title><a href=\"a.html\" >x</a>");
    CRun links = Lze("harvest --url http://h.example/d/ --links " + page.string());
    EXPECT_EQ(links.out, "http://h.example/d/a.html\n");
    CRun json = Lze("harvest --url http://h.example/d/ --format json " + page.string());
    EXPECT_EQ(json.out,
              "{\"url\":\"http://h.example/d/\",\"keywords\":[\"t\"],"
              "\"links\":[\"http://h.example/d/a.html\"]}\n");
}

// A result page's links are its result addresses: as the page wrote them, click redirects
// unwrapped, relative links and stray words such as a page size left out.
TEST_F(LzeHarvest, LinksOfAResultPageAreItsMendedAddresses) {
    struct CRow {
        const char* name;
        const char* url;
        std::string page;
        std::string out;
    };
    const CRow rows[] = {
        {"google", "http://www.google.com/search?q=ruby",
         "google <a id=pa1 href=x>T</a><span class=a>www.Shop.example.com/Rings</span>d</font>"
         "<div class=g><a href=\"/url?q=http://www.youtube.com/watch%3Fv%3DoZhWgTzS3sM&sa=X\">"
         "v</a></div><div class=g><a href=\"/search?q=related:x.example.com/\">s</a></div>",
         "www.Shop.example.com/Rings\nhttp://www.youtube.com/watch?v=oZhWgTzS3sM\n"},
        {"yahoo", "http://search.yahoo.com/search?p=python",
         "<ul><li><a href=\"http://rds.yahoo.com/_ylt=H/**http%3a//www.yahoo.com/\">Yahoo!</a>"
         "</li></ul><a class=\"yschttl spt\" href=\"http://rds.yahoo.com/_ylt=A/SIG=1/"
         "**http%3a//www.Python.org/Doc/\">P</a><div>x</div><em>73k</em>",
         "http://www.Python.org/Doc/\n"},
    };
    for (const CRow& row : rows) {
        CRun run = Lze("harvest --url \"" + std::string(row.url) + "\" --links " +
                       Write(row.name, row.page).string());
        EXPECT_EQ(run.exitCode, 0) << row.name;
        EXPECT_EQ(run.out, row.out) << row.name;
    }
}

TEST_F(LzeHarvest, UsageErrorsExitTwoAndUnreadableFilesExitOne) {
    const std::pair<const char*, int> cases[] = {
        {"harvest --format xml", 2},  {"harvest --set nokey", 2},
        {"harvest --set nokey=1", 2}, {"harvest --set iMaxWordLength=x", 2},
        {"harvest --bogus", 2},       {"frobnicate", 2},
        {"harvest /no/such/file", 1},
    };
    for (auto [arguments, code] : cases) {
        CRun run = Lze(arguments);
        EXPECT_EQ(run.exitCode, code) << arguments;
        EXPECT_TRUE(run.out.empty()) << arguments;
        const std::string errors = Errors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << arguments << errors;
    }
}

TEST_F(LzeHarvest, BadInputGivesAResult) {
    const std::pair<const char*, std::string> pages[] = {
        {"empty", ""},
        {"nul-bytes", std::string("<title>kept</title>\0<h1>lost</h1>\x01\xFF", 38)},
        {"unclosed", "<title>t</title><body><!-- <script> <a href='x"},
        {"single-line-50mb", "<title>big</title><body>" + std::string(50u << 20, 'w')},
    };
    for (const auto& [name, bytes] : pages) {
        CRun run =
            Lze("harvest --set bShouldExtractKeywordsFromHTML=1 " + Write(name, bytes).string());
        EXPECT_EQ(run.exitCode, 0) << name;
    }
    CRun nul = Lze("harvest " + (m_dir / "nul-bytes").string());
    EXPECT_EQ(nul.out, "kept\n");
}

}  // namespace
