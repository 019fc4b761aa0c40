#include "cli/local_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "cli/cli_options.h"
#include "cli/cli_text.h"
#include "engine/charset.h"

namespace lze::cli {

namespace {

constexpr std::size_t kPieceBytes = 64 * 1024;

std::string Shown(const std::string& name) {
    return name == "-" ? std::string("standard input") : TerminalText(name);
}

// An open input; standard input is borrowed, a file is closed at the end.
class CInput {
  public:
    explicit CInput(const std::string& name) : m_name(name) {
        if (name == "-") {
            m_fd = STDIN_FILENO;
        } else {
            do {
                m_fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
            } while (m_fd < 0 && errno == EINTR);
            if (m_fd < 0) {
                throw CInputError("cannot read " + Shown(name) + ": " + std::strerror(errno));
            }
            m_bOwned = true;
        }
        struct stat info {};
        if (::fstat(m_fd, &info) == 0) {
            if (S_ISDIR(info.st_mode)) {
                Close();
                throw CInputError(Shown(name) + " is a folder, not a file");
            }
            if (S_ISREG(info.st_mode) && info.st_size > 0) {
                m_nSizeHint = static_cast<std::uint64_t>(info.st_size);
            }
        }
    }
    ~CInput() { Close(); }
    CInput(const CInput&) = delete;
    CInput& operator=(const CInput&) = delete;

    // The next bytes, at most size of them, read to where; empty at the end of the input.
    std::string_view Read(char* where, std::size_t size) {
        for (;;) {
            const ssize_t n = ::read(m_fd, where, size);
            if (n >= 0) {
                return {where, static_cast<std::size_t>(n)};
            }
            if (errno != EINTR) {
                throw CInputError("cannot read " + Shown(m_name) + ": " + std::strerror(errno));
            }
        }
    }

    std::uint64_t SizeHint() const { return m_nSizeHint; }

    [[noreturn]] void TooLarge(std::uint64_t maxBytes) const {
        throw CInputError(Shown(m_name) + " is larger than " + std::to_string(maxBytes) +
                          " bytes (--max-page-size; 0 takes any size)");
    }

