// Splitters of user lists, meta contents, body text and filter files.
#include "engine/splitting.h"
#include "engine/html_text.h"

namespace lze {

namespace {

bool IsWhite(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Calls ReplaceAll exactly passes times; it does not repeat until the text stops changing.
void ReplaceRepeatedly(std::string& text, std::string_view from, std::string_view to, int passes) {
    for (int i = 0; i < passes; ++i) {
        ReplaceAll(text, from, to);
    }
}

enum class ECase { Lower, Keep };

void AppendPieces(std::string_view text, char separator, StringList& out,
                  ECase pieceCase = ECase::Lower) {
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(separator, start);
        // For the last piece, end is npos and substr takes the rest of the text; pieces left empty
        // after trimming are dropped, so "a,,B" split on ',' gives "a" and "b".
        std::string piece(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (pieceCase == ECase::Lower) {
            LowerCaseInPlace(piece);
        }
        TrimSpaces(piece);
        if (!piece.empty()) {
            out.push_back(std::move(piece));
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
}

void TrimTrailingWhite(std::string& text) {
    while (!text.empty() && IsWhite(text.back())) {
        text.pop_back();
    }
}

void TrimLeadingWhite(std::string& text) {
    std::size_t first = 0;
    while (first < text.size() && IsWhite(text[first])) {
        ++first;
    }
    text.erase(0, first);
}

void SplitListIn(std::string_view input, StringList& out, ECase pieceCase) {
    std::string text(input);
    for (char& c : text) {
        if (c == '\r') {
            // CR becomes LF, so a CRLF ending turns into "\n\n", which the pass below folds into
            // one newline.
            c = '\n';
        } else if (c == '\t') {
            c = ' ';
        }
    }
    ReplaceRepeatedly(text, "  ", " ", 5);
    ReplaceRepeatedly(text, "\n\n", "\n", 3);
    // A single comma anywhere makes commas the only separator, and newlines then stay inside
    // pieces; without any comma, each line is a piece.
    AppendPieces(text, text.find(',') != std::string::npos ? ',' : '\n', out, pieceCase);
}

}  // namespace

void SplitList(std::string_view input, StringList& out) {
    SplitListIn(input, out, ECase::Lower);
}

void SplitListKeepingCase(std::string_view input, StringList& out) {
    SplitListIn(input, out, ECase::Keep);
}

void SplitPhrases(std::string_view input, StringList& out) {
    std::string text(input);
    for (char& c : text) {
        if (c == '\r' || c == '\n' || c == '\t') {
            c = ' ';
        } else if (c == ';') {
            c = ',';
        }
    }
    ReplaceRepeatedly(text, "  ", " ", 5);
    // Semicolons count as commas; with neither, each space splits, so "red fish" gives two phrases
    // while "red fish, blue" gives "red fish" and "blue".
    AppendPieces(text, text.find(',') != std::string::npos ? ',' : ' ', out);
}

void SplitWords(std::string_view text, StringList& out) {
    const std::size_t before = out.size();
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find(' ', start);
        std::size_t length = (end == std::string_view::npos ? text.size() : end) - start;
        if (length >= 2) {
            out.emplace_back(text.substr(start, length));
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    // Compared with before because out may already hold entries: when this call kept nothing, the
    // whole text goes in as one entry, so "a b" gives "a b".
    if (out.size() == before && !text.empty()) {
        out.emplace_back(text);
    }
}

void SplitLines(StringList& out, std::string_view input, std::string_view separator) {
    if (input.empty()) {
        return;
    }
    std::string text;
    text.reserve(input.size());
    for (char c : input) {
        // Commas and ')' are dropped and '(' becomes '-': "foo (bar), baz" becomes "foo -bar baz".
        if (c == ',' || c == ')') {
            continue;
        }
        text.push_back(c == '(' ? '-' : c);
    }
    TrimLeadingWhite(text);
    TrimTrailingWhite(text);
    // With no separator the trimmed text is one entry, even when it is empty.
    if (separator.empty()) {
        out.push_back(std::move(text));
        return;
    }
    // The text is trimmed at its end already, so each rest only needs its start trimmed.
    std::string_view rest = text;
    for (;;) {
        std::size_t at = rest.find(separator);
        if (at == std::string_view::npos) {
            break;
        }
        std::string line(rest.substr(0, at));
        TrimTrailingWhite(line);
        out.push_back(std::move(line));
        rest.remove_prefix(at + separator.size());
        while (!rest.empty() && IsWhite(rest.front())) {
            rest.remove_prefix(1);
        }
    }
    // The rest after the last separator is always added, so "a;b;" split on ";" gives "a", "b" and
    // an empty entry.
    out.emplace_back(rest);
}

}  // namespace lze
