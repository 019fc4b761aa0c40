#include "pipeline/autosave.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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
        const bool checked = checks == nullptr || (i < checks->size() && (*checks)[i]);
        if (checked) {
            record.append(keywords[i]).append("\r\n");
        }
    }
    return record;
}

namespace {

// A write past the file-size limit would kill the process with SIGXFSZ; ignored, the write
// fails with EFBIG instead and the run goes on. A handler the program set stays.
void IgnoreFileSizeSignal() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction current {};
        if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
            struct sigaction ignore {};
            ignore.sa_handler = SIG_IGN;
            sigemptyset(&ignore.sa_mask);
            sigaction(SIGXFSZ, &ignore, nullptr);
        }
    });
}

struct CAppendOutcome {
    std::string error;
    // Part of the record was written and has been cut off again.
    bool bCut = false;
};

// One write call for the whole record; O_APPEND makes its position and the write one step.
// A write that comes up short (a full disk, a file-size limit) is cut back to the size the
// file had before the record, so the file always ends after a whole record.
CAppendOutcome AppendOnce(const std::string& path, std::string_view bytes) {
    CAppendOutcome outcome;
    if (path.empty()) {
        outcome.error = "Empty file path";
        return outcome;
    }
    int fd = -1;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        outcome.error = "Can't open file " + path + ": " + std::strerror(errno);
        return outcome;
    }
    std::size_t written = 0;
    off_t recordStart = -1;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            // A short first write is followed by this one, which tells why.
            outcome.error =
                "Error writing to file " + path + ": " + std::strerror(n < 0 ? errno : ENOSPC);
            break;
        }
        if (recordStart < 0) {
            // After an appending write the offset is the end of what it wrote.
            const off_t end = ::lseek(fd, 0, SEEK_CUR);
            recordStart = end >= n ? end - n : -1;
        }
        written += static_cast<std::size_t>(n);
    }
    if (!outcome.error.empty() && written > 0) {
        outcome.bCut = true;
        if (recordStart < 0 || ::ftruncate(fd, recordStart) != 0) {
            outcome.error += "; the part written could not be removed";
        }
    }
    if (::close(fd) != 0 && outcome.error.empty()) {
        outcome.error = "Error writing to file " + path + ": " + std::strerror(errno);
    }
    return outcome;
}

}  // namespace

CAutosaveFile::CAutosaveFile(std::string path) : m_path(std::move(path)) {
    IgnoreFileSizeSignal();
}

CAutosaveResult CAutosaveFile::Append(std::string_view record) {
    const std::string bytes = Windows1251ToUtf8(record);
    std::lock_guard lock(m_mutex);
    CAutosaveResult result;
    if (m_bStopped) {
        result.status = EAutosaveStatus::FailedReported;
        result.message = "Autosave stopped after a short write to " + m_path;
        return result;
    }
    const CAppendOutcome outcome = AppendOnce(m_path, bytes);
    result.message = outcome.error;
    if (result.message.empty()) {
        m_bFailureReported = false;
        return result;
    }
    if (outcome.bCut) {
        // The file cannot take a whole record: every later one would be cut as well.
        m_bStopped = true;
        m_bFailureReported = false;
        result.message += " (the record was cut off; autosave stopped)";
    }
    result.status = m_bFailureReported ? EAutosaveStatus::FailedReported : EAutosaveStatus::Failed;
    m_bFailureReported = true;
    return result;
}

}  // namespace lze