  private:
    void Close() {
        if (m_bOwned && m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = -1;
    }

    std::string m_name;
    int m_fd = -1;
    bool m_bOwned = false;
    std::uint64_t m_nSizeHint = 0;
};

// Where a page read in pieces ends: a UTF-16 page holds a NUL in every other byte of ASCII.
enum class EPageEnd {
    kFirstNul,
    kStreamEnd,
    kAsItsStartSays,  // at the stream's end when the first piece starts UTF-16, else at a NUL
};

// Feeds the input piece by piece up to where it ends; stops early when feed says so. total:
// the bytes already taken from it.
template <typename Feed>
void ReadPieces(CInput& input, std::uint64_t maxBytes, Feed feed, std::uint64_t total = 0,
                EPageEnd end = EPageEnd::kFirstNul) {
    // Left unfilled: a page read whole still comes here once to find its end, and zeroing
    // the buffer for that cost more than the read.
    const auto buffer = std::make_unique_for_overwrite<char[]>(kPieceBytes);
    for (;;) {
        std::string_view piece = input.Read(buffer.get(), kPieceBytes);
        if (piece.empty()) {
            return;
        }
        if (end == EPageEnd::kAsItsStartSays) {
            end = StartsWithUtf16Bom(piece) ? EPageEnd::kStreamEnd : EPageEnd::kFirstNul;
        }
        const std::size_t nul =
            end == EPageEnd::kFirstNul ? piece.find('\0') : std::string_view::npos;
        const bool ends = nul != std::string_view::npos;
        if (ends) {
            piece = piece.substr(0, nul);
        }
        total += piece.size();
        if (maxBytes != 0 && total > maxBytes) {
            input.TooLarge(maxBytes);
        }
        feed(piece);
        if (ends) {
            return;
        }
    }
}

}  // namespace

std::uint64_t ParseByteSize(const std::string& option, const std::string& text) {
    std::uint64_t value = 0;
    std::size_t i = 0;
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max() / 1024 / 1024 / 1024;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        if (value > kMax) {
            break;
        }
    }
    std::uint64_t unit = 1;
    if (i + 1 == text.size()) {
        switch (text[i]) {
            case 'K':
            case 'k':
                unit = 1024;
                ++i;
                break;
            case 'M':
            case 'm':
                unit = 1024 * 1024;
                ++i;
                break;
            case 'G':
            case 'g':
                unit = 1024 * 1024 * 1024;
                ++i;
                break;
            default:
                break;
        }
    }
    if (text.empty() || i != text.size() || value > kMax || !(text[0] >= '0' && text[0] <= '9')) {
        throw CUsageError(option + " takes a size in bytes (with K, M or G), 0 for none, not '" +
                          text + "'");
    }
    return value * unit;
}

std::string ReadLocalPage(const std::string& name, std::uint64_t maxBytes) {
    CInput input(name);
    std::string text;
    // A regular file's size is known: its bytes are read straight into the text, one
    // allocation and no copy through a piece buffer. What it holds beyond (it grew, or is
    // larger than allowed) comes piece by piece as from any other input.
    const std::uint64_t hint =
        maxBytes != 0 ? std::min(input.SizeHint(), maxBytes) : input.SizeHint();
    text.resize(static_cast<std::size_t>(hint));
    std::size_t have = 0;
    while (have < text.size()) {
        const std::string_view piece = input.Read(text.data() + have, text.size() - have);
        if (piece.empty()) {
            break;
        }
        have += piece.size();
    }
    text.resize(have);
    // A UTF-16 page is read whole, then taken as a fetched page is.
    const EPageEnd end = have == 0                  ? EPageEnd::kAsItsStartSays
                         : StartsWithUtf16Bom(text) ? EPageEnd::kStreamEnd
                                                    : EPageEnd::kFirstNul;
    if (end == EPageEnd::kFirstNul) {
        if (const std::size_t nul = text.find('\0'); nul != std::string::npos) {
            text.resize(nul);
            return text;
        }
    }
    if (have == hint) {
        ReadPieces(
            input, maxBytes, [&text](std::string_view piece) { text.append(piece); }, have, end);
    }
    if (StartsWithUtf16Bom(text)) {
        TakePageBytes(text);
    }
    return text;
}

void ReadLocalLines(const std::string& name, std::uint64_t maxBytes,
                    const std::function<void(std::string_view line)>& onLine) {
    CInput input(name);
    std::string line;
    bool first = true;
    const auto emit = [&line, &first, &onLine] {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        // Editors may start a UTF-8 file with a byte order mark, which the window's list
        // loading drops too: kept, it became part of the first address.
        const std::string_view shown =
            first && StartsWithUtf8Bom(line) ? std::string_view(line).substr(3) : line;
        first = false;
        onLine(shown);
        line.clear();
    };
    const auto split = [&](std::string_view piece) {
        for (std::size_t end; (end = piece.find('\n')) != std::string_view::npos;) {
            line.append(piece.substr(0, end));
            emit();
            piece.remove_prefix(end + 1);
        }
        line.append(piece);
    };
    // A list saved as UTF-16 ("Unicode" in Windows editors) is read whole, then split as
    // UTF-8; its size limit holds as for any other.
    std::optional<std::string> utf16;
    bool firstPiece = true;
    ReadPieces(
        input, maxBytes,
        [&](std::string_view piece) {
            if (std::exchange(firstPiece, false) && StartsWithUtf16Bom(piece)) {
                utf16.emplace();
            }
            if (utf16) {
                utf16->append(piece);
            } else {
                split(piece);
            }
        },
        0, EPageEnd::kAsItsStartSays);
    if (utf16) {
        split(Utf16ToUtf8(*utf16));
    }
    if (!line.empty()) {
        emit();
    }
}

}  // namespace lze::cli
