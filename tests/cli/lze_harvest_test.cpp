// lze harvest as a process: arguments in, keywords out, exit codes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include "../shell_run.h"

namespace {

namespace fs = std::filesystem;

using CRun = lze::test::CShellRun;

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

    // Runs lze with the profile and data folders inside the test's folder; feed, when given,
    // is a shell command whose output is piped into lze.
    CRun Lze(const std::string& arguments, const std::string& feed = {}) {
        const std::string command =
            (feed.empty() ? "" : feed + " | ") + "XDG_CONFIG_HOME=" + (m_dir / "config").string() +
            " XDG_DATA_HOME=" + (m_dir / "share").string() + " " + LZE_BINARY + " " + arguments +
            " --data-dir " + (m_dir / "data").string() + " 2>" + (m_dir / "err").string();
        return lze::test::RunShell(command);
    }

    // Runs lze with stderr (and stdin) on a pseudo-terminal and stdout into a file; returns
    // what the terminal showed.
    std::string LzeOnTerminal(std::vector<std::string> arguments) {
        const std::string config = "XDG_CONFIG_HOME=" + (m_dir / "config").string();
        const std::string out = (m_dir / "out").string();
        arguments.insert(arguments.begin(), LZE_BINARY);
        arguments.push_back("--data-dir");
        arguments.push_back((m_dir / "data").string());
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        int master = -1;
        const pid_t child = ::forkpty(&master, nullptr, nullptr, nullptr);
        if (child == 0) {
            const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ::dup2(fd, STDOUT_FILENO);
            ::putenv(const_cast<char*>(config.c_str()));
            ::execv(LZE_BINARY, argv.data());
            ::_exit(127);
        }
        std::string shown;
        if (child < 0) {
            return shown;
        }
        char buffer[4096];
        ssize_t n;
        // The read fails (EIO) once the child has closed its side.
        while ((n = ::read(master, buffer, sizeof buffer)) > 0) {
            shown.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(master);
        ::waitpid(child, nullptr, 0);
        return shown;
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

// A saved page that names no charset is read in the one --charset names, as a server's
// header would name it; its own declaration still wins.
TEST_F(LzeHarvest, CharsetForAPageThatNamesNone) {
    const std::string kot = "\xD0\x9A\xD0\xBE\xD1\x82";  // "Кот" in UTF-8
    const std::string kotLower = "\xD0\xBA\xD0\xBE\xD1\x82\n";
    const fs::path utf8 = Write("utf8.html", "<title>" + kot + "</title>");
    EXPECT_EQ(Lze("harvest --charset UTF-8 " + utf8.string()).out, kotLower);
    EXPECT_NE(Lze("harvest " + utf8.string()).out, kotLower) << "taken as Windows-1251";
    const fs::path koi = Write("koi.html", "<title>\xEB\xCF\xD4</title>");  // KOI8-R
    EXPECT_EQ(Lze("harvest --charset koi8-r " + koi.string()).out, kotLower);
    const fs::path declared =
        Write("declared.html", "<meta charset=windows-1251><title>\xCA\xEE\xF2</title>");
    EXPECT_EQ(Lze("harvest --charset utf-8 " + declared.string()).out, kotLower);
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
        {"harvest --format xml", 2},    {"harvest --set nokey", 2},
        {"harvest --set nokey=1", 2},   {"harvest --set iMaxWordLength=x", 2},
        {"harvest --bogus", 2},         {"frobnicate", 2},
        {"harvest /no/such/file", 1},   {"harvest --jobs 0", 2},
        {"harvest --jobs 2x", 2},       {"harvest --jobs 1025", 2},
        {"harvest --charset utf-9", 2},
    };
    for (auto [arguments, code] : cases) {
        CRun run = Lze(arguments);
        EXPECT_EQ(run.exitCode, code) << arguments;
        EXPECT_TRUE(run.out.empty()) << arguments;
        const std::string errors = Errors();
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << arguments << errors;
    }
}

// Output the system does not take fails the command, whatever it printed.
TEST_F(LzeHarvest, OutputThatCannotBeWrittenExitsOne) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    const fs::path page = Write("p.html", "<title>Full Disk</title><a href=\"a.html\">a</a>");
    for (const std::string& arguments :
         {"harvest " + page.string(), "harvest --format json " + page.string(),
          "harvest --url http://h.example/ --links " + page.string(), std::string("--help"),
          std::string("--version")}) {
        const CRun run = Lze(arguments + " >/dev/full");
        EXPECT_EQ(run.exitCode, 1) << arguments;
        EXPECT_NE(Errors().find("lze: cannot write the output: No space left on device"),
                  std::string::npos)
            << arguments << ": " << Errors();
    }
    EXPECT_EQ(Lze("harvest " + page.string() + " >/dev/null").exitCode, 0);
}

// Files harvested on several threads print as if one after another, and an unreadable file
// stops the command where it stands in the list, after the pages before it.
TEST_F(LzeHarvest, FilesHarvestedAtOncePrintInTheirOrder) {
    std::string files;
    std::string expected;
    for (int i = 0; i < 24; ++i) {
        const std::string word = "word" + std::to_string(i);
        // Pages of very different sizes, so that later ones are often ready first.
        std::string body;
        for (int k = 0; k < (i % 5 == 0 ? 20000 : 1); ++k) {
            body += word + " ";
        }
        files += " " + Write("p" + std::to_string(i) + ".html",
                             "<title>" + word + "</title>" + "<body>" + body + "</body>")
                           .string();
    }
    const std::string options = "harvest --set bShouldExtractKeywordsFromHTML=1";
    const CRun oneByOne = Lze(options + " --jobs 1" + files);
    ASSERT_EQ(oneByOne.exitCode, 0);
    for (const char* jobs : {" --jobs 3", " --jobs 8", ""}) {
        const CRun atOnce = Lze(options + jobs + files);
        EXPECT_EQ(atOnce.exitCode, 0) << jobs;
        EXPECT_EQ(atOnce.out, oneByOne.out) << jobs;
        const CRun json = Lze(options + " --format json" + jobs + files);
        EXPECT_EQ(json.out, Lze(options + " --format json --jobs 1" + files).out) << jobs;
    }

    // Standard input named twice is read by the first: the second is an empty page, as one
    // after another.
    const std::string piped = "printf '<title>piped</title>'";
    const CRun twice = Lze(options + " --jobs 4 - " + (m_dir / "p1.html").string() + " -", piped);
    EXPECT_EQ(twice.out,
              Lze(options + " --jobs 1 - " + (m_dir / "p1.html").string() + " -", piped).out);
    EXPECT_EQ(twice.out, "piped\nword1\n");

    const std::string firstThree = Write("a.html", "<title>first</title>").string() + " " +
                                   Write("b.html", "<title>second</title>").string() + " " +
                                   Write("c.html", "<title>third</title>").string();
    const CRun stopped = Lze(options + " --jobs 4 " + firstThree + " /no/such/file" + files);
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_EQ(stopped.out, "first\nsecond\nthird\n");
    EXPECT_NE(Errors().find("/no/such/file"), std::string::npos) << Errors();
}

TEST_F(LzeHarvest, BadInputGivesAResult) {
    const std::pair<const char*, std::string> pages[] = {
        {"empty", ""},
        {"nul-bytes", std::string("<title>kept</title>\0<h1>lost</h1>\x01\xFF", 35)},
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

// Every byte is valid UTF-8 and nothing but LF is a control character (tab aside).
bool SafeForTerminal(const std::string& text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F ||
            (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0)) {
            return false;
        }
    }
    return true;
}

bool IsValidUtf8(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80                 ? 1
                                   : c >= 0xC2 && c <= 0xDF ? 2
                                   : c >= 0xE0 && c <= 0xEF ? 3
                                   : c >= 0xF0 && c <= 0xF4 ? 4
                                                            : 0;
        if (length == 0 || i + length > text.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

struct HelpRow {
    const char* name;
    std::string arguments;  // PAGE stands for a small page file
    int exitCode;
    std::vector<std::string> out;  // parts of stdout
    std::string error;             // the whole of stderr
};

// Help, version, and usage errors that point at the help.
TEST_F(LzeHarvest, HelpVersionAndUsageErrors) {
    const std::string page = Write("p.html", "<title>T</title><a href=\"a.html\">x</a>").string();
    const HelpRow rows[] = {
        {"MainHelpListsEveryCommand",
         "--help",
         0,
         {"usage: lze COMMAND", "\nCommands:\n  harvest ", "\n  pages ", "\n  crawl ",
          "\n  search ", "\n  pagerank ", "\nExit status:\n"},
         ""},
        {"CommandHelpHasUsageOptionsAndExample",
         "crawl --help",
         0,
         {"usage: lze crawl URL [OPTIONS]\n", "\n  --depth N ", "\n  --quiet ",
          "\nExample:\n  lze crawl "},
         ""},
        {"HelpWinsOverOtherArguments", "pages http://h/ --bogus -h", 0, {"usage: lze pages"}, ""},
        {"HelpCommand", "help search", 0, {"usage: lze search"}, ""},
        {"Version", "--version", 0, {std::string("lze ") + LZE_VERSION + "\n"}, ""},
        {"UnknownOptionNamesTheCommandsHelp",
         "crawl http://h/ --bogus",
         2,
         {},
         "lze: unknown option --bogus (try lze crawl --help)\n"},
        {"OptionOfAnotherCommand",
         "harvest --depth 1 PAGE",
         2,
         {},
         "lze: unknown option --depth (try lze harvest --help)\n"},
        {"DepthNotANumber",
         "crawl http://127.0.0.1:1/ --depth two",
         2,
         {},
         "lze: --depth takes a number of clicks (0: the start page alone), not 'two'\n"},
        {"DepthBelowZero",
         "crawl http://127.0.0.1:1/ --depth -1",
         2,
         {},
         "lze: --depth takes a number of clicks (0: the start page alone), not '-1'\n"},
        {"ValueAfterEquals",
         "harvest --url=http://h/d/ --links PAGE",
         0,
         {"http://h/d/a.html\n"},
         ""},
        {"FlagTakesNoValue",
         "harvest --links=1 PAGE",
         2,
         {},
         "lze: option --links takes no value\n"},
    };
    for (const HelpRow& row : rows) {
        std::string arguments = row.arguments;
        if (const std::size_t at = arguments.find("PAGE"); at != std::string::npos) {
            arguments.replace(at, 4, page);
        }
        const CRun run = Lze(arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.name;
        for (const std::string& part : row.out) {
            EXPECT_NE(run.out.find(part), std::string::npos) << row.name << ": " << run.out;
        }
        if (row.out.empty()) {
            EXPECT_EQ(run.out, "") << row.name;
        }
        EXPECT_EQ(Errors(), row.error) << row.name;
    }
}

// A page could clear the screen or retitle the terminal through its keywords and links.
TEST_F(LzeHarvest, ControlCharactersOfAPageNeverReachTheTerminal) {
    const fs::path page = Write("p.html",
                                "<title>a\x1b]0;pwned\x07"
                                "b c\x7f"
                                "d</title>"
                                "<a href=\"x\x1b[2Jy.html\">l</a><a href=\"http://h/\x07z\">m</a>");
    const CRun keywords = Lze("harvest " + page.string());
    EXPECT_EQ(keywords.out,
              "a\xEF\xBF\xBD]0,pwned\xEF\xBF\xBD"
              "b c\xEF\xBF\xBD"
              "d\n");
    const CRun links = Lze("harvest --url http://h/ --links " + page.string());
    EXPECT_EQ(links.out, "http://h/x\xEF\xBF\xBD[2Jy.html\nhttp://h/\xEF\xBF\xBDz\n");
    const CRun json = Lze("harvest --format json " + page.string());
    EXPECT_NE(json.out.find("\"a\\u001b]0,pwned\\u0007b c\\u007fd\""), std::string::npos)
        << json.out;
    for (const CRun* run : {&keywords, &links, &json}) {
        EXPECT_TRUE(SafeForTerminal(run->out)) << run->out;
    }
}

// A run's log shows addresses from pages; it goes to the terminal too.
TEST_F(LzeHarvest, TheRunLogIsSafeForTheTerminal) {
    const CRun run = Lze("pages \"http://127.0.0.1:1/\x1b[2J\" --log --delay 0");
    const std::string errors = Errors();
    EXPECT_NE(errors.find("http://127.0.0.1:1/\xEF\xBF\xBD[2J ..."), std::string::npos) << errors;
    EXPECT_EQ(errors.find('\x1b'), std::string::npos);
}

struct InputRow {
    const char* name;
    std::string arguments;  // FILE stands for a file of the test's folder
    std::string feed;
    int exitCode;
    std::string out;
    std::string error;  // part of the one line on stderr; empty: no message
};

// Local input is read as a stream up to its first NUL byte, an endless stream stops at the
// size limit, and a folder is refused: none of these may grow without bound.
TEST_F(LzeHarvest, LocalInputOfAnyKindEndsOrIsRefused) {
    Write("page.html", "<title>kept</title>" + std::string(2000, ' '));
    Write("nul.html", std::string("<title>before</title>\0<title>after</title>", 42));
    std::string utf16 = "\xFE\xFF";
    for (const char c : std::string("<title>wide</title>")) {
        utf16 += std::string(1, '\0') + c;
    }
    Write("utf16.html", utf16);
    const std::string dir = m_dir.string();
    const InputRow rows[] = {
        {"FileEndsAtItsFirstNul", "harvest " + dir + "/nul.html", "", 0, "before\n", ""},
        {"FileOfExactlyTheLimit", "harvest --max-page-size 2019 " + dir + "/page.html", "", 0,
         "kept\n", ""},
        {"FileOneByteOverTheLimit", "harvest --max-page-size 2018 " + dir + "/page.html", "", 1, "",
         dir + "/page.html is larger than 2018 bytes"},
        {"DevZeroIsAnEmptyPage", "harvest /dev/zero", "", 0, "", ""},
        {"DevZeroAsAListHasNoAddresses", "pages --from /dev/zero", "", 0, "", ""},
        {"EndlessStandardInputStopsAtTheLimit", "harvest --max-page-size 1M -", "yes", 1, "",
         "standard input is larger than 1048576 bytes"},
        {"EndlessListStopsAtTheLimit", "pages --from /dev/stdin --max-page-size 64K", "yes", 1, "",
         "/dev/stdin is larger than 65536 bytes"},
        {"FileOverTheLimitIsNamed", "harvest --max-page-size 1K " + dir + "/page.html", "", 1, "",
         dir + "/page.html is larger than 1024 bytes"},
        {"ZeroTakesAnySize", "harvest --max-page-size 0 " + dir + "/page.html", "", 0, "kept\n",
         ""},
        {"PipeByName", "harvest /dev/stdin", "cat " + dir + "/page.html", 0, "kept\n", ""},
        {"StandardInput", "harvest -", "cat " + dir + "/page.html", 0, "kept\n", ""},
        {"ProcFile", "harvest /proc/self/status", "", 0, "", ""},
        // A UTF-16 page holds a NUL in every other byte: it is read whole.
        {"Utf16File", "harvest " + dir + "/utf16.html", "", 0, "wide\n", ""},
        {"Utf16Pipe", "harvest -", "cat " + dir + "/utf16.html", 0, "wide\n", ""},
        {"FolderToHarvest", "harvest " + dir, "", 1, "", dir + " is a folder"},
        {"FolderAsList", "pages --from " + dir, "", 1, "", dir + " is a folder"},
        {"BadSize", "harvest --max-page-size lots -", "", 2, "", "--max-page-size takes"},
    };
    for (const InputRow& row : rows) {
        const CRun run = Lze(row.arguments, row.feed);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.name;
        EXPECT_EQ(run.out, row.out) << row.name;
        const std::string errors = Errors();
        if (row.error.empty()) {
            EXPECT_EQ(errors, "") << row.name;
        } else {
            EXPECT_NE(errors.find(row.error), std::string::npos) << row.name << ": " << errors;
            EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << row.name;
        }
    }
}

// A mistyped --data-dir was made and seeded with the default lists, and the run went on with
// those instead of the user's.
TEST_F(LzeHarvest, AMissingDataFolderIsRefusedNotMade) {
    const std::string page = Write("p.html", "<title>kept</title>").string();
    fs::remove_all(m_dir / "data");
    for (const std::string& command :
         {"harvest " + page, std::string("pages http://127.0.0.1:1/")}) {
        const CRun run = Lze(command);
        EXPECT_EQ(run.exitCode, 1) << command;
        EXPECT_EQ(run.out, "") << command;
        EXPECT_EQ(Errors(), "lze: --data-dir " + (m_dir / "data").string() + ": no such folder\n")
            << command;
        EXPECT_FALSE(fs::exists(m_dir / "data")) << command;
    }
}

// The settings come from --profile when it is given; one that cannot be read gave every
// setting its default without a word.
TEST_F(LzeHarvest, AProfileIsReadOrRefused) {
    const std::string page = Write("p.html", "<title>kept</title><body>body words</body>").string();
    const std::string profile =
        Write("profile.ini", "[Settings]\nbShouldExtractKeywordsFromHTML=1\n").string();
    const std::string dir = m_dir.string();
    const InputRow rows[] = {
        {"Read", "harvest --profile " + profile + " " + page, "", 0,
         "kept\nbody words\nbody\nwords\n", ""},
        {"Missing", "harvest --profile " + dir + "/none.ini " + page, "", 1, "",
         "lze: --profile " + dir + "/none.ini: no such file\n"},
        {"Folder", "harvest --profile " + dir + " " + page, "", 1, "",
         "lze: --profile " + dir + " is a folder\n"},
    };
    for (const InputRow& row : rows) {
        const CRun run = Lze(row.arguments);
        EXPECT_EQ(run.exitCode, row.exitCode) << row.name;
        EXPECT_EQ(run.out, row.out) << row.name;
        EXPECT_EQ(Errors(), row.error) << row.name;
    }
}

TEST_F(LzeHarvest, AFifoWithAWriterIsReadAsAStream) {
    const fs::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer(
        [&fifo] { std::ofstream(fifo, std::ios::binary) << "<title>through a fifo</title>"; });
    const CRun run = Lze("harvest " + fifo.string());
    writer.join();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "through a fifo\n");
}

struct AddressRow {
    const char* name;
    std::string url;
    std::string links;
    std::string jsonUrl;
};

// Addresses leave as they were typed, in valid UTF-8, and a page's links keep them.
TEST_F(LzeHarvest, AddressesAreTakenAsTypedAndLeaveAsValidUtf8) {
    const fs::path page = Write("p.html", "<a href=\"a.html\">x</a>");
    const AddressRow rows[] = {
        {"Cyrillic", "http://host/\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C/",
         "http://host/\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C/a.html\n",
         "http://host/\xD0\xBF\xD1\x83\xD1\x82\xD1\x8C/"},
        {"BeyondTheCodePage", "http://host/\xE6\x97\xA5/", "http://host/%E6%97%A5/a.html\n",
         "http://host/\xE6\x97\xA5/"},
        {"InvalidUtf8", "http://host/\xFF/", "http://host/%FF/a.html\n",
         "http://host/\xEF\xBF\xBD/"},
    };
    for (const AddressRow& row : rows) {
        const CRun links = Lze("harvest --links --url '" + row.url + "' " + page.string());
        EXPECT_EQ(links.out, row.links) << row.name;
        const CRun json = Lze("harvest --format json --url '" + row.url + "' " + page.string());
        EXPECT_EQ(json.out.substr(0, json.out.find(",\"keywords\"")),
                  "{\"url\":\"" + row.jsonUrl + "\"")
            << row.name;
        EXPECT_TRUE(IsValidUtf8(json.out)) << row.name;
    }
    // A file name that is no UTF-8 gives a valid JSON url as well.
    const CRun named = Lze("harvest --format json " + Write("bad\xFF.html", "x").string());
    EXPECT_EQ(named.exitCode, 0);
    EXPECT_TRUE(IsValidUtf8(named.out)) << named.out;
}

// Without a cap, a crawl of an endless site never ends; the cap counts every page of the run.
TEST_F(LzeHarvest, MaxPagesCapsTheRun) {
    const CRun run =
        Lze("pages http://127.0.0.1:1/a http://127.0.0.1:1/b http://127.0.0.1:1/c --max-pages 2 "
            "--delay 0 --log --set bSkipDeadHosts=0 --set bObeyRobotsTxt=0");
    EXPECT_EQ(run.exitCode, 3);
    const std::string log = Errors();
    EXPECT_EQ(log,
              "Harvesting keywords from http://127.0.0.1:1/a ... failed (Couldn't connect to "
              "server)\r\n"
              "Harvesting keywords from http://127.0.0.1:1/b ... failed (Couldn't connect to "
              "server)\r\n"
              "lze: no page could be harvested (0 skipped, 2 failed)\n");
    EXPECT_EQ(Lze("pages http://127.0.0.1:1/ --max-pages -1").exitCode, 2);
}

// Ctrl-C in the pause between pages once dropped the page just harvested (and autosaved)
// from the printed keywords.
TEST_F(LzeHarvest, CtrlCInThePauseStillPrintsTheLastPage) {
    httplib::Server server;
    server.Get("/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("<title>first page</title><a href=\"/next\">n</a>", "text/html");
    });
    server.set_keep_alive_max_count(1);
    const int port = server.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&server] { server.listen_after_bind(); });
    const std::string autosave = (m_dir / "autosave.txt").string();
    const std::string out = (m_dir / "out").string();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    const std::string config = "XDG_CONFIG_HOME=" + (m_dir / "config").string();
    const std::string data = (m_dir / "data").string();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, STDOUT_FILENO);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, STDERR_FILENO);
        ::putenv(const_cast<char*>(config.c_str()));
        ::execl(LZE_BINARY, LZE_BINARY, "crawl", url.c_str(), "--depth", "1", "--delay", "30",
                "--autosave", autosave.c_str(), "--data-dir", data.c_str(), nullptr);
        ::_exit(127);
    }
    // The record is saved before the pause begins: Ctrl-C then falls into the pause.
    bool saved = false;
    for (int i = 0; i < 1000 && !saved; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::error_code ec;
        saved = fs::exists(autosave, ec) && fs::file_size(autosave, ec) > 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ::kill(child, SIGINT);
    int status = 0;
    ::waitpid(child, &status, 0);
    server.stop();
    thread.join();
    ASSERT_TRUE(saved);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    std::ifstream in(out);
    const std::string printed((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    EXPECT_EQ(printed, "first page\n");
}

// A small site on 127.0.0.1: /a and /b are pages, anything else is a 404.
class CLocalSite {
  public:
    CLocalSite() {
        m_server.Get("/a", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>page a</title>", "text/html");
        });
        m_server.Get("/b", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("<title>page b</title>", "text/html");
        });
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~CLocalSite() {
        m_server.stop();
        m_thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

  private:
    httplib::Server m_server;
    int m_port = 0;
    std::thread m_thread;
};

struct TerminalRow {
    const char* name;
    std::vector<std::string> arguments;  // URL/ stands for the local site
    bool progress;                       // the progress line is drawn
    std::string summary;                 // the summary line up to its time; empty: none
};

// On a terminal a run shows a progress line redrawn in place and ends with a summary;
// --quiet leaves both out.
TEST_F(LzeHarvest, ProgressAndSummaryOnATerminal) {
    const CLocalSite site;
    const std::string page = Write("p.html", "<title>one two</title>").string();
    const std::vector<std::string> run = {
        "pages", site.Url("/a"), site.Url("/b"), site.Url("/missing"), "--delay", "0"};
    auto with = [](std::vector<std::string> arguments, const char* extra) {
        arguments.push_back(extra);
        return arguments;
    };
    const TerminalRow rows[] = {
        {"Run", run, true, "lze: 3 pages visited, 0 skipped, 1 failed; 2 keywords; "},
        {"QuietRun", with(run, "--quiet"), false, ""},
        // The log shows every page: no progress line to break its lines, but the summary.
        {"RunWithLog", with(run, "--log"), false,
         "lze: 3 pages visited, 0 skipped, 1 failed; 2 keywords; "},
        {"HarvestOfFiles",
         {"harvest", page, page},
         true,
         "lze: 2 pages visited, 0 skipped, 0 failed; 2 keywords; "},
        {"QuietHarvest", {"harvest", page, "--quiet"}, false, ""},
    };
    for (const TerminalRow& row : rows) {
        const std::string shown = LzeOnTerminal(row.arguments);
        EXPECT_EQ(shown.find(" queued, ") != std::string::npos, row.progress)
            << row.name << ": " << shown;
        if (row.progress) {
            EXPECT_NE(shown.find("\r\x1b[K0 pages done, "), std::string::npos) << row.name;
        }
        if (row.summary.empty()) {
            EXPECT_EQ(shown.find("lze: "), std::string::npos) << row.name << ": " << shown;
        } else {
            EXPECT_NE(shown.find(row.summary), std::string::npos) << row.name << ": " << shown;
        }
    }
    // On a pipe or a file, neither.
    const CRun piped = Lze("pages " + site.Url("/a") + " --delay 0");
    EXPECT_EQ(piped.out, "page a\n");
    EXPECT_EQ(Errors(), "");
}

// Windows editors start a UTF-8 list with a byte order mark and end its lines with CR LF;
// the mark once became part of the first address, which was then never fetched. Saved as
// "Unicode", the list is UTF-16, whose every other byte of ASCII is a NUL: it gave nothing.
TEST_F(LzeHarvest, AListFileMayStartWithAByteOrderMark) {
    const CLocalSite site;
    const std::string text = site.Url("/a") + "\r\n" + site.Url("/b") + "\r\n";
    const auto utf16 = [&text](bool littleEndian) {
        std::string bytes = littleEndian ? "\xFF\xFE" : "\xFE\xFF";
        for (const char c : text) {
            bytes += littleEndian ? std::string{c, '\0'} : std::string{'\0', c};
        }
        return bytes;
    };
    const struct {
        const char* name;
        std::string bytes;
    } rows[] = {
        {"utf8-mark", "\xEF\xBB\xBF" + text},
        {"utf16-little-endian", utf16(true)},
        {"utf16-big-endian", utf16(false)},
    };
    for (const auto& row : rows) {
        const std::string list = Write(std::string(row.name) + ".txt", row.bytes).string();
        // From the file, and from a pipe, which is read in pieces.
        for (const bool piped : {false, true}) {
            const CRun run = piped ? Lze("pages --from /dev/stdin --delay 0", "cat " + list)
                                   : Lze("pages --from " + list + " --delay 0");
            EXPECT_EQ(run.exitCode, 0) << row.name << " piped " << piped;
            EXPECT_EQ(run.out, "page a\npage b\n") << row.name << " piped " << piped;
            EXPECT_EQ(Errors(), "") << row.name << " piped " << piped;
        }
    }
}

// A query that got no answer printed 0, which read as a rank of 0.
TEST_F(LzeHarvest, PageRankPrintsTheRankOrSaysTheServiceDidNotAnswer) {
    httplib::Server service;
    service.Get("/search", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("Rank_1:1:4\n", "text/plain");
    });
    const int port = service.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread thread([&service] { service.listen_after_bind(); });
    const CRun answered =
        Lze("pagerank http://site.ru/ --set sPageRankHost=127.0.0.1:" + std::to_string(port));
    service.stop();
    thread.join();
    EXPECT_EQ(answered.exitCode, 0);
    EXPECT_EQ(answered.out, "4\n");
    EXPECT_EQ(Errors(), "");

    const CRun silent = Lze("pagerank http://site.ru/ --set sPageRankHost=127.0.0.1:1");
    EXPECT_EQ(silent.exitCode, 3);
    EXPECT_EQ(silent.out, "");
    EXPECT_EQ(Errors(), "lze: the PageRank service 127.0.0.1:1 did not answer\n");
}

struct NothingHarvestedRow {
    const char* name;
    std::string arguments;  // URL/ stands for the local site, DOWN/ for a port nobody answers
    int exitCode;
    std::string error;  // stderr whole
};

// A run that reached no page printed nothing and ended as a run of pages without keywords
// does: a script took a mistyped host for an empty site.
TEST_F(LzeHarvest, ARunThatHarvestsNoPageSaysSoAndExitsThree) {
    const CLocalSite site;
    auto expand = [&site](std::string arguments) {
        for (const auto& [mark, url] : {std::pair<std::string, std::string>{"URL/", site.Url("/")},
                                        {"DOWN/", "http://127.0.0.1:1/"}}) {
            for (std::size_t at; (at = arguments.find(mark)) != std::string::npos;) {
                arguments.replace(at, mark.size(), url);
            }
        }
        return arguments + " --delay 0";
    };
    const NothingHarvestedRow rows[] = {
        {"HostDownIsSkippedByItsRobotsTxt", "crawl DOWN/ --depth 1", 3,
         "lze: no page could be harvested (1 skipped, 0 failed; --log shows why)\n"},
        {"TheLogSaysTheHostGaveNoAnswer", "crawl DOWN/ --log", 3,
         "Harvesting keywords from http://127.0.0.1:1/ ... skipped (no answer for robots.txt)\r\n"
         "lze: no page could be harvested (1 skipped, 0 failed)\n"},
        {"HostDownWithoutRobotsFails", "pages DOWN/a --set bObeyRobotsTxt=0 --quiet", 3,
         "lze: no page could be harvested (0 skipped, 1 failed; --log shows why)\n"},
        {"MissingStartPage", "crawl URL/missing --depth 2 --format json", 3,
         "lze: no page could be harvested (0 skipped, 1 failed; --log shows why)\n"},
        {"OnePageHarvestedAmongFailures", "pages DOWN/a URL/missing URL/a", 0, ""},
        {"AnEmptyListAsksForNothing", "pages --from /dev/null", 0, ""},
        {"NoAddressAtAll", "pages", 2, "lze: pages takes one or more addresses, or --from FILE\n"},
        {"NoPhrase", "search google", 2,
         "lze: search takes one or more phrases after the engine\n"},
        {"OnlyEmptyPhrases", "search google ' , '", 2,
         "lze: search takes one or more phrases after the engine\n"},
    };
    for (const NothingHarvestedRow& row : rows) {
        const CRun run = Lze(expand(row.arguments), "printf ''");
        EXPECT_EQ(run.exitCode, row.exitCode) << row.name;
        EXPECT_EQ(Errors(), row.error) << row.name;
    }
}

// Whatever bytes a page holds, --format json gives JSON that a strict reader takes, and the
// texts come back as the text output shows them (control characters aside).
TEST_F(LzeHarvest, JsonOutputParsesBackForAnyPage) {
    const std::string page = Write("p.html",
                                   "<title>a\x01"
                                   "b c\x98"
                                   "d</title><h1>c\xFF\xFE d\x7f</h1>"
                                   "<body>\x08\x0c \"q\" \\ \xEA\xEE\xF2</body><a href=\"x\x9b"
                                   "y.html\">l</a>")
                                 .string();
    // Declared UTF-8 but holding a stray byte and a C1 control.
    const std::string utf8Page =
        Write("u.html", "<meta charset=utf-8><title>\xD0\xBA\xFF z\xC2\x85 \xD0\xBE</title>")
            .string();
    const std::string settings = "--set bShouldExtractKeywordsFromHTML=1 --set bGrabH1=1 ";
    const CLocalSite site;
    const std::string outputs[] = {
        Lze("harvest --format json " + utf8Page).out,
        Lze("harvest --format json --url http://h/\xFF/ " + settings + page).out,
        Lze("harvest --format json --links " + settings + page + " " + page).out,
        Lze("pages " + site.Url("/a") + " " + site.Url("/b") + " --delay 0 --format json").out,
    };
    const fs::path python = "/usr/bin/python3";
    if (!fs::exists(python)) {
        GTEST_SKIP() << "no python3 to read the JSON back";
    }
    for (const std::string& out : outputs) {
        const fs::path file = Write("out.json", out);
        // Strict UTF-8 and strict JSON, one value a line; prints the first value's keywords.
        const std::string command =
            python.string() +
            " -c 'import json,sys; values=[json.loads(l) for l in open(sys.argv[1], "
            "encoding=\"utf-8\", errors=\"strict\").read().splitlines()]; "
            "sys.stdout.write(json.dumps(values[0][\"keywords\"], ensure_ascii=True))' " +
            file.string();
        const lze::test::CShellRun reader = lze::test::RunShell(command);
        const std::string& parsed = reader.out;
        EXPECT_EQ(reader.exitCode, 0) << out;
        // Every value has keywords: the reader saw them as strings.
        EXPECT_EQ(parsed.rfind("[\"", 0), 0u) << parsed << "\n" << out;
    }
    // The run's output, last of the list.
    EXPECT_NE(outputs[3].find("\"keywords\":[\"page a\",\"page b\"]"), std::string::npos)
        << outputs[3];
}

}  // namespace
