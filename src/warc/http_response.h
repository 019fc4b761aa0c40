// The HTTP response inside a WARC response record: its head, and its body decoded as a
// fetch's client would have decoded it (chunked transfer coding, gzip or deflate content
// coding), fed piece by piece so that a large or hostile body costs bounded memory.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace lze {

struct CHttpResponseHead {
    int status = 0;
    std::string contentType;       // as sent; empty when none
    std::string transferEncoding;  // lower-cased
    std::string contentEncoding;   // lower-cased
};

// Parses "HTTP/x.y NNN reason" and the header fields after it (the head without its blank
// line). Returns false, with the reason in error, when this is no HTTP response head.
bool ParseHttpResponseHead(std::string_view head, CHttpResponseHead& out, std::string& error);

// text/html, application/xhtml+xml and every other .../html type; no others.
bool IsHtmlContentType(std::string_view contentType);

// Decodes an HTTP body and keeps its first maxBytes decoded bytes.
class CHttpBodyDecoder {
  public:
    CHttpBodyDecoder(const CHttpResponseHead& head, std::size_t maxBytes);
    ~CHttpBodyDecoder();
    CHttpBodyDecoder(const CHttpBodyDecoder&) = delete;
    CHttpBodyDecoder& operator=(const CHttpBodyDecoder&) = delete;

    // False once no more bytes are wanted: the body is complete, the cap is reached, or the
    // body is broken (then Error() says why).
    bool Feed(std::string_view bytes);
    // The end of the body's bytes. Returns false (Error() says why) when the body was broken
    // or cut short: a chunked body without its last chunk, a compressed body cut off.
    bool Finish();

    const std::string& Error() const { return m_strError; }
    std::string TakeBody() { return std::move(m_strBody); }

  private:
    enum class EChunk { Size, Extension, Data, DataCr, DataLf, Trailer, Done };
    void FeedChunked(std::string_view bytes);
    void FeedDecoded(std::string_view bytes);
    void Keep(std::string_view decoded);
    void Fail(std::string why);

    std::size_t m_nMaxBytes;
    std::string m_strBody;
    std::string m_strError;
    bool m_bChunked = false;
    bool m_bDone = false;
    // Chunked transfer coding.
    EChunk m_chunkState = EChunk::Size;
    std::uint64_t m_nChunkLeft = 0;
    std::size_t m_nLineBytes = 0;
    bool m_bSizeDigits = false;
    bool m_bTrailerLineEmpty = true;
    // Content coding.
    enum class ECoding { Identity, Gzip, Deflate };
    ECoding m_coding = ECoding::Identity;
    bool m_bZlibReady = false;
    bool m_bStreamEnded = false;
    z_stream m_zlib{};
};

}  // namespace lze
