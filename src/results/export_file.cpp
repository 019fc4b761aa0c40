/*
 * Replaces a file's content in one step. The bytes go to a uniquely named temporary file beside
 * the target, are flushed with fsync and are then renamed over the target; WriteAll loops until
 * every byte is written.
 */
#include "results/export_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace lze {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A zero-byte write counts as a failure, so the loop cannot spin.
        if (n <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool ReplaceFileContent(const std::string& path, std::string_view bytes, std::string& error) {
    if (path.empty()) {
        error = "Empty file path";
        return false;
    }
    // A replaced file keeps its permissions; a new one gets those of an ordinary create.
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    // A directory or other non-regular file is never replaced.
    if (exists && !S_ISREG(existing.st_mode)) {
        error = "Can't open file " + path;
        return false;
    }
    // The process id and an atomic counter keep concurrent calls on distinct temporary names;
    // O_EXCL refuses a name that already exists.
    static std::atomic<unsigned> counter{0};
    const std::string temp =
        path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = "Can't open file " + path;
        return false;
    }
    bool ok = (!exists || ::fchmod(fd, existing.st_mode & 07777) == 0) && WriteAll(fd, bytes) &&
              ::fsync(fd) == 0;
    // Close runs even after a failed step, and a close failure also fails the call.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        // A failed rename after a good write reports "Can't open file"; the temporary file is
        // removed in either case.
        error = ok ? "Can't open file " + path : "Error writing to file";
        return false;
    }
    return true;
}

}  // namespace lze
