// The web pages of a WARC stream: every response record that holds an HTTP 200 answer with
// an HTML content type, its body decoded as the page fetch decodes a body (chunked and
// compressed bodies, the read cap). Every other record is skipped and counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "warc/warc_reader.h"

namespace lze {

struct CWarcPage {
    std::string url;          // the record's target URI
    std::string body;         // the decoded HTTP body, at most the reader's maxPageBytes
    std::string contentType;  // the answer's Content-Type, as sent
    std::uint64_t offset = 0;
};

class CWarcPageReader {
  public:
    // maxPageBytes: the page fetch's cap; bytes of a body past it are dropped unread.
    CWarcPageReader(std::istream& in, std::size_t maxPageBytes, CWarcLimits limits = {});

    // The next page; false at the end of the stream.
    bool Next(CWarcPage& page);
    // Error lines met so far (malformed records, broken bodies), each once.
    std::vector<std::string> TakeErrors();

    std::uint64_t Pages() const { return m_nPages; }
    // Why records were skipped, with how many: "request", "warcinfo" (by WARC type),
    // "status 404", "not HTML", "not HTTP".
    const std::map<std::string, std::uint64_t>& Skipped() const { return m_skipped; }
    // Error lines handed out by TakeErrors so far.
    std::uint64_t Errors() const { return m_nErrors; }
    // Those of them about the archive itself: a malformed record, one cut short, broken
    // compression. The others are about an answer recorded as the server sent it (a broken
    // HTTP head or body), which the archive keeps faithfully.
    std::uint64_t DamageErrors() const { return m_nErrors - m_nAnswerErrors; }
    // Bytes of the (inflated) stream read so far.
    std::uint64_t BytesRead() const { return m_reader.Offset(); }

  private:
    // The page of the current response record; false when it is none (counted).
    bool ReadPage(const CWarcRecordHeader& header, CWarcPage& page);
    void Skip(const std::string& why) { ++m_skipped[why]; }
    void Fail(const std::string& why);

    CWarcReader m_reader;
    std::size_t m_nMaxPageBytes;
    std::size_t m_nMaxHeadBytes;
    std::uint64_t m_nPages = 0;
    std::uint64_t m_nErrors = 0;
    std::uint64_t m_nAnswerErrors = 0;         // of m_nErrors
    std::uint64_t m_nAnswerErrorsPending = 0;  // reported, not yet handed out
    std::map<std::string, std::uint64_t> m_skipped;
};

}  // namespace lze
