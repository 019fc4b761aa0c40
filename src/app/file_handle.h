// CFileHandle: one file of the program's own, every failure thrown as a message text.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace lze {

// A failure of the file layer; what() is the text the caller may show as it stands.
class CFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Bytes go through unchanged: the caller converts text to and from the file's character set
// (file_text.h). Paths are native file names. Not copyable; the destructor closes the file.
class CFileHandle {
  public:
    // Throws "Empty file path" for an empty path.
    explicit CFileHandle(std::string path);
    ~CFileHandle();
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    const std::string& Path() const { return m_path; }
    bool IsOpen() const { return m_fd >= 0; }
    std::int64_t Position() const { return m_position; }

    // True when the path names an existing regular file that can be opened for reading.
    bool Exists() const;

    // Each throws "Attempt to open busy file <path>" when already open and
    // "Can't open file <path>" when the open fails (a directory cannot be opened).
    std::int64_t OpenRead();    // existing file only; returns its size
    void OpenWrite();           // creates or truncates
    std::int64_t OpenAppend();  // creates when missing, never truncates; returns the end

    void Close();                              // "Attempt to close closed file"
    std::int64_t GetSize() const;              // "Attempt to get size of closed file"
    std::int64_t Seek(std::int64_t position);  // absolute; returns the position reached
    void WriteByte(unsigned char byte);        // "Attemt to write closed file"
    void WriteString(std::string_view bytes);  // as WriteByte, byte after byte
    // Forces written bytes to the disk: "Attemt to write closed file"; "Error flushing file".
    void Flush();
    // Seeks to 0 and reads the whole file, zero bytes included.
    std::string ReadAll();
    // ReadAll up to the first zero byte.
    std::string ReadAllAsString();

  private:
    std::string m_path;
    int m_fd = -1;
    std::int64_t m_size = 0;
    std::int64_t m_position = 0;

    void Open(int flags);
};

}  // namespace lze
