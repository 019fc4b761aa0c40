/*
 * Replaces a file's content so that a crash leaves either the old or the new bytes. A hidden
 * temporary file is made beside the target, filled, synced and renamed over it, and then the
 * folder is synced. CTemporaryFile owns that temporary file: its constructor creates it, Write
 * streams bytes into it, KeepModeOf copies the target's permissions, and CommitAs syncs, closes
 * and renames it. Its destructor removes the file unless CommitAs got through the rename, so a
 * throw at any step leaves no temporary file behind. Links are resolved first so that the file
 * they name is replaced.
 */
#include "app/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "app/file_handle.h"

namespace lze {

namespace {

// Examples: "a/b.txt" gives "a", "/x" gives "/", and "x" gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "a/b.txt" gives "b.txt"; a path ending in a slash gives an empty name.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Hidden, and unique per process and call; O_EXCL guards against anything else.
std::string TemporaryPath(const std::string& path) {
    // Atomic, so threads that replace files at the same time draw different numbers.
    static std::atomic<unsigned> counter{0};
    const std::string folder = FolderOf(path);
    // The root folder becomes "" so that the slash is not doubled. For example, "/etc/x" gives
    // "/etc/.x.tmp-<pid>-0" and "x" gives "./.x.tmp-<pid>-0".
    return (folder == "/" ? "" : folder) + "/." + NameOf(path) + ".tmp-" +
           std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
}

// The rename itself reaches the disk only with its folder.
void SyncFolder(const std::string& folder) {
    // A folder that cannot be opened or synced is ignored, because the rename has already taken
    // place.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A link is followed, so the file it names is replaced and the link stays.
std::string ResolveLink(const std::string& path) {
    struct stat info {};
    // lstat does not follow the link. A missing path or a path that is not a link is returned as
    // it stands.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char resolved[PATH_MAX];
    // realpath resolves the whole chain, including links in the folders. When it fails, for
    // example on a dangling link, the link path itself is returned and the rename then replaces
    // the link.
    return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

class CTemporaryFile {
  public:
    explicit CTemporaryFile(const std::string& target) {
        // Each attempt draws a new name from the counter. A taken name (EEXIST) or an interruption
        // (EINTR) is retried, up to 100 times.
        for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
            m_path = TemporaryPath(target);
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            // Any other error, such as a missing or unwritable folder, cannot be cured by another
            // name, so the loop stops.
            if (m_fd < 0 && errno != EEXIST && errno != EINTR) {
                break;
            }
        }
        if (m_fd < 0) {
            // The message names the target rather than the hidden temporary path.
            throw CFileError("Can't open file " + target);
        }
    }
    ~CTemporaryFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        // After a commit the temporary path no longer exists, having been renamed to the target.
        // If the rename failed, m_committed is still false, so the temporary file is removed.
        if (!m_committed) {
            ::unlink(m_path.c_str());
        }
    }
    CTemporaryFile(const CTemporaryFile&) = delete;
    CTemporaryFile& operator=(const CTemporaryFile&) = delete;

    void Write(std::string_view bytes) {
        // A megabyte per call: one call of tens of megabytes takes the kernel several times
        // as long to copy into the page cache as the same bytes in pieces.
        constexpr std::size_t kPiece = 1 << 20;
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::write(m_fd, bytes.data() + done, std::min(kPiece, bytes.size() - done));
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // A write that returns zero is also a failure, so the loop cannot spin for ever.
            if (n <= 0) {
                throw CFileError("Error writing to file");
            }
            done += static_cast<std::size_t>(n);
        }
    }

    void KeepModeOf(const std::string& target) {
        struct stat info {};
        // stat follows links. A missing target leaves the mode that open gave, 0666 less the
        // umask.
        if (::stat(target.c_str(), &info) == 0) {
            ::fchmod(m_fd, info.st_mode & 07777);
        }
    }

    void CommitAs(const std::string& target) {
        // close runs even after a failed fsync so that the descriptor is released.
        const bool synced = ::fsync(m_fd) == 0;
        const bool closed = ::close(m_fd) == 0;
        // Cleared before any throw so that the destructor does not close the descriptor again.
        m_fd = -1;
        if (!synced || !closed) {
            throw CFileError("Error writing to file");
        }
        if (::rename(m_path.c_str(), target.c_str()) != 0) {
            throw CFileError("Can't open file " + target);
        }
        m_committed = true;
    }

  private:
    std::string m_path;
    int m_fd = -1;
    bool m_committed = false;
};

}  // namespace

void CheckFileCanBeReplaced(const std::string& path) {
    if (path.empty()) {
        throw CFileError("Empty file path");
    }
    const std::string target = ResolveLink(path);
    struct stat info {};
    // Renaming a file over a folder would fail only at the end, so this is reported first.
    if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        throw CFileError("Can't open file " + target);
    }
    // The file is created and then destroyed at once; because it was never committed, the
    // destructor unlinks it.
    const CTemporaryFile file(target);
}

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
    // The lambda holds only a view of bytes, which stays valid because produce runs before this
    // call returns.
    WriteFileAtomically(path, [bytes](const WritePieceFn& write) { write(bytes); });
}

void WriteFileAtomically(const std::string& path,
                         const std::function<void(const WritePieceFn& write)>& produce) {
    if (path.empty()) {
        throw CFileError("Empty file path");
    }
    const std::string target = ResolveLink(path);
    CTemporaryFile file(target);
    produce([&file](std::string_view piece) { file.Write(piece); });
    // Called after writing and before the rename, so the target never shows the new bytes with the
    // default mode.
    file.KeepModeOf(target);
    file.CommitAs(target);
    // The resolved target's folder is the one whose entry changed.
    SyncFolder(FolderOf(target));
}

}  // namespace lze
