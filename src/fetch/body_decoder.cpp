#include "fetch/body_decoder.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace lze {

struct CBodyDecoder::CStream {
    z_stream z{};
    bool bOpen = false;
    ~CStream() {
        if (bOpen) {
            inflateEnd(&z);
        }
    }
};

CBodyDecoder::CBodyDecoder() : m_stream(std::make_unique<CStream>()) {}
CBodyDecoder::~CBodyDecoder() = default;

bool CBodyDecoder::Start(std::string_view contentEncoding) {
    std::string coding;
    for (char c : contentEncoding) {
        if (c != ' ' && c != '\t') {
            coding.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    if (coding.empty() || coding == "identity") {
        m_eCoding = ECoding::Identity;
    } else if (coding == "gzip" || coding == "x-gzip") {
        m_eCoding = ECoding::Gzip;
    } else if (coding == "deflate") {
        m_eCoding = ECoding::Deflate;
    } else {
        // Never asked for ("gzip, deflate" only): compressed bytes must not pass as text.
        return false;
    }
    return true;
}

bool CBodyDecoder::Feed(std::string_view bytes, const Sink& sink) {
    if (m_eCoding == ECoding::Identity) {
        return sink(bytes);
    }
    return Inflate(bytes, sink);
}

bool CBodyDecoder::Inflate(std::string_view bytes, const Sink& sink) {
    if (m_bCorrupt) {
        return false;
    }
    if (m_bEnded || bytes.empty()) {
        return true;  // bytes after the end marker are ignored
    }
    z_stream& z = m_stream->z;
    if (!m_bStarted) {
        m_bStarted = true;
        int windowBits = 15 + 16;  // gzip
        if (m_eCoding == ECoding::Deflate) {
            // "deflate" is meant as a zlib stream, but servers also send raw deflate data; a
            // zlib header is recognised by its check bits.
            const auto b0 = static_cast<unsigned char>(bytes[0]);
            const auto b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
            const bool zlibHeader =
                bytes.size() > 1 && (b0 & 0x0F) == 8 && (b0 * 256 + b1) % 31 == 0;
            windowBits = zlibHeader ? 15 : -15;
        }
        if (inflateInit2(&z, windowBits) != Z_OK) {
            m_bCorrupt = true;
            return false;
        }
        m_stream->bOpen = true;
    }
    unsigned char out[64 * 1024];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    // Output may still wait inside zlib after the input is used up, while the buffer was full.
    z.avail_out = 0;
    while ((z.avail_in > 0 || z.avail_out == 0) && !m_bEnded) {
        z.next_out = out;
        z.avail_out = sizeof out;
        const int result = inflate(&z, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
            m_bCorrupt = true;
            return false;
        }
        const std::size_t produced = sizeof out - z.avail_out;
        if (produced > 0 && !sink(std::string_view(reinterpret_cast<const char*>(out), produced))) {
            return false;
        }
        m_bEnded = result == Z_STREAM_END;
        if (result == Z_BUF_ERROR && produced == 0) {
            break;  // needs more input
        }
    }
    return true;
}

}  // namespace lze
