// The content coding of a response body (gzip, deflate), undone as the bytes arrive. The
// fetch decodes bodies itself, not through libcurl, to know whether a compressed body
// reached its own end: such a page is whole even when the server's Content-Length promised
// more bytes than it sent, as browsers treat it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lze {

class CBodyDecoder {
  public:
    // Receives decoded bytes; returns false to stop.
    using Sink = std::function<bool(std::string_view)>;

    CBodyDecoder();
    ~CBodyDecoder();
    CBodyDecoder(const CBodyDecoder&) = delete;
    CBodyDecoder& operator=(const CBodyDecoder&) = delete;

    // The Content-Encoding of the response: "gzip", "x-gzip" and "deflate" are decoded,
    // none or "identity" passed through; returns false for a coding it cannot undo.
    bool Start(std::string_view contentEncoding);
    // Returns false when the data is corrupt or the sink asked to stop.
    bool Feed(std::string_view bytes, const Sink& sink);

    bool Encoded() const { return m_eCoding != ECoding::Identity; }
    // The compressed stream reached its end marker.
    bool Ended() const { return m_bEnded; }
    bool Corrupt() const { return m_bCorrupt; }

  private:
    enum class ECoding { Identity, Gzip, Deflate };
    bool Inflate(std::string_view bytes, const Sink& sink);

    struct CStream;
    std::unique_ptr<CStream> m_stream;
    ECoding m_eCoding = ECoding::Identity;
    bool m_bStarted = false;  // the first bytes of an encoded body have been seen
    bool m_bEnded = false;
    bool m_bCorrupt = false;
};

}  // namespace lze
