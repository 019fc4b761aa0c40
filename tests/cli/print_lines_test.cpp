// Keyword lists on stdout: a list of lines and the same lines as one text print the same bytes,
// however the text falls into blocks.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace lze::cli {
namespace {

// What print writes to stdout.
std::string Printed(const std::function<void()>& print) {
    std::fflush(stdout);
    std::FILE* file = std::tmpfile();
    const int saved = ::dup(STDOUT_FILENO);
    ::dup2(::fileno(file), STDOUT_FILENO);
    print();
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    std::string text;
    std::rewind(file);
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
        text.append(buffer, n);
    }
    std::fclose(file);
    return text;
}

struct PrintRow {
    const char* name;
    std::vector<std::string> lines;
};

std::vector<PrintRow> PrintRows() {
    constexpr std::size_t kMegabyte = 1 << 20;
    std::vector<PrintRow> rows = {
        {"NoLines", {}},
        {"ShortLinesWithCyrillicAndControls", {"red kites", "\xEA\xEE\xF2", "a\x1b]0;b", ""}},
        {"ACarriageReturnEndingALineIsKept", {"a\r", "b\rc"}},
    };
    // Lines of 100 bytes past two megabytes, after one of 77: the line whose LF is the first
    // byte past a megabyte ends in CR, which a cut at the megabyte would part from its LF.
    PrintRow blocks{"LinesPastABlockWithACarriageReturnAtItsEnd", {std::string(76, '-')}};
    std::size_t bytes = 77;
    while (bytes < 2 * kMegabyte + 5000) {
        std::string line(99, static_cast<char>('a' + blocks.lines.size() % 26));
        if (bytes + line.size() == kMegabyte) {
            line.back() = '\r';
        }
        bytes += line.size() + 1;
        blocks.lines.push_back(std::move(line));
    }
    rows.push_back(std::move(blocks));
    // One line longer than a block, after a short one, ending in CR.
    rows.push_back({"ALineLongerThanABlock", {"short", std::string(kMegabyte + 10, 'x') + "\r"}});
    return rows;
}

TEST(PrintLines, AListAndItsTextPrintTheSame) {
    for (const PrintRow& row : PrintRows()) {
        std::string text;
        for (const std::string& line : row.lines) {
            text += line + "\n";
        }
        const std::string fromList = Printed([&] { PrintLines(row.lines); });
        const std::string fromText = Printed([&] { PrintLineText(text); });
        EXPECT_EQ(fromText.size(), fromList.size()) << row.name;
        EXPECT_TRUE(fromText == fromList) << row.name;
        std::size_t lineEnds = 0;
        for (char c : fromText) {
            lineEnds += c == '\n' ? 1 : 0;
        }
        EXPECT_EQ(lineEnds, row.lines.size()) << row.name;
    }
    // Kept before its line end; alone, shown as U+FFFD.
    EXPECT_EQ(Printed([] { PrintLineText("a\r\nb\rc\n"); }),
              "a\r\nb\xEF\xBF\xBD"
              "c\n");
}

}  // namespace
}  // namespace lze::cli
