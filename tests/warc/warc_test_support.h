// Hand-built WARC bytes for the tests: records, HTTP answers and gzip members.
#pragma once

#include <string>

#include "../zlib_compress.h"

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

}  // namespace lze::test
