// Autosave: every harvested page appends one record (an optional URL header with the page
// rank, then its keyword lines) to one text file, UTF-8 on disk, never truncated.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text.h"

namespace lze {

// The record of one page, Windows-1251 like its parts:
// [ "\r\n[ " + url + " PageRank:" + rank + " ]\r\n\r\n" ] + keyword + "\r\n" for each keyword.
// checks null: every keyword (a page fetched by a run); else only keywords whose flag is set
// (a page shown in the browser: its check marks).
std::string AutosaveRecord(bool recordUrl, std::string_view url, std::string_view rankText,
                           const StringList& keywords, const std::vector<bool>* checks);

enum class EAutosaveStatus {
    Written,
    Failed,          // the first failure since the last success: the caller reports it
    FailedReported,  // failing still; already reported
};

struct CAutosaveResult {
    EAutosaveStatus status = EAutosaveStatus::Written;
    std::string message;  // for a failure: what went wrong, with the path
};

// The autosave file. Each record is written with a single write on a file opened for
// appending, so records of concurrent writers never interleave and a crash never leaves
// half a record of an earlier page. A write that comes up short (a full disk, a file-size
// limit) is cut back to the last whole record, reported once (Failed), and stops autosave:
// every later Append is FailedReported without writing. Safe to use from several threads.
class CAutosaveFile {
  public:
    // Also sets SIGXFSZ to be ignored (unless the program handles it), so a file-size limit
    // fails the write instead of killing the process.
    explicit CAutosaveFile(std::string path);
    const std::string& Path() const { return m_path; }

    // record is Windows-1251; it is written as UTF-8. An empty record still creates the file.
    CAutosaveResult Append(std::string_view record);

  private:
    std::string m_path;
    std::mutex m_mutex;
    bool m_bFailureReported = false;
    bool m_bStopped = false;
};

}  // namespace lze
