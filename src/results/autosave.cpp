/*
 * Builds and appends autosave records. AutosaveRecord formats an optional address header and the
 * checked keywords, with each line ended by CRLF. CAutosaveFile::Append converts such a record
 * from Windows-1251 to UTF-8 and writes it to m_path in one append under m_mutex. A failure flag
 * kept between calls lets the caller tell a first failure from a repeated one.
 */
#include "results/autosave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/charset.h"

namespace lze {

std::string AutosaveRecord(bool recordUrl, std::string_view url, std::string_view rankText,
                           const StringList& keywords, const std::vector<bool>* checks) {
    std::string record;
    if (recordUrl) {
        record.append("\r\n[ ")
            .append(url)
            .append(" PageRank:")
            .append(rankText)
            .append(" ]\r\n\r\n");
    }
    for (std::size_t i = 0; i < keywords.size(); ++i) {
        // A null checks selects every keyword; otherwise a keyword past the end of checks is left
        // out, e.g. keywords {a, b, c} with checks {true, false} give just "a\r\n".
        const bool checked = checks == nullptr || (i < checks->size() && (*checks)[i]);
        if (checked) {
            record.append(keywords[i]).append("\r\n");
        }
    }
    return record;
}

namespace {

// One write call for the whole record; O_APPEND makes its position and the write one step.
std::string AppendOnce(const std::string& path, std::string_view bytes) {
    if (path.empty()) {
        return "Empty file path";
    }
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        return "Can't open file " + path + ": " + std::strerror(errno);
    }
    std::string error;
    if (!bytes.empty()) {
        ssize_t n = -1;
        do {
            n = ::write(fd, bytes.data(), bytes.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            error = "Error writing to file " + path + ": " + std::strerror(errno);
        } else if (static_cast<std::size_t>(n) != bytes.size()) {
            // Only a full disk or a size limit cuts an append short.
            error = "Error writing to file " + path;
        }
    }
    // The file is closed on every path past a successful open; a close error is reported only when
    // the write had none.
    if (::close(fd) != 0 && error.empty()) {
        error = "Error writing to file " + path + ": " + std::strerror(errno);
    }
    return error;
}

}  // namespace

CAutosaveResult CAutosaveFile::Append(std::string_view record) {
    // The conversion runs before the lock is taken, so only the write and the flag are serialised.
    const std::string bytes = Windows1251ToUtf8(record);
    std::lock_guard lock(m_mutex);
    CAutosaveResult result;
    result.message = AppendOnce(m_path, bytes);
    if (result.message.empty()) {
        m_bFailureReported = false;
        return result;
    }
    // The first failure after a success is Failed, and later ones are FailedReported until a
    // success clears the flag.
    result.status = m_bFailureReported ? EAutosaveStatus::FailedReported : EAutosaveStatus::Failed;
    m_bFailureReported = true;
    return result;
}

}  // namespace lze
