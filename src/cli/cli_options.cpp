#include "cli/cli_options.h"

#include <cstdio>

#include "cli/cli_text.h"
#include "engine/charset.h"

namespace lze::cli {

std::string TakeValue(const std::vector<std::string>& args, std::size_t& i) {
    if (i + 1 >= args.size()) {
        throw CUsageError("option " + args[i] + " needs a value");
    }
    return args[++i];
}

bool ParseCommonOption(const std::vector<std::string>& args, std::size_t& i,
                       CCommonOptions& options) {
    const std::string& arg = args[i];
    if (arg == "--profile") {
        options.profile = TakeValue(args, i);
    } else if (arg == "--data-dir") {
        options.dataDir = TakeValue(args, i);
    } else if (arg == "--set") {
        std::string assignment = TakeValue(args, i);
        std::size_t eq = assignment.find('=');
        if (eq == std::string::npos || eq == 0) {
            throw CUsageError("--set takes KEY=VALUE, not '" + assignment + "'");
        }
        options.sets.emplace_back(assignment.substr(0, eq), assignment.substr(eq + 1));
    } else if (arg == "--format") {
        std::string format = TakeValue(args, i);
        if (format == "text") {
            options.format = EOutputFormat::Text;
        } else if (format == "json") {
            options.format = EOutputFormat::Json;
        } else {
            throw CUsageError("--format takes text or json, not '" + format + "'");
        }
    } else {
        return false;
    }
    return true;
}

void PrintLine(const std::string& cp1251) {
    std::string line = TerminalText(Windows1251ToUtf8(cp1251));
    line.push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stdout);
}

void PrintLines(const std::vector<std::string>& cp1251Lines) {
    // A whole page's vocabulary can be hundreds of thousands of lines: they are joined into
    // blocks of about a megabyte, each converted in one pass and written in one call.
    constexpr std::size_t kBlock = 1 << 20;
    std::string block;
    block.reserve(kBlock + 4096);
    auto flush = [&block] {
        // The same terminal-safe text as PrintLine gives, line ends kept.
        const std::string utf8 = TerminalText(Windows1251ToUtf8(block), true);
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
        block.clear();
    };
    for (const std::string& line : cp1251Lines) {
        block.append(line).push_back('\n');
        if (block.size() >= kBlock) {
            flush();
        }
    }
    if (!block.empty()) {
        flush();
    }
}

std::string JsonString(const std::string& utf8) {
    std::string out = "\"";
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        const auto b = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default: {
                // DEL and the C1 controls are escaped too: JSON read on a terminal stays inert.
                unsigned code = b < 0x20 || b == 0x7F ? b : 0x100;
                if (b == 0xC2 && i + 1 < utf8.size() &&
                    static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
                    code = static_cast<unsigned char>(utf8[++i]);
                }
                if (code < 0x100) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", code);
                    out += buf;
                } else {
                    out.push_back(c);
                }
            }
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace lze::cli
