/*
 * Parses the status line and three header fields of an HTTP response, and decodes its body piece
 * by piece. ParseHttpResponseHead fills a CHttpResponseHead, and CHttpBodyDecoder's constructor
 * reads that head to choose chunked decoding and a gzip or deflate inflater. Feed sends bytes
 * through FeedChunked when the body is chunked, then into FeedDecoded, which inflates them if
 * needed and passes the result to Keep, which stores at most maxBytes. All these steps share
 * m_bDone: once completion, the cap or Fail sets it, every later Feed returns false. Finish must
 * follow the last Feed, to tell a complete body from one cut short.
 */
#include "warc/http_response.h"

#include <algorithm>
#include <new>

namespace lze {

namespace {

// A chunk-size line longer than this is no chunk size (extensions included).
constexpr std::size_t kMaxChunkLineBytes = 4096;
// 15 hex digits: a chunk of up to 2^60 bytes, far more than any block, and no overflow.
constexpr int kMaxChunkSizeDigits = 15;
// Size of the stack buffer that each inflate call in FeedDecoded writes into; Keep copies each
// call's output out of it before the next call.
constexpr std::size_t kInflateChunkBytes = 64 * 1024;

// Also strips CR, so a CR LF line split at its LF leaves no CR behind; an all-blank input gives an
// empty view. Example: " text/html\r" becomes "text/html".
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// ASCII-only lower-casing that ignores the locale; every byte outside 'A'..'Z' comes back
// unchanged.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerCopy(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), Lower);
    return out;
}

// Different lengths are rejected before any byte is compared.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// Returns -1 for any byte that is not a hex digit; FeedChunked takes that -1 as the end of a
// chunk-size number.
int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

// The head must not include its blank line; lines may end in LF or CR LF, because Trim drops the
// CR.
bool ParseHttpResponseHead(std::string_view head, CHttpResponseHead& out, std::string& error) {
    // Reset first, so that fields from an earlier call never survive a failed parse.
    out = CHttpResponseHead{};
    // A head with no LF is just a status line: substr(0, npos) takes all of it.
    const std::size_t lineEnd = head.find('\n');
    const std::string_view statusLine = Trim(head.substr(0, lineEnd));
    // "HTTP/1.1 200 OK": the version, one space, three digits, then a space or nothing.
    const std::size_t space = statusLine.find(' ');
    // Example: in "HTTP/1.1 200 OK" the space is at 8, the digits at 9..11 and index 12 is a
    // space, so it passes; "HTTP/1.1 200" (size 12) passes too; "HTTP/1.1 2000" fails because
    // index 12 is '0'.
    if (!statusLine.starts_with("HTTP/") || space == std::string_view::npos ||
        statusLine.size() < space + 4 ||
        (statusLine.size() > space + 4 && statusLine[space + 4] != ' ')) {
        error = "no HTTP status line";
        return false;
    }
    // Accumulates exactly three decimal digits, so '2','0','0' give 200 and the value cannot
    // overflow.
    for (std::size_t i = space + 1; i < space + 4; ++i) {
        if (statusLine[i] < '0' || statusLine[i] > '9') {
            error = "no HTTP status line";
            return false;
        }
        out.status = out.status * 10 + (statusLine[i] - '0');
    }
    std::string_view rest = lineEnd == std::string_view::npos ? "" : head.substr(lineEnd + 1);
    // Points at the field in out that a folded line would extend. It is null before the first
    // field and after any unrecognised or nameless line, so folds under those lines are dropped.
    std::string* last = nullptr;
    while (!rest.empty()) {
        const std::size_t lf = rest.find('\n');
        const std::string_view line = rest.substr(0, lf);
        rest = lf == std::string_view::npos ? "" : rest.substr(lf + 1);
        // Lines that are empty or hold only spaces, tabs or a CR are skipped; they neither end the
        // head nor reset last.
        if (Trim(line).empty()) {
            continue;
        }
        if (line[0] == ' ' || line[0] == '\t') {
            // A folded line continues the field above it.
            if (last != nullptr) {
                *last += " " + std::string(Trim(line));
            }
            continue;
        }
        const std::size_t colon = line.find(':');
        // Cleared before the name is known, so a fold under a field that is not kept does not
        // extend the field before it.
        last = nullptr;
        if (colon == std::string_view::npos) {
            continue;  // as clients do: a line without a name is ignored
        }
        const std::string_view name = Trim(line.substr(0, colon));
        const std::string value(Trim(line.substr(colon + 1)));
        // The first of repeated fields counts, as for the fetch's content type.
        if (EqualsNoCase(name, "Content-Type") && out.contentType.empty()) {
            out.contentType = value;
            last = &out.contentType;
        } else if (EqualsNoCase(name, "Transfer-Encoding") && out.transferEncoding.empty()) {
            // Lower-cased here so that the decoder can compare coding names exactly.
            out.transferEncoding = LowerCopy(value);
            last = &out.transferEncoding;
        } else if (EqualsNoCase(name, "Content-Encoding") && out.contentEncoding.empty()) {
            out.contentEncoding = LowerCopy(value);
            last = &out.contentEncoding;
        }
    }
    return true;
}

// Parameters after ';' are dropped and case is ignored. Example: "Text/HTML; charset=utf-8" gives
// "text/html", which is true; "html" with no slash is false.
bool IsHtmlContentType(std::string_view contentType) {
    const std::string mediaType = LowerCopy(Trim(contentType.substr(0, contentType.find(';'))));
    return mediaType.find('/') != std::string::npos &&
           (mediaType.ends_with("/html") || mediaType.ends_with("/xhtml+xml"));
}

// Reads the comma-separated transfer codings in any position: "chunked" anywhere sets m_bChunked,
// while empty items and "identity" are ignored. Example: "gzip, chunked" fails on "gzip".
CHttpBodyDecoder::CHttpBodyDecoder(const CHttpResponseHead& head, std::size_t maxBytes)
    : m_nMaxBytes(maxBytes) {
    // Transfer codings: only chunked (last) is ever sent to a client that did not ask.
    std::string_view transfer = head.transferEncoding;
    while (!transfer.empty()) {
        const std::size_t comma = transfer.find(',');
        const std::string_view coding = Trim(transfer.substr(0, comma));
        transfer = comma == std::string_view::npos ? "" : transfer.substr(comma + 1);
        if (coding == "chunked") {
            m_bChunked = true;
        } else if (!coding.empty() && coding != "identity") {
            Fail("transfer coding '" + std::string(coding) + "' is not supported");
            // Returns before the content coding is looked at, so no inflater is set up for a body
            // already failed.
            return;
        }
    }
    // Only a single content coding is understood: "gzip, br" is neither gzip nor identity, so it
    // fails.
    const std::string_view content = Trim(head.contentEncoding);
    if (content == "gzip" || content == "x-gzip") {
        m_coding = ECoding::Gzip;
        // 32: a gzip or a zlib header, whichever the server really sent.
        if (inflateInit2(&m_zlib, 15 + 32) != Z_OK) {
            throw std::bad_alloc();
        }
        // Tells the destructor to release the stream, and tells FeedDecoded not to initialise it
        // again.
        m_bZlibReady = true;
    } else if (content == "deflate") {
        m_coding = ECoding::Deflate;  // zlib-wrapped or raw: told by its first byte
    } else if (!content.empty() && content != "identity") {
        Fail("content coding '" + std::string(content) + "' is not supported");
    }
}

// inflateEnd runs only for a stream that inflateInit2 set up, whether in the constructor or lazily
// in FeedDecoded.
CHttpBodyDecoder::~CHttpBodyDecoder() {
    if (m_bZlibReady) {
        inflateEnd(&m_zlib);
    }
}

// Keeps the first reason only, so a later failure cannot hide the cause. Setting m_bDone makes
// every later Feed return false.
void CHttpBodyDecoder::Fail(std::string why) {
    if (m_strError.empty()) {
        m_strError = std::move(why);
    }
    m_bDone = true;
}

// Returns false when this call finished the body, reached the cap or failed, so the caller stops
// reading without waiting for another call.
bool CHttpBodyDecoder::Feed(std::string_view bytes) {
    if (m_bDone) {
        return false;
    }
    if (m_bChunked) {
        FeedChunked(bytes);
    } else {
        FeedDecoded(bytes);
    }
    return !m_bDone;
}

// A body stopped at the cap counts as complete even if its last chunk or stream end was never
// read, because reading stopped on purpose. Every other unfinished body fails here.
bool CHttpBodyDecoder::Finish() {
    if (!m_strError.empty()) {
        return false;
    }
    const bool capped = m_strBody.size() >= m_nMaxBytes;
    if (m_bChunked && m_chunkState != EChunk::Done && !capped) {
        Fail("the chunked body ends before its last chunk");
        return false;
    }
    if (m_coding != ECoding::Identity && !m_bStreamEnded && !capped) {
        Fail("the compressed body is cut off");
        return false;
    }
    m_bDone = true;
    return true;
}

// A byte-level state machine whose state lives entirely in members, so a size line, chunk data or
// CR LF may be split anywhere between Feed calls.
void CHttpBodyDecoder::FeedChunked(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && !m_bDone) {
        const char c = bytes[i];
        switch (m_chunkState) {
            // Example: "1A\r\n" gives 1, then 1*16+10 = 26; the CR is not a hex digit, so it moves
            // the state to Extension.
            case EChunk::Size: {
                const int digit = HexValue(c);
                if (digit >= 0) {
                    // m_nLineBytes counts digits while in this state; capping them at 15 keeps
                    // m_nChunkLeft*16 within 64 bits.
                    if (m_nLineBytes >= kMaxChunkSizeDigits) {
                        Fail("chunk size too large");
                        return;
                    }
                    m_nChunkLeft = m_nChunkLeft * 16 + static_cast<std::uint64_t>(digit);
                    m_bSizeDigits = true;
                    ++m_nLineBytes;
                    ++i;
                    break;
                }
                if (!m_bSizeDigits) {
                    Fail("chunk size is not a hex number");
                    return;
                }
                // i is not advanced, so the byte that ended the digits is read again in Extension.
                m_chunkState = EChunk::Extension;
                break;  // the same byte again, as part of the line's rest
            }
            case EChunk::Extension:
                // ";name=value" extensions and trailing spaces are ignored up to the LF.
                ++i;
                // The LF ends the size line. A size of 0 marks the last chunk and moves on to the
                // trailer, otherwise data follows. Both line counters are cleared for the next
                // line.
                if (c == '\n') {
                    m_nLineBytes = 0;
                    m_bSizeDigits = false;
                    m_chunkState = m_nChunkLeft == 0 ? EChunk::Trailer : EChunk::Data;
                    m_bTrailerLineEmpty = true;
                } else if (++m_nLineBytes > kMaxChunkLineBytes) {
                    Fail("chunk size line too long");
                    return;
                }
                break;
            case EChunk::Data: {
                // Takes whichever is smaller, the rest of the chunk or the bytes at hand, so a
                // chunk can span Feed calls. Example: 26 left with 10 bytes at hand takes 10 and
                // leaves 16.
                const auto take = static_cast<std::size_t>(
                    std::min<std::uint64_t>(m_nChunkLeft, bytes.size() - i));
                // FeedDecoded may set m_bDone when the cap is reached; the loop condition then
                // stops the parsing.
                FeedDecoded(bytes.substr(i, take));
                i += take;
                m_nChunkLeft -= take;
                if (m_nChunkLeft == 0) {
                    m_chunkState = EChunk::DataCr;
                }
                break;
            }
            case EChunk::DataCr:
                // CR LF after the data; a bare LF is taken too.
                ++i;
                if (c == '\n') {
                    m_chunkState = EChunk::Size;
                } else if (c == '\r') {
                    m_chunkState = EChunk::DataLf;
                } else {
                    Fail("chunk data longer than its size");
                    return;
                }
                break;
            case EChunk::DataLf:
                ++i;
                if (c != '\n') {
                    Fail("chunk data longer than its size");
                    return;
                }
                m_chunkState = EChunk::Size;
                break;
            // m_bTrailerLineEmpty starts out true, so "0\r\n\r\n" ends at the LF after the last
            // CR. CRs never mark a trailer line as non-empty.
            case EChunk::Trailer:
                // Trailer fields up to an empty line end the body.
                ++i;
                if (c == '\n') {
                    if (m_bTrailerLineEmpty) {
                        m_chunkState = EChunk::Done;
                        m_bDone = true;
                        return;
                    }
                    m_bTrailerLineEmpty = true;
                    m_nLineBytes = 0;
                } else if (c != '\r') {
                    m_bTrailerLineEmpty = false;
                    if (++m_nLineBytes > kMaxChunkLineBytes) {
                        Fail("chunk trailer line too long");
                        return;
                    }
                }
                break;
            // Any bytes after the final empty line are ignored.
            case EChunk::Done:
                m_bDone = true;
                return;
        }
    }
}

