/*
 * Holds the constant tables of commands and their options, which drive both argument parsing and
 * help output, and formats the help texts from them. Shared option lists are spliced into each
 * table by macros, and entries flagged hidden are accepted but not printed. MainHelp and
 * CommandHelp build their text from three helpers: AppendEntry for aligned term/description lines,
 * AppendParagraph for wrapped prose, and AppendIndented for verbatim lines. FindCommand and
 * CommandSpecs expose the same array.
 */
#include "cli/cli_help.h"

#include "cli/commands.h"
#include "cli/run_commands.h"

namespace lze::cli {

namespace {

// Options that every command takes, after its own.
#define LZE_COMMON_OPTIONS                                                                      \
    COptionSpec{"--profile", "FILE", "Read the settings from FILE, not the user's profile"},    \
        COptionSpec{"--data-dir", "DIR", "Read stopwords.txt and filters.txt from DIR"},        \
        COptionSpec{"--set", "KEY=VALUE",                                                       \
                    "Set a setting of section \"Settings\" for this run only (repeatable)"},    \
        COptionSpec{"--format", "text|json", "Print text, one item a line (default), or JSON"}, \
        COptionSpec {                                                                           \
        "--quiet", "", "No progress line and no summary on the terminal"                        \
    }

// This text labels the -h/--help line that CommandHelp adds after each table; help appears in no
// table, and AsksForHelp looks for it separately.
constexpr std::string_view kHelpLine = "Show this help";

// The order of entries here is the order of the help lines; ParseArguments' lookup takes the first
// entry with a matching name.
constexpr COptionSpec kHarvestOptions[] = {
    {"--url", "ADDRESS", "Harvest the page as fetched from ADDRESS (default: file://PATH)"},
    {"--links", "", "Print the page's links (a result page's result addresses), not keywords"},
    {"--charset", "NAME",
     "Read a page that names no charset of its own in NAME (as a server's header names it)"},
    {"--max-page-size", "BYTES", "Refuse a larger page (K, M or G; 0: no limit; default 256M)"},
    {"--jobs", "N", "Harvest up to N files or archive pages at once (default: one per processor)"},
    {"--warc", "FILE|-", "Harvest the pages of a web archive (.warc or .warc.gz; repeatable)"},
    LZE_COMMON_OPTIONS,
};

// The options of the harvest runs; pages takes --from as well.
#define LZE_RUN_OPTIONS                                                                           \
    COptionSpec{"--depth", "N", "Follow same-site links N clicks deep (default: the profile's)"}, \
        COptionSpec{"--delay", "SECONDS", "Pause between pages (default 1, the window's pace)"},  \
        COptionSpec{"--max-pages", "N",                                                           \
                    "Fetch at most N pages in the whole run (default 0: no cap)"},                \
        COptionSpec{"--autosave", "FILE", "Append the keywords of every page to FILE"},           \
        COptionSpec{"--record-urls", "",                                                          \
                    "Head each autosaved page with its address and PageRank"},                    \
        COptionSpec{"--no-record-urls", "", "Autosave the keywords only"},                        \
        COptionSpec{"--report", "FILE",                                                           \
                    "Write a site report: FILE.csv (NAME-keywords.csv and NAME-pages.csv) or "    \
                    "FILE.json (--format json output holds the report without it too)"},          \
        COptionSpec {                                                                             \
        "--log", "", "Write the run's log to stderr (instead of the progress line)"               \
    }

// pages puts --from first, then the run options, then its own --max-page-size, whose help speaks
// of the --from list.
constexpr COptionSpec kPagesOptions[] = {
    {"--from", "FILE", "Read more addresses from FILE (- for standard input), one a line"},
    LZE_RUN_OPTIONS,
    {"--max-page-size", "BYTES", "Refuse a larger --from list (K, M or G; 0: no limit)"},
    LZE_COMMON_OPTIONS,
};

// crawl and search share this table; --max-page-size is hidden, so it still parses but is not
// listed.
constexpr COptionSpec kCrawlOptions[] = {
    LZE_RUN_OPTIONS,
    {"--max-page-size", "BYTES", "", true},
    LZE_COMMON_OPTIONS,
};

// pagerank lists its own --profile and --set with narrower help instead of the common macro, and
// hides --data-dir, --format and --quiet so that command lines carrying the shared options still
// parse.
constexpr COptionSpec kPageRankOptions[] = {
    {"--dry-run", "", "Print the request address instead of asking the PageRank host"},
    {"--profile", "FILE", "Read the settings (the PageRank host) from FILE"},
    {"--set", "KEY=VALUE", "Set a setting for this query only (sPageRankHost=HOST)"},
    {"--data-dir", "DIR", "", true},
    {"--format", "text|json", "", true},
    {"--quiet", "", "", true},
};

// The array order is the order of the command list in MainHelp and of FindCommand's scan. An LF in
// operands starts a second usage line, and an LF in example starts another example line.
constexpr CCommandSpec kCommands[] = {
    {"harvest", "[OPTIONS] [FILE|-]...\nlze harvest --warc FILE|- [--warc FILE]... [OPTIONS]",
     "Harvest files (or standard input) as fetched pages, or web archives",
     "Harvests each file (- or none: standard input) as one page fetched from --url and prints "
     "its keywords, one a line. With --warc it harvests every HTML page of the archives in a "
     "stream and prints JSON Lines, one object a page (with --format text: the keywords of all "
     "pages, sorted, each once).",
     kHarvestOptions,
     "lze harvest --url http://example.com/ --set bShouldExtractKeywordsFromHTML=1 page.html\n"
     "lze harvest --warc crawl.warc.gz > pages.jsonl",
     RunHarvestCommand},
    {"pages", "[URL...] [--from FILE] [OPTIONS]", "Harvest a list of web pages",
     "Fetches and harvests each page of the list, one at a time, and prints the keywords of all "
     "of them, sorted, each once (Ctrl-C stops the run and prints what was harvested so far).",
     kPagesOptions, "lze pages http://example.com/a http://example.com/b --delay 0.5",
     RunPagesCommand},
    {"crawl", "URL [OPTIONS]", "Harvest a site, following its same-site links",
     "Harvests the page at URL and, up to --depth clicks away, the pages of the same site that "
     "its links lead to, one at a time; prints the keywords of all of them, sorted, each once.",
     kCrawlOptions, "lze crawl http://example.com/ --depth 2 --max-pages 200 > keywords.txt",
     RunCrawlCommand},
    {"search", "google|yahoo|msn|rambler|yandex PHRASE... [OPTIONS]",
     "Harvest the pages a search engine finds for phrases",
     "Opens the engine's result page for each phrase (an argument may hold several, separated by "
     "commas or line ends), harvests the pages of its results, and prints the keywords of all of "
     "them, sorted, each once.",
     kCrawlOptions, "lze search google \"garden tools, spades\" --depth 1", RunSearchCommand},
    {"pagerank", "URL [OPTIONS]", "Print the PageRank of an address",
     "Asks the PageRank host of the settings for the rank of URL and prints it (0 when there is "
     "no answer).",
     kPageRankOptions, "lze pagerank http://example.com/ --dry-run", RunPageRankCommand},
};

// Columns of the entries' terms: options, commands, exit codes.
constexpr std::size_t kTermWidth = 24;
// The command names (at most eight characters) fit this column with room to spare.
constexpr std::size_t kCommandWidth = 10;
// "130", the longest exit code, fits with exactly two spaces: 3 + 2 is not over 5.
constexpr std::size_t kExitWidth = 5;

// "  TERM  DESCRIPTION", the description in a column of its own (after a longer term, on the
// next line).
void AppendEntry(std::string& out, std::string_view term, std::string_view description,
                 std::size_t width = kTermWidth) {
    // With width 24, "--depth N" (9 characters) gets 15 spaces, so its description starts at
    // column 26. A term of 23 characters would leave a single space, so it goes on its own line
    // and the description starts on the next one under the same column.
    out += "  ";
    out += term;
    if (term.size() + 2 > width) {
        out += "\n  ";
        out.append(width, ' ');
    } else {
        // At least two spaces always separate the term from its description, since longer terms
        // take the branch above.
        out.append(width - term.size(), ' ');
    }
    out += description;
    out += '\n';
}

// Lines with an indent before each.
void AppendIndented(std::string& out, std::string_view lines, std::string_view indent) {
    // Each LF-separated piece becomes one indented line; a trailing LF adds no empty line, but an
    // empty line in the middle gives an indent-only line.
    while (!lines.empty()) {
        const std::size_t end = lines.find('\n');
        out += indent;
        out += lines.substr(0, end);
        out += '\n';
        // The last piece without an LF is taken whole, and the loop ends with it.
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
}

// A paragraph wrapped at 79 columns, each line indented.
void AppendParagraph(std::string& out, std::string_view text, std::string_view indent = {}) {
    // Greedy wrapping on single spaces: column counts the current line's characters, indent
    // included. A word that would push the line past 79 starts a new one, and a word longer than
    // that still gets a line of its own.
    std::size_t column = 0;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // The first word of the paragraph gets the indent in place of a separating space.
        if (column == 0) {
            out += indent;
            column = indent.size();
        } else if (column + 1 + word.size() > 79) {
            out += '\n';
            out += indent;
            column = indent.size();
        } else {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
    }
    // This ends the last line; an empty text yields only a line end, with no indent.
    out += '\n';
}

}  // namespace

std::span<const CCommandSpec> CommandSpecs() {
    // The span views the static array, so it stays valid for the whole run.
    return kCommands;
}

const CCommandSpec* FindCommand(std::string_view name) {
    // An exact, case-sensitive match; the first entry with that name wins.
    for (const CCommandSpec& command : kCommands) {
        if (command.name == name) {
            return &command;
        }
    }
    return nullptr;
}

std::string MainHelp() {
    std::string out =
        "usage: lze COMMAND [OPTIONS] [ARGUMENTS]\n"
        "       lze COMMAND --help\n"
        "       lze --version\n\n";
    // With no indent given, the paragraph is wrapped flush left.
    AppendParagraph(out,
                    "Harvests the keywords of web pages (meta keywords, title, headings, image "
                    "texts, body text; single words and two- and three-word phrases): of local "
                    "files and web archives, of a list of pages, of a site, of search results. "
                    "Keywords are printed one a line in UTF-8, or as JSON with --format json.");
    out += "\nCommands:\n";
    // Command names use the narrow command column, not the option width.
    for (const CCommandSpec& command : kCommands) {
        AppendEntry(out, command.name, command.summary, kCommandWidth);
    }
    out += "\nOptions:\n";
    // Width 13 fits "-h, --help" (10 characters) with three spaces before its description.
    AppendEntry(out, "-h, --help", "Show this help (lze COMMAND --help: the command's)", 13);
    AppendEntry(out, "--version", "Show the version", 13);
    out += "\nExit status:\n";
    AppendEntry(out, "0", "Done", kExitWidth);
    // AppendEntry never wraps, so a long description stays on one line.
    AppendEntry(out, "1",
                "An input could not be read (a missing file, a folder, too large), a web "
                "archive is damaged (cut short, a malformed record: its good pages are "
                "printed), or the output could not be written (a full disk)",
                kExitWidth);
    AppendEntry(out, "2", "A usage error", kExitWidth);
    AppendEntry(out, "3",
                "A run (pages, crawl, search) harvested no page, or pagerank got no answer",
                kExitWidth);
    AppendEntry(out, "130", "The run was stopped by Ctrl-C (its keywords are printed)", kExitWidth);
    out += "\nProgress:\n";
    AppendParagraph(out,
                    "While a run goes on, a line on stderr shows the pages done and queued and "
                    "the pages per second, and at its end a summary: pages visited, skipped and "
                    "failed, keywords, time. Both appear only when stderr is a terminal; --quiet "
                    "leaves them out.",
                    "  ");
    out += "\nExample:\n";
    // The example line is written verbatim, indented by two spaces.
    AppendIndented(out, "lze crawl http://example.com/ --depth 1 > keywords.txt", "  ");
    return out;
}

std::string CommandHelp(const CCommandSpec& command) {
    std::string out = "usage: ";
    // A second usage line starts with "lze" again, lined up under the first.
    std::string_view operands = command.operands;
    // The usage starts with the first operand line. A second line is indented by seven spaces, the
    // length of "usage: ", so its own "lze" lines up under the first.
    out += "lze " + std::string(command.name) + " ";
    // When operands hold no LF, end is npos and substr takes the whole text.
    const std::size_t end = operands.find('\n');
    out += operands.substr(0, end);
    out += '\n';
    if (end != std::string_view::npos) {
        AppendIndented(out, operands.substr(end + 1), "       ");
    }
    // This empty line separates the usage block from the description paragraph.
    out += '\n';
    AppendParagraph(out, command.description);
    out += "\nOptions:\n";
    for (const COptionSpec& option : command.options) {
        if (!option.hidden) {
            std::string term(option.name);
            // A flag prints as its bare name; an option that takes a value prints with it, as in
            // "--depth N".
            if (!option.value.empty()) {
                term += " " + std::string(option.value);
            }
            // Option entries use the default 24-column width.
            AppendEntry(out, term, option.help);
        }
    }
    AppendEntry(out, "-h, --help", kHelpLine);
    out += "\nExample:\n";
    AppendIndented(out, command.example, "  ");
    return out;
}

std::string VersionText() {
    // The LZE_VERSION macro is joined after "lze " and followed by a line end.
    return std::string("lze ") + LZE_VERSION + "\n";
}

}  // namespace lze::cli
