// The HTTP answer inside a response record: its head, and its body decoded as a client would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "warc/http_response.h"
#include "warc_test_support.h"

namespace lze {
namespace {

using test::Compress;

TEST(HttpResponseHead, StatusLinesAndFields) {
    // Each row pairs a response head with what the parser must make of it. For a refused head only
    // the error text is compared, because the fields of a head that was not accepted are not
    // checked.
    struct CRow {
        const char* name;
        const char* head;
        bool ok;
        int status;
        const char* contentType;
        const char* transfer;
        const char* content;
    };
    // The third row shows the rules together. "content-TYPE:  text/html; charset=koi8-r " matches
    // its name without regard to case and is trimmed to "text/html; charset=koi8-r" with its own
    // case kept, while the coding values "Chunked" and "GZIP" come back lower-cased. A status must
    // be exactly three digits, so "20", "2x0" and "2000" are all refused.
    const CRow rows[] = {
        {"plain 200", "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n", true, 200, "text/html", "",
         ""},
        {"no reason phrase", "HTTP/1.0 404\r\n", true, 404, "", "", ""},
        {"names without case, values trimmed, codings lower-cased",
         "HTTP/1.1 200 OK\r\ncontent-TYPE:  text/html; charset=koi8-r \r\n"
         "Transfer-Encoding: Chunked\r\nCONTENT-ENCODING: GZIP\r\n",
         true, 200, "text/html; charset=koi8-r", "chunked", "gzip"},
        {"the first of repeated fields counts",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Type: image/png\r\n", true, 200,
         "text/html", "", ""},
        {"a folded field continues",
         "HTTP/1.1 200 OK\r\nContent-Type: text/html;\r\n charset=utf-8\r\n", true, 200,
         "text/html; charset=utf-8", "", ""},
        {"a line without a name is ignored",
         "HTTP/1.1 200 OK\r\nnonsense\r\nContent-Type: a/html\r\n", true, 200, "a/html", "", ""},
        {"not HTTP", "ICY 200 OK\r\n", false, 0, "", "", ""},
        {"status not three digits", "HTTP/1.1 20 OK\r\n", false, 0, "", "", ""},
        {"status with a letter", "HTTP/1.1 2x0 OK\r\n", false, 0, "", "", ""},
        {"status run on", "HTTP/1.1 2000 OK\r\n", false, 0, "", "", ""},
        {"empty", "", false, 0, "", "", ""},
    };
    for (const CRow& row : rows) {
        CHttpResponseHead head;
        std::string error;
        // Streaming row.name into each expectation lets a failure name the row that broke.
        EXPECT_EQ(ParseHttpResponseHead(row.head, head, error), row.ok) << row.name;
        if (row.ok) {
            EXPECT_EQ(head.status, row.status) << row.name;
            EXPECT_EQ(head.contentType, row.contentType) << row.name;
            EXPECT_EQ(head.transferEncoding, row.transfer) << row.name;
            EXPECT_EQ(head.contentEncoding, row.content) << row.name;
        } else {
            // Every refused head here gives the same message, whether the protocol name, the
            // digits or the empty input is at fault.
            EXPECT_EQ(error, "no HTTP status line") << row.name;
        }
    }
}

// Only the media type before ';' decides, trimmed and compared without regard to case.
// "text/htmlx" shows that a prefix is not enough, and "application/xhtml+xml" counts as HTML.
TEST(HttpResponseHead, HtmlContentTypes) {
    EXPECT_TRUE(IsHtmlContentType("text/html"));
    EXPECT_TRUE(IsHtmlContentType(" TEXT/HTML ; charset=utf-8"));
    EXPECT_TRUE(IsHtmlContentType("application/xhtml+xml"));
    EXPECT_FALSE(IsHtmlContentType(""));
    EXPECT_FALSE(IsHtmlContentType("text/plain"));
    EXPECT_FALSE(IsHtmlContentType("html"));
    EXPECT_FALSE(IsHtmlContentType("text/htmlx"));
}

// Gathers what one decoding run ends with: the result of Finish, the error text and the body taken
// out of the decoder.
struct CDecoded {
    bool ok = false;
    std::string body;
    std::string error;
};

// Feeds the body in pieces of the given size (0: all at once).
CDecoded Decode(const std::string& transfer, const std::string& content, const std::string& bytes,
                std::size_t piece = 0, std::size_t cap = 1 << 20) {
    // A head with status 200 and only the two codings set is all the decoder is given; cap bounds
    // the decoded body it keeps.
    CHttpResponseHead head;
    head.status = 200;
    head.transferEncoding = transfer;
    head.contentEncoding = content;
    CHttpBodyDecoder decoder(head, cap);
    // A piece of 0 makes the step one past the size, so the loop runs once: for 10 bytes, step 11
    // gives substr(0, 11), all 10 bytes. With piece 7 the same 10 bytes go in as 7 and then 3.
    const std::size_t step = piece == 0 ? bytes.size() + 1 : piece;
    for (std::size_t i = 0; i < bytes.size(); i += step) {
        // Feeding stops at the first refused piece, but Finish still runs below, so a failure is
        // reported through its result and Error.
        if (!decoder.Feed(std::string_view(bytes).substr(i, step))) {
            break;
        }
    }
    CDecoded decoded;
    // Finish comes after the last Feed and before TakeBody. A body cut short, such as the chunked
    // one with no last chunk, is only known to be incomplete once no more bytes are coming.
    decoded.ok = decoder.Finish();
    decoded.error = decoder.Error();
    decoded.body = decoder.TakeBody();
    return decoded;
}

// Every row is decoded whole, a byte at a time and in 7-byte pieces. A chunk-size line, a CRLF or
// a compressed header split across Feed calls must still give the same page.
TEST(HttpBodyDecoder, CodingsDecodeWholeAndByteByByte) {
    const std::string page =
        "<html><title>Decoded page</title>" + std::string(3000, 'z') + "</html>";
    const std::string gz = Compress(page);
    // The gzip bytes sent in chunks of 100, with an extension and a trailer on the way.
    std::string chunkedGzip;
    // Sizes go out in lower-case hex: a full 100-byte part is "64", and the last part may be
    // shorter. Only the first chunk carries the ";name=value" extension the decoder has to skip.
    for (std::size_t i = 0; i < gz.size(); i += 100) {
        const std::string part = gz.substr(i, 100);
        char size[16];
        std::snprintf(size, sizeof size, "%zx", part.size());
        chunkedGzip += std::string(size) + (i == 0 ? ";name=value" : "") + "\r\n" + part + "\r\n";
    }
    // The zero-size chunk is followed by a trailer field and then the empty line that ends the
    // body.
    chunkedGzip += "0\r\nX-Trailer: yes\r\n\r\n";
    struct CRow {
        const char* name;
        const char* transfer;
        const char* content;
        std::string bytes;
    };
    // The plain chunked row splits the page into "<html><" and the rest, with the second size in
    // upper-case hex. The page is 33 + 3000 + 7 = 3040 bytes, so that size line reads "BD9"
    // (3033). Deflate must be read both inside a zlib wrapper and raw.
    const std::vector<CRow> rows = {
        {"identity", "", "", page},
        {"chunked", "chunked", "",
         "7\r\n<html><\r\n" +
             [&] {
                 char size[16];
                 std::snprintf(size, sizeof size, "%zX", page.size() - 7);
                 return std::string(size);
             }() +
             "\r\n" + page.substr(7) + "\r\n0\r\n\r\n"},
        {"gzip", "", "gzip", gz},
        {"x-gzip", "", "x-gzip", gz},
        {"deflate in a zlib wrapper", "", "deflate", Compress(page, 15)},
        {"raw deflate", "", "deflate", Compress(page, -15)},
        {"chunked gzip with extension and trailer", "chunked", "gzip", chunkedGzip},
    };
    for (const CRow& row : rows) {
        for (std::size_t piece : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
            const CDecoded decoded = Decode(row.transfer, row.content, row.bytes, piece);
            EXPECT_TRUE(decoded.ok) << row.name << " piece " << piece << ": " << decoded.error;
            EXPECT_EQ(decoded.body, page) << row.name << " piece " << piece;
        }
    }
}

// Each row must fail, and its error must contain the given phrase; find allows the message to
// carry more text.
TEST(HttpBodyDecoder, BrokenBodies) {
    const std::string gz = Compress("<p>some page text</p>");
    struct CRow {
        const char* name;
        const char* transfer;
        const char* content;
        std::string bytes;
        const char* error;
    };
    // "1000000000000000" is 16^15, refused on its size line before any data arrives. In "2\r\nabc"
    // the byte after "ab" is not the CRLF the size promised. Of "compress, chunked" the
    // unsupported coding is the one named.
    const std::vector<CRow> rows = {
        {"chunk size not hex", "chunked", "", "zz\r\nabc\r\n0\r\n\r\n",
         "chunk size is not a hex number"},
        {"chunk size too large", "chunked", "", "1000000000000000\r\n", "chunk size too large"},
        {"chunk longer than its size", "chunked", "", "2\r\nabc\r\n0\r\n\r\n",
         "chunk data longer than its size"},
        {"no last chunk", "chunked", "", "3\r\nabc\r\n",
         "the chunked body ends before its last chunk"},
        {"gzip cut off", "", "gzip", gz.substr(0, gz.size() / 2), "the compressed body is cut off"},
        {"gzip garbage", "", "gzip", "this is not gzip", "compressed body broken"},
        {"unknown content coding", "", "br", "x", "content coding 'br' is not supported"},
        {"unknown transfer coding", "compress, chunked", "", "x",
         "transfer coding 'compress' is not supported"},
    };
    for (const CRow& row : rows) {
        const CDecoded decoded = Decode(row.transfer, row.content, row.bytes);
        EXPECT_FALSE(decoded.ok) << row.name;
        EXPECT_NE(decoded.error.find(row.error), std::string::npos)
            << row.name << ": " << decoded.error;
    }
}

// A body, plain or a compression bomb, keeps only its first cap bytes and stops there.
TEST(HttpBodyDecoder, CapKeepsTheFirstBytes) {
    // Twenty million '0' bytes are fed in 4096-byte pieces with a cap of 1000. Passing the cap is
    // not an error: ok stays true and the body is the first 1000 bytes. The gzip form is small but
    // expands to the same 20 MB, so the cap must apply to decoded output, not to input bytes.
    const std::string zeros(20'000'000, '0');
    const CDecoded plain = Decode("", "", zeros, 4096, 1000);
    EXPECT_TRUE(plain.ok);
    EXPECT_EQ(plain.body, zeros.substr(0, 1000));
    const CDecoded bomb = Decode("", "gzip", Compress(zeros), 4096, 1000);
    EXPECT_TRUE(bomb.ok);
    EXPECT_EQ(bomb.body, zeros.substr(0, 1000));
}

}  // namespace
}  // namespace lze
