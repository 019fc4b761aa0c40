/*
 * Wraps one POSIX file descriptor. m_fd is -1 while the file is closed, and each operation checks
 * it first and throws CFileError with a fixed message. The three open modes share Open, which
 * rejects directories and resets the size and position. m_position is kept by the class from
 * seeks, appends and writes rather than read back from the kernel. System calls interrupted by
 * signals are retried.
 */
#include "app/file_handle.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lze {

namespace {

// Shared by WriteByte, WriteString and Flush. The text is the one the header promises, letter for
// letter.
constexpr char kClosedWrite[] = "Attemt to write closed file";

int OpenRetrying(const std::string& path, int flags) {
    int fd = -1;
    do {
        // The mode 0666, less the umask, applies only when the flags include O_CREAT.
        fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

bool IsRegularFile(int fd) {
    struct stat info {};
    // Only directories are rejected; any other kind of file that opened passes.
    return ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
}

// One write call's worth of bytes; false on failure. Retries interruptions and short writes.
bool WriteFully(int fd, const char* data, std::size_t size, std::size_t& written) {
    // On failure, written still reports the bytes that did reach the file, which WriteString needs
    // for its position.
    written = 0;
    while (written < size) {
        ssize_t n = ::write(fd, data + written, size - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

// Nothing is opened here, so a handle can name a file that does not exist yet.
CFileHandle::CFileHandle(std::string path) : m_path(std::move(path)) {
    if (m_path.empty()) {
        throw CFileError("Empty file path");
    }
}

CFileHandle::~CFileHandle() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool CFileHandle::Exists() const {
    // The file is opened rather than just examined with stat, so an unreadable file counts as
    // absent.
    const int fd = OpenRetrying(m_path, O_RDONLY);
    if (fd < 0) {
        return false;
    }
    const bool regular = IsRegularFile(fd);
    ::close(fd);
    return regular;
}

void CFileHandle::Open(int flags) {
    if (m_fd >= 0) {
        throw CFileError("Attempt to open busy file " + m_path);
    }
    const int fd = OpenRetrying(m_path, flags);
    if (fd < 0) {
        throw CFileError("Can't open file " + m_path);
    }
    // Opening a directory read-only succeeds, so the kind of file is checked after the open.
    if (!IsRegularFile(fd)) {
        ::close(fd);
        throw CFileError("Can't open file " + m_path);
    }
    m_fd = fd;
    // OpenRead fills m_size after this; the other modes leave it at 0.
    m_size = 0;
    m_position = 0;
}

std::int64_t CFileHandle::OpenRead() {
    Open(O_RDONLY);
    m_size = GetSize();
    return m_size;
}

void CFileHandle::OpenWrite() {
    Open(O_WRONLY | O_CREAT | O_TRUNC);
}

std::int64_t CFileHandle::OpenAppend() {
    // There is no O_APPEND: writes go where m_position says, at the end until a Seek moves them.
    Open(O_WRONLY | O_CREAT);
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    if (end < 0) {
        ::close(m_fd);
        m_fd = -1;
        throw CFileError("Can't open file " + m_path);
    }
    m_position = end;
    return m_position;
}

void CFileHandle::Close() {
    if (m_fd < 0) {
        throw CFileError("Attempt to close closed file");
    }
    const int fd = m_fd;
    // Cleared first, so the handle counts as closed whatever close returns.
    m_fd = -1;
    // A failed close on Linux has still released the descriptor; written data was already
    // handed to the kernel, and Flush is the way to learn of delayed write errors.
    ::close(fd);
}

std::int64_t CFileHandle::GetSize() const {
    struct stat info {};
    // fstat runs on every call, so the size includes bytes written since the open.
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        throw CFileError("Attempt to get size of closed file");
    }
    return info.st_size;
}

std::int64_t CFileHandle::Seek(std::int64_t position) {
    if (m_fd < 0) {
        throw CFileError("Attempt to seek closed file " + m_path);
    }
    // A negative position is refused without calling lseek and gets the same message as a failed
    // seek. A position past the end is allowed.
    const off_t reached = position < 0 ? -1 : ::lseek(m_fd, position, SEEK_SET);
    if (reached < 0) {
        throw CFileError("Error seeking file " + m_path);
    }
    m_position = reached;
    return m_position;
}

void CFileHandle::WriteByte(unsigned char byte) {
    if (m_fd < 0) {
        throw CFileError(kClosedWrite);
    }
    // The byte counts before the write, so a failed write still advances the position by one.
    ++m_position;
    const char data = static_cast<char>(byte);
    std::size_t written = 0;
    if (!WriteFully(m_fd, &data, 1, written)) {
        throw CFileError("Error writing to file");
    }
}

void CFileHandle::WriteString(std::string_view bytes) {
    if (m_fd < 0) {
        throw CFileError(kClosedWrite);
    }
    // One call for the whole text; the position and the failure are those of writing the
    // bytes one by one.
    std::size_t written = 0;
    const bool ok = WriteFully(m_fd, bytes.data(), bytes.size(), written);
    // For example, 10 bytes of which 4 were written before a failure advance the position by 5, as
    // ten WriteByte calls would.
    m_position += static_cast<std::int64_t>(written) + (ok ? 0 : 1);
    if (!ok) {
        throw CFileError("Error writing to file");
    }
}

void CFileHandle::Flush() {
    if (m_fd < 0) {
        throw CFileError(kClosedWrite);
    }
    // fsync also reports write errors that the kernel held back.
    if (::fsync(m_fd) != 0) {
        throw CFileError("Error flushing file " + m_path);
    }
}

std::string CFileHandle::ReadAll() {
    if (m_fd < 0) {
        throw CFileError("Attemt to read closed file");
    }
    // The read must start at offset 0 whatever earlier reads or writes left behind.
    Seek(0);
    const std::int64_t size = GetSize();
    // An empty file gives an empty string without any read.
    std::string data(static_cast<std::size_t>(size), '\0');
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::read(m_fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // A read that ends early (end of file reached because the file shrank) or a failed read,
        // as on a handle opened only for writing, throws.
        if (n <= 0) {
            throw CFileError("Error reading from file");
        }
        done += static_cast<std::size_t>(n);
    }
    return data;
}

std::string CFileHandle::ReadAllAsString() {
    std::string data = ReadAll();
    // For example, "ab\0cd" gives "ab", and text without a zero byte is returned whole.
    const std::size_t nul = data.find('\0');
    if (nul != std::string::npos) {
        data.resize(nul);
    }
    return data;
}

}  // namespace lze
