// Hand-built WARC bytes for the tests: records, HTTP answers and gzip members.
#pragma once

#include <zlib.h>

#include <stdexcept>
#include <string>

namespace lze::test {

// One WARC record: its header fields (each "Name: value\r\n") and its block.
inline std::string WarcRecord(const std::string& type, const std::string& fields,
                              const std::string& block, const std::string& version = "WARC/1.0") {
    return version + "\r\nWARC-Type: " + type + "\r\n" + fields +
           "Content-Length: " + std::to_string(block.size()) + "\r\n\r\n" + block + "\r\n\r\n";
}

// A response record holding an HTTP answer for uri.
inline std::string ResponseRecord(const std::string& uri, const std::string& http) {
    return WarcRecord(
        "response",
        "WARC-Target-URI: " + uri + "\r\nContent-Type: application/http; msgtype=response\r\n",
        http);
}

inline std::string HttpAnswer(const std::string& body, const std::string& headers = "",
                              const std::string& status = "200 OK",
                              const std::string& contentType = "text/html; charset=utf-8") {
    return "HTTP/1.1 " + status + "\r\nContent-Type: " + contentType + "\r\n" + headers + "\r\n" +
           body;
}

// The bytes compressed as one gzip member (windowBits 15 + 16), a zlib stream (15) or raw
// deflate data (-15).
inline std::string Compress(const std::string& bytes, int windowBits = 15 + 16) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_SPEED, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2");
    }
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

}  // namespace lze::test
