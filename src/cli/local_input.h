// Local input of `lze`: page files, address lists and standard input. Regular files, pipes,
// FIFOs, process substitutions and /proc files are all read as streams, in pieces; a folder
// is refused. The text ends at its first NUL byte (the page text ends there anyway), so
// /dev/zero is an empty page, and an endless stream ends at the size limit; a UTF-16 page,
// known by its byte order mark, is read whole and taken as the page pipeline takes it.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lze::cli {

// Local input that cannot be used: the message names the file; the command exits 1.
class CInputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The default of --max-page-size.
inline constexpr std::uint64_t kDefaultMaxPageBytes = 256ull << 20;

// "N", "NK", "NM" or "NG" (binary multiples); "0" is no limit. Throws CUsageError.
std::uint64_t ParseByteSize(const std::string& option, const std::string& text);

// The text of a file ("-": standard input) up to its first NUL byte (of a UTF-16 page: its
// UTF-8 up to its first NUL character). maxBytes: 0, no limit;
// else a longer text is refused. Throws CInputError.
std::string ReadLocalPage(const std::string& name, std::uint64_t maxBytes);

// Each line of a file (LF ends a line, a CR before it is dropped, and so is a UTF-8 byte order
// mark at the file's start) up to its first NUL byte, one at a time, without holding the whole
// file; a UTF-16 file with its byte order mark is read whole and split as UTF-8. maxBytes as
// above, over the whole file.
void ReadLocalLines(const std::string& name, std::uint64_t maxBytes,
                    const std::function<void(std::string_view line)>& onLine);

}  // namespace lze::cli
