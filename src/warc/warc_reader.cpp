/*
 * Reads WARC records from a stream that may be plain or gzip-compressed, with one gzip member per
 * record or one for the whole file. CWarcByteStream turns the input into a buffered byte stream.
 * It detects gzip from the first bytes, inflates member after member, skips broken gzip data up to
 * the next member header, and keeps the inflated offset together with the raw offsets where
 * members began. CWarcReader, built on that stream, parses each record's header lines, hands out
 * the block through ReadBlock bounded by Content-Length, and in FinishBlock skips any unread rest
 * and checks for CR LF CR LF. Malformed records are reported, and reading resumes at the next line
 * starting with "WARC/".
 */
#include "warc/warc_reader.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>

namespace lze {

namespace {

// Compressed bytes read and inflated bytes made at a time.
constexpr std::size_t kChunkBytes = 64 * 1024;
// Checked only at raw offset 0, so a stream counts as gzip only when it starts as one.
constexpr std::string_view kGzipMagic = "\x1f\x8b";
// A gzip member header: the magic and the one compression method in use (deflate).
constexpr std::string_view kGzipMemberStart = "\x1f\x8b\x08";
constexpr std::string_view kRecordStart = "WARC/";
constexpr std::string_view kRecordEnd = "\r\n\r\n";

// Unlike the HTTP parser's Trim, this leaves CR alone; ReadLine has already removed the CR of each
// line.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Decimal digits only: no sign, no spaces inside, no overflow.
bool ParseLength(std::string_view text, std::uint64_t& value) {
    if (text.empty() || text.size() > 19) {
        return false;
    }
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// ---- CWarcByteStream

CWarcByteStream::CWarcByteStream(std::istream& in) : m_in(in) {}

CWarcByteStream::~CWarcByteStream() {
    if (m_bZlibReady) {
        inflateEnd(&m_zlib);
    }
}

// Returns the next byte as 0..255 without consuming it, or -1 at the end of the stream.
int CWarcByteStream::Peek() {
    if (Available() == 0 && !Fill()) {
        return -1;
    }
    return static_cast<unsigned char>(m_strOut[m_nOutPos]);
}

// Fills until enough bytes are buffered, without consuming them; returns false if the stream ends
// first.
bool CWarcByteStream::StartsWith(std::string_view prefix) {
    while (Available() < prefix.size()) {
        if (!Fill()) {
            return false;
        }
    }
    return std::string_view(m_strOut).substr(m_nOutPos, prefix.size()) == prefix;
}

// Every path that consumes bytes keeps m_nOffset (in inflated bytes) and m_bLineStart up to date;
// Resynchronise relies on m_bLineStart.
std::size_t CWarcByteStream::Read(char* out, std::size_t size) {
    std::size_t done = 0;
    while (done < size && (Available() > 0 || Fill())) {
        const std::size_t take = std::min(size - done, Available());
        std::memcpy(out + done, m_strOut.data() + m_nOutPos, take);
        m_nOutPos += take;
        m_bLineStart = out[done + take - 1] == '\n';
        m_nOffset += take;
        done += take;
    }
    return done;
}

std::uint64_t CWarcByteStream::Skip(std::uint64_t count) {
    std::uint64_t done = 0;
    while (done < count && (Available() > 0 || Fill())) {
        const std::size_t take =
            static_cast<std::size_t>(std::min<std::uint64_t>(count - done, Available()));
        m_nOutPos += take;
        m_bLineStart = take > 0 && m_strOut[m_nOutPos - 1] == '\n';
        m_nOffset += take;
        done += take;
    }
    return done;
}

// Looks at no more than room+1 bytes, so a LF right after max bytes still fits. Example: with max
// 10 and an 11th byte of LF, the line is Ok with 10 bytes; with no LF, 10 bytes are kept and
// TooLong is returned. At the end of the stream the result is End, with any partial line left in
// line.
CWarcByteStream::ELine CWarcByteStream::ReadLine(std::string& line, std::size_t max) {
    line.clear();
    while (Available() > 0 || Fill()) {
        const char* begin = m_strOut.data() + m_nOutPos;
        const std::size_t room = max - line.size();
        const std::size_t look = std::min(Available(), room + 1);
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', look));
        const std::size_t take = lf != nullptr ? static_cast<std::size_t>(lf - begin) + 1 : look;
        if (lf == nullptr && line.size() + take > max) {
            line.append(begin, room);
            m_nOutPos += room;
            m_nOffset += room;
            m_bLineStart = false;
            return ELine::TooLong;
        }
        line.append(begin, take);
        m_nOutPos += take;
        m_nOffset += take;
        m_bLineStart = lf != nullptr;
        if (lf != nullptr) {
            line.pop_back();
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            return ELine::Ok;
        }
    }
    return ELine::End;
}

// Consumes through the next LF with no length bound; returns false if the stream ends first.
bool CWarcByteStream::SkipLine() {
    while (Available() > 0 || Fill()) {
        const char* begin = m_strOut.data() + m_nOutPos;
        const auto* lf = static_cast<const char*>(std::memchr(begin, '\n', Available()));
        const std::size_t take =
            lf != nullptr ? static_cast<std::size_t>(lf - begin) + 1 : Available();
        m_nOutPos += take;
        m_nOffset += take;
        m_bLineStart = lf != nullptr;
        if (lf != nullptr) {
            return true;
        }
    }
    return false;
}

// Entries before the current member are erased, so later calls scan less; the current entry stays
// because offsets only grow. Example: with {(0,0),(5000,1200)} and offset 6000, the call returns
// 1200 and drops the first entry.
std::uint64_t CWarcByteStream::MemberOffset() {
    // The member that holds Offset() is the last one that began at or before it.
    std::uint64_t member = 0;
    std::size_t keep = 0;
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        if (m_members[i].first <= m_nOffset) {
            member = m_members[i].second;
            keep = i;
        }
    }
    m_members.erase(m_members.begin(), m_members.begin() + static_cast<std::ptrdiff_t>(keep));
    return member;
}

// Drops the consumed bytes, then loops because one step can produce nothing (a gzip detection or a
// member boundary). Returns whether any new bytes arrived.
bool CWarcByteStream::Fill() {
    if (m_bEnd) {
        return false;
    }
    // Drop what was taken, so the buffer holds only what is still ahead.
    m_strOut.erase(0, m_nOutPos);
    m_nOutPos = 0;
    const std::size_t before = m_strOut.size();
    while (m_strOut.size() == before && !m_bEnd) {
        if (m_bGzip || m_bZlibReady) {
            FillGzip();
        } else {
            FillRaw();
        }
    }
    return m_strOut.size() > before;
}

// m_nRawBase counts the raw bytes before m_strIn's start, for RawOffset. In raw mode FillRaw sets
// avail_in to 0, so every byte counts as consumed. Returns false when the read brings nothing new.
bool CWarcByteStream::RefillInput() {
    // Unconsumed compressed bytes move to the front; new ones follow them.
    const std::size_t consumed = m_strIn.size() - m_zlib.avail_in;
    m_nRawBase += consumed;
    m_strIn.erase(0, consumed);
    const std::size_t kept = m_strIn.size();
    m_strIn.resize(kept + kChunkBytes);
    m_in.read(m_strIn.data() + kept, static_cast<std::streamsize>(kChunkBytes));
    m_strIn.resize(kept + static_cast<std::size_t>(m_in.gcount()));
    m_zlib.next_in = reinterpret_cast<Bytef*>(m_strIn.data());
    m_zlib.avail_in = static_cast<uInt>(m_strIn.size());
    return m_strIn.size() > kept;
}

std::uint64_t CWarcByteStream::RawOffset() const {
    return m_nRawBase + (m_strIn.size() - m_zlib.avail_in);
}

bool CWarcByteStream::FillRaw() {
    if (!RefillInput()) {
        m_bEnd = true;
        return false;
    }
    // The first fill only switches to gzip and returns without output; Fill's loop then calls
    // FillGzip.
    if (m_nRawBase == 0 && std::string_view(m_strIn).starts_with(kGzipMagic)) {
        m_bGzip = true;
        // In zlib, 15+16 sets inflate to expect a gzip wrapper.
        if (inflateInit2(&m_zlib, 15 + 16) != Z_OK) {
            throw std::bad_alloc();
        }
        m_bZlibReady = true;
        // The first member starts at inflated offset 0 and at raw offset 0.
        m_members.emplace_back(0, 0);
        return true;
    }
    m_strOut.append(m_strIn);
    m_nRawBase += m_strIn.size();
    m_strIn.clear();
    m_zlib.avail_in = 0;
    return true;
}

// Inflates until some output is made or the input ends, stopping after at most one member end.
// This way each boundary is recorded against the right inflated offset.
bool CWarcByteStream::FillGzip() {
    const std::size_t before = m_strOut.size();
    m_strOut.resize(before + kChunkBytes);
    m_zlib.next_out = reinterpret_cast<Bytef*>(m_strOut.data() + before);
    m_zlib.avail_out = static_cast<uInt>(kChunkBytes);
    while (m_zlib.avail_out == kChunkBytes) {
        if (m_zlib.avail_in == 0 && !RefillInput()) {
            // The end of the input is an error only in the middle of a member; between members it
            // is the normal end.
            if (m_bInMember) {
                m_errors.push_back("the file ends inside a gzip member (at byte " +
                                   std::to_string(RawOffset()) + ")");
            }
            m_bEnd = true;
            break;
        }
        const int rc = inflate(&m_zlib, Z_NO_FLUSH);
        if (rc == Z_STREAM_END) {
            // Members follow one another: a record per member, or the whole file in one.
            inflateReset(&m_zlib);
            m_bInMember = false;
            // The inflated offset where the next member begins: everything made before this call
            // plus this call's bytes so far.
            const std::uint64_t made = m_nInflated + (kChunkBytes - m_zlib.avail_out);
            m_members.emplace_back(made, RawOffset());
            if (m_zlib.avail_in == 0 && !RefillInput()) {
                m_bEnd = true;
            }
            break;
        }
        // Z_BUF_ERROR with avail_in at 0 only means more input is needed; the loop refills and
        // goes on.
        if (rc == Z_OK || rc == Z_BUF_ERROR) {
            m_bInMember = true;
            continue;
        }
        m_errors.push_back("gzip data broken at byte " + std::to_string(RawOffset()) + " (" +
                           (m_zlib.msg != nullptr ? m_zlib.msg : "inflate failed") +
                           "); reading goes on at the next gzip member");
        m_bInMember = false;
        inflateReset(&m_zlib);
        if (!SeekNextMember()) {
            m_bEnd = true;
            break;
        }
        // Records where the resumed member sits, so that later reports name the right gzip member.
        m_members.emplace_back(m_nInflated + (kChunkBytes - m_zlib.avail_out), RawOffset());
    }
    const std::size_t made = kChunkBytes - m_zlib.avail_out;
    m_nInflated += made;
    m_strOut.resize(before + made);
    return made > 0;
}

// Leaves next_in on the next kGzipMemberStart, reading more input as needed; returns false at the
// end of the input.
bool CWarcByteStream::SeekNextMember() {
    // Never the byte the broken member started at: one step on at least.
    if (m_zlib.avail_in > 0) {
        ++m_zlib.next_in;
        --m_zlib.avail_in;
    }
    for (;;) {
        const std::string_view rest(reinterpret_cast<const char*>(m_zlib.next_in), m_zlib.avail_in);
        const std::size_t at = rest.find(kGzipMemberStart);
        if (at != std::string_view::npos) {
            m_zlib.next_in += at;
            m_zlib.avail_in -= static_cast<uInt>(at);
            return true;
        }
        // Keep the last bytes: a header may straddle two reads.
        const std::size_t drop = rest.size() > 2 ? rest.size() - 2 : 0;
        m_zlib.next_in += drop;
        m_zlib.avail_in -= static_cast<uInt>(drop);
        if (!RefillInput()) {
            return false;
        }
    }
}

// ---- CWarcRecordHeader

std::string CWarcRecordHeader::Field(std::string_view name) const {
    for (const auto& [key, value] : fields) {
        if (EqualsNoCase(key, name)) {
            return value;
        }
    }
    return {};
}

// A value wrapped in angle brackets loses them: "<x>" becomes "x".
std::string CWarcRecordHeader::TargetUri() const {
    std::string uri = Field("WARC-Target-URI");
    if (uri.size() >= 2 && uri.front() == '<' && uri.back() == '>') {
        uri = uri.substr(1, uri.size() - 2);
    }
    return uri;
}

// ---- CWarcReader

CWarcReader::CWarcReader(std::istream& in, CWarcLimits limits) : m_stream(in), m_limits(limits) {}

// Stream errors are moved over first, so the list keeps the order in which errors happened. Each
// line names the record's offset, plus its gzip member when the stream is gzip.
void CWarcReader::Report(const std::string& what) {
    std::string line = "record at offset " + std::to_string(m_nRecordOffset);
    if (m_stream.IsGzip()) {
        line += " (gzip member at byte " + std::to_string(m_nMemberOffset) + ")";
    }
    for (std::string& error : m_stream.TakeErrors()) {
        m_errors.push_back(std::move(error));
    }
    m_errors.push_back(line + ": " + what);
}

std::vector<std::string> CWarcReader::TakeErrors() {
    for (std::string& error : m_stream.TakeErrors()) {
        m_errors.push_back(std::move(error));
    }
    return std::exchange(m_errors, {});
}

// FinishBlock first consumes whatever the caller left unread of the previous block, so the stream
// sits at the next record.
bool CWarcReader::NextRecord(CWarcRecordHeader& header) {
    FinishBlock();
    // After a block of the wrong length the stream is somewhere inside a record: the error
    // is reported already, the bytes up to the next record need no second one.
    if (std::exchange(m_bLost, false) && !Resynchronise()) {
        return false;
    }
    for (;;) {
        // Blank lines between records are allowed.
        int c = m_stream.Peek();
        while (c == '\r' || c == '\n') {
            char skipped;
            m_stream.Read(&skipped, 1);
            c = m_stream.Peek();
        }
        if (c < 0) {
            return false;
        }
        // Both offsets are taken before the header is parsed, so ParseHeader's reports and the
        // header itself name where the record began.
        m_nRecordOffset = m_stream.Offset();
        m_nMemberOffset = m_stream.IsGzip() ? m_stream.MemberOffset() : 0;
        if (ParseHeader(header)) {
            m_bInRecord = true;
            m_bTruncated = false;
            m_nBlockLength = header.contentLength;
            m_nBlockLeft = header.contentLength;
            return true;
        }
        if (!Resynchronise()) {
            return false;
        }
    }
}

// total counts each line plus 2 for its CR LF, and bounds the whole header. Example: with a max of
// 100, a 10-byte version line makes total 12, so the next line may hold at most 88 bytes.
bool CWarcReader::ParseHeader(CWarcRecordHeader& header) {
    header = CWarcRecordHeader{};
    header.offset = m_nRecordOffset;
    header.memberOffset = m_nMemberOffset;
    const std::size_t max = m_limits.maxHeaderBytes;
    std::string line;
    CWarcByteStream::ELine result = m_stream.ReadLine(line, max);
    // Also catches a first line that was too long or cut by the end of the stream.
    if (!line.starts_with(kRecordStart)) {
        Report("no WARC version line; skipped to the next record");
        return false;
    }
    header.version = std::string(Trim(line));
    std::size_t total = line.size() + 2;
    while (result == CWarcByteStream::ELine::Ok) {
        if (total > max) {
            break;
        }
        result = m_stream.ReadLine(line, max - total);
        total += line.size() + 2;
        if (result != CWarcByteStream::ELine::Ok) {
            break;
        }
        // An empty line ends the header with result still Ok.
        if (line.empty()) {
            break;
        }
        if (line[0] == ' ' || line[0] == '\t') {
            // A folded line continues the value above it.
            if (header.fields.empty()) {
                Report("header starts with a continuation line; skipped to the next record");
                return false;
            }
            header.fields.back().second += " " + std::string(Trim(line));
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) {
            Report("header line without a field name; skipped to the next record");
            return false;
        }
        header.fields.emplace_back(std::string(Trim(std::string_view(line).substr(0, colon))),
                                   std::string(Trim(std::string_view(line).substr(colon + 1))));
    }
    if (result == CWarcByteStream::ELine::TooLong || total > max) {
        Report("header longer than " + std::to_string(max) + " bytes; skipped to the next record");
        return false;
    }
    if (result == CWarcByteStream::ELine::End) {
        Report("the file ends inside the header");
        return false;
    }
    // Without a length the block's end cannot be found, so the record is skipped.
    const std::string length = header.Field("Content-Length");
    if (length.empty()) {
        Report("no Content-Length; skipped to the next record");
        return false;
    }
    if (!ParseLength(length, header.contentLength)) {
        Report("Content-Length '" + length.substr(0, 40) +
               "' is not a length; skipped to the next record");
        return false;
    }
    return true;
}

// Returns 0 when no record is open or its block is used up; a short read from the stream marks the
// block truncated.
std::size_t CWarcReader::ReadBlock(char* out, std::size_t size) {
    if (!m_bInRecord || m_nBlockLeft == 0) {
        return 0;
    }
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(size, m_nBlockLeft));
    const std::size_t got = m_stream.Read(out, want);
    m_nBlockLeft -= got;
    if (got < want) {
        m_bTruncated = true;
    }
    return got;
}

// Skips the unread rest of the block, reports a block cut by the end of the stream, and otherwise
// checks the four separator bytes one by one. A mismatch sets m_bLost so that the next NextRecord
// resynchronises; the bytes that did match stay consumed.
void CWarcReader::FinishBlock() {
    if (!m_bInRecord) {
        return;
    }
    m_bInRecord = false;
    if (m_nBlockLeft > 0) {
        const std::uint64_t skipped = m_stream.Skip(m_nBlockLeft);
        m_bTruncated = m_bTruncated || skipped < m_nBlockLeft;
        m_nBlockLeft -= skipped;
    }
    if (m_bTruncated) {
        Report("the file ends inside the block (Content-Length " + std::to_string(m_nBlockLength) +
               ", " + std::to_string(m_nBlockLength - m_nBlockLeft) + " bytes there)");
        return;
    }
    for (char expected : kRecordEnd) {
        if (m_stream.Peek() != static_cast<unsigned char>(expected)) {
            Report("the block of Content-Length " + std::to_string(m_nBlockLength) +
                   " is not followed by CR LF CR LF (a wrong length?)");
            m_bLost = true;
            return;
        }
        char taken;
        m_stream.Read(&taken, 1);
    }
}

// No skip is needed when the stream already sits at the start of a line beginning with "WARC/";
// otherwise lines are skipped until one does, and false means the stream ended.
bool CWarcReader::Resynchronise() {
    if (m_stream.AtLineStart() && m_stream.StartsWith(kRecordStart)) {
        return true;
    }
    while (m_stream.SkipLine()) {
        if (m_stream.StartsWith(kRecordStart)) {
            return true;
        }
    }
    return false;
}

}  // namespace lze