// With no content coding the bytes go straight to Keep; otherwise they pass through zlib.
void CHttpBodyDecoder::FeedDecoded(std::string_view bytes) {
    if (bytes.empty() || m_bDone) {
        return;
    }
    if (m_coding == ECoding::Identity) {
        Keep(bytes);
        return;
    }
    if (m_bStreamEnded) {
        return;  // bytes after the compressed stream are not part of the page
    }
    // Only Deflate arrives here uninitialised, because the constructor already set up Gzip. The
    // choice is made once, from the first byte of the first non-empty piece.
    if (!m_bZlibReady) {
        // A zlib header: compression method 8 in the low nibble, a multiple of 31 with the
        // next byte; RFC 1951 raw data otherwise (what some servers send as "deflate").
        const auto b0 = static_cast<unsigned char>(bytes[0]);
        const bool zlibWrapped = (b0 & 0x0f) == 8 && (b0 >> 4) <= 7;
        // In zlib, windowBits 15 expects a zlib header and -15 expects raw deflate data with no
        // header.
        if (inflateInit2(&m_zlib, zlibWrapped ? 15 : -15) != Z_OK) {
            throw std::bad_alloc();
        }
        m_bZlibReady = true;
    }
    // zlib's next_in is not const, while inflate only reads the input.
    m_zlib.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    m_zlib.avail_in = static_cast<uInt>(bytes.size());
    char out[kInflateChunkBytes];
    // Each inflate call fills at most 64 KiB, so the loop repeats while output keeps coming; Keep
    // sets m_bDone at the cap, which ends the loop early.
    while (!m_bDone && !m_bStreamEnded) {
        m_zlib.next_out = reinterpret_cast<Bytef*>(out);
        m_zlib.avail_out = sizeof out;
        const int rc = inflate(&m_zlib, Z_NO_FLUSH);
        const std::size_t made = sizeof out - m_zlib.avail_out;
        Keep(std::string_view(out, made));
        if (rc == Z_STREAM_END) {
            m_bStreamEnded = true;
        } else if (rc == Z_BUF_ERROR || (rc == Z_OK && m_zlib.avail_in == 0 && made == 0)) {
            break;  // everything given is taken: wait for more
        } else if (rc != Z_OK) {
            Fail(std::string("compressed body broken: ") +
                 (m_zlib.msg != nullptr ? m_zlib.msg : "inflate failed"));
        } else if (m_zlib.avail_in == 0 && m_zlib.avail_out != 0) {
            break;
        }
    }
}

// room is the capacity left, and 0 once the body is at the cap. Example: cap 100, body 90, 30
// decoded bytes: 10 are appended and m_bDone is set.
void CHttpBodyDecoder::Keep(std::string_view decoded) {
    const std::size_t room = m_nMaxBytes - std::min(m_nMaxBytes, m_strBody.size());
    m_strBody.append(decoded.substr(0, room));
    if (m_strBody.size() >= m_nMaxBytes) {
        m_bDone = true;  // the rest of the body is not read, as a fetch stops at its cap
    }
}

}  // namespace lze
