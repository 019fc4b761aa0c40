// Web archive (WARC 1.0 and 1.1) records read as a stream: plain files, whole-file gzip and
// files of one gzip member per record alike. Memory stays the same whatever the size of the
// file or of a record: headers are bounded, blocks are read in pieces by the caller.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lze {

// The bytes of a WARC file, inflated when the file is gzip (told by its first two bytes). A
// gzip stream may be many members one after the other; a broken member is reported and
// reading goes on at the next member.
class CWarcByteStream {
  public:
    explicit CWarcByteStream(std::istream& in);
    ~CWarcByteStream();
    CWarcByteStream(const CWarcByteStream&) = delete;
    CWarcByteStream& operator=(const CWarcByteStream&) = delete;

    enum class ELine { Ok, TooLong, End };

    // The next byte without taking it; -1 at the end of the stream.
    int Peek();
    // True when the next bytes are prefix (nothing is taken).
    bool StartsWith(std::string_view prefix);
    // One line without its CR LF (or LF). TooLong: more than max bytes came without an LF
    // (those are taken, the rest of the line stays); End: the stream ended before an LF.
    ELine ReadLine(std::string& line, std::size_t max);
    // Drops bytes up to the next LF and the LF itself; false at the end of the stream.
    bool SkipLine();
    // True when the last byte taken was an LF (or none was taken).
    bool AtLineStart() const { return m_bLineStart; }
    // Up to size bytes; fewer only at the end of the stream.
    std::size_t Read(char* out, std::size_t size);
    // Drops up to count bytes; returns how many there were.
    std::uint64_t Skip(std::uint64_t count);
    // Bytes taken so far (of the inflated stream for gzip).
    std::uint64_t Offset() const { return m_nOffset; }
    bool IsGzip() const { return m_bGzip; }
    // The compressed offset of the gzip member that holds the inflated byte at Offset().
    std::uint64_t MemberOffset();
    // Problems of the compressed layer, each once, in order.
    std::vector<std::string> TakeErrors() { return std::exchange(m_errors, {}); }

  private:
    // Appends bytes to m_strOut; false at the end of the stream.
    bool Fill();
    bool RefillInput();
    std::uint64_t RawOffset() const;
    bool FillRaw();
    bool FillGzip();
    // Drops compressed bytes up to the next gzip member header; false when there is none.
    bool SeekNextMember();
    std::size_t Available() const { return m_strOut.size() - m_nOutPos; }

    std::istream& m_in;
    bool m_bGzip = false;
    bool m_bEnd = false;
    bool m_bZlibReady = false;
    z_stream m_zlib{};
    std::string m_strIn;  // compressed bytes read, m_zlib points into it
    std::string m_strOut;
    std::size_t m_nOutPos = 0;
    std::uint64_t m_nOffset = 0;
    bool m_bLineStart = true;
    bool m_bInMember = false;
    // Where members begin: (inflated offset, compressed offset), oldest first; those before
    // the one that holds Offset() are dropped.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> m_members;
    std::uint64_t m_nInflated = 0;  // inflated bytes produced so far
    std::uint64_t m_nRawBase = 0;   // compressed bytes before m_strIn
    std::vector<std::string> m_errors;
};

struct CWarcLimits {
    // A WARC header longer than this is no header: real ones are a few hundred bytes.
    std::size_t maxHeaderBytes = 256 * 1024;
};

// The header of one record.
struct CWarcRecordHeader {
    std::uint64_t offset = 0;        // of its version line in the (inflated) stream
    std::uint64_t memberOffset = 0;  // of the gzip member it starts in (gzip files only)
    std::string version;             // "WARC/1.0", "WARC/1.1"
    std::vector<std::pair<std::string, std::string>> fields;  // in file order
    std::uint64_t contentLength = 0;

    // The value of the first field of that name (names compare without case); empty if none.
    std::string Field(std::string_view name) const;
    std::string Type() const { return Field("WARC-Type"); }
    // WARC-Target-URI, without the angle brackets that WARC 1.0 writers put around it.
    std::string TargetUri() const;
};

// Reads record after record. A malformed record (no version line, a header that never ends or
// is too long, a bad or missing Content-Length, a block cut short by the end of the file) is
// reported with its offset, and reading goes on at the next line that starts "WARC/1.".
class CWarcReader {
  public:
    explicit CWarcReader(std::istream& in, CWarcLimits limits = {});

    // Moves to the next record (dropping what is left of the current block); false at the end.
    bool NextRecord(CWarcRecordHeader& header);
    // Up to size bytes of the current record's block; 0 at its end.
    std::size_t ReadBlock(char* out, std::size_t size);
    // True when the whole block of the current record was there.
    bool BlockComplete() const { return !m_bTruncated; }
    // Error lines ("record at offset N: ..."), each once, in the order they were found.
    std::vector<std::string> TakeErrors();
    bool IsGzip() const { return m_stream.IsGzip(); }
    std::uint64_t Offset() const { return m_stream.Offset(); }
    // Adds an error line about the current record: "record at offset N: what".
    void Report(const std::string& what);

  private:
    bool ParseHeader(CWarcRecordHeader& header);
    void FinishBlock();
    // Drops bytes up to the next line that starts a record; false at the end of the stream.
    bool Resynchronise();

    CWarcByteStream m_stream;
    CWarcLimits m_limits;
    std::uint64_t m_nRecordOffset = 0;
    std::uint64_t m_nMemberOffset = 0;
    std::uint64_t m_nBlockLength = 0;
    std::uint64_t m_nBlockLeft = 0;
    bool m_bInRecord = false;
    bool m_bTruncated = false;
    bool m_bLost = false;
    std::vector<std::string> m_errors;
};

}  // namespace lze
