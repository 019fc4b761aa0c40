/*
 * Turns the records of a WARC stream into HTML pages. Next asks CWarcReader for records, skips
 * every record that is not a response (counted by its type), and hands each response to ReadPage.
 * ReadPage reads the HTTP head from the block, parses it with ParseHttpResponseHead, and streams
 * the rest of the block through a CHttpBodyDecoder capped at maxPageBytes. Skipped records are
 * counted by reason in m_skipped. Failures go through Fail into the reader's error list, and are
 * counted as answer errors that stay pending until TakeErrors hands them out.
 */
#include "warc/warc_pages.h"

#include <algorithm>
#include <utility>

#include "warc/http_response.h"

namespace lze {

namespace {

// Size of the stack buffer that ReadPage fills with each ReadBlock call, both for the head and for
// the body.
constexpr std::size_t kBlockPieceBytes = 64 * 1024;

// Only the text is lower-cased, so prefix must already be in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char p, char t) {
               return p == (t >= 'A' && t <= 'Z' ? static_cast<char>(t - 'A' + 'a') : t);
           });
}

// Where the HTTP head ends: after its blank line (CR LF CR LF, or LF LF as lax servers write).
std::size_t HeadEnd(std::string_view bytes) {
    const std::size_t crlf = bytes.find("\r\n\r\n");
    const std::size_t lf = bytes.find("\n\n");
    if (crlf != std::string_view::npos && (lf == std::string_view::npos || crlf < lf)) {
        return crlf + 4;
    }
    return lf == std::string_view::npos ? std::string_view::npos : lf + 2;
}

}  // namespace

// The HTTP head is bounded by the same limit as a WARC record header.
CWarcPageReader::CWarcPageReader(std::istream& in, std::size_t maxPageBytes, CWarcLimits limits)
    : m_reader(in, limits), m_nMaxPageBytes(maxPageBytes), m_nMaxHeadBytes(limits.maxHeaderBytes) {}

// The error is reported through the reader, so it carries the record's offsets. It stays pending
// until TakeErrors, so that m_nAnswerErrors never counts more than m_nErrors.
void CWarcPageReader::Fail(const std::string& why) {
    m_reader.Report(why);
    ++m_nAnswerErrorsPending;
}

std::vector<std::string> CWarcPageReader::TakeErrors() {
    std::vector<std::string> errors = m_reader.TakeErrors();
    m_nErrors += errors.size();
    m_nAnswerErrors += std::exchange(m_nAnswerErrorsPending, 0);
    return errors;
}

// Loops until a record gives a page or the stream ends. ReadPage has already counted any response
// it rejects, so those records need nothing more here.
bool CWarcPageReader::Next(CWarcPage& page) {
    CWarcRecordHeader header;
    for (;;) {
        if (!m_reader.NextRecord(header)) {
            return false;
        }
        const std::string type = header.Type();
        if (type != "response") {
            Skip(type.empty() ? "no type" : type);
            continue;
        }
        if (ReadPage(header, page)) {
            ++m_nPages;
            return true;
        }
    }
}

bool CWarcPageReader::ReadPage(const CWarcRecordHeader& header, CWarcPage& page) {
    // Responses of other protocols (dns:, ftp:) carry no HTTP answer.
    if (!StartsWithNoCase(header.Field("Content-Type"), "application/http")) {
        Skip("not HTTP");
        return false;
    }
    // The head: read until its blank line, within the header bound.
    std::string bytes;
    std::size_t headEnd = std::string::npos;
    char piece[kBlockPieceBytes];
    // Reads piece by piece until the blank line; if the block ends first, got is 0 and headEnd
    // stays npos.
    while (headEnd == std::string::npos) {
        const std::size_t got = m_reader.ReadBlock(piece, sizeof piece);
        if (got == 0) {
            break;
        }
        // Only the last 3 old bytes are scanned again, so a separator split across pieces is still
        // found without rescanning everything. Example: at size 100 the search starts at 97.
        const std::size_t searchFrom = bytes.size() > 3 ? bytes.size() - 3 : 0;
        bytes.append(piece, got);
        headEnd = HeadEnd(std::string_view(bytes).substr(searchFrom));
        if (headEnd != std::string::npos) {
            headEnd += searchFrom;
        } else if (bytes.size() > m_nMaxHeadBytes) {
            Fail("HTTP header longer than " + std::to_string(m_nMaxHeadBytes) + " bytes");
            return false;
        }
    }
    if (!m_reader.BlockComplete()) {
        return false;  // the reader reports the cut block when it moves on
    }
    if (headEnd == std::string::npos) {
        // A zero-length block, or an answer cut inside its head.
        Fail(bytes.empty() ? "empty response record" : "HTTP header without its end");
        return false;
    }
    CHttpResponseHead head;
    std::string error;
    if (!ParseHttpResponseHead(std::string_view(bytes).substr(0, headEnd), head, error)) {
        Fail(error);
        return false;
    }
    if (head.status != 200) {
        Skip("status " + std::to_string(head.status));
        return false;
    }
    if (!IsHtmlContentType(head.contentType)) {
        Skip("not HTML");
        return false;
    }
    CHttpBodyDecoder decoder(head, m_nMaxPageBytes);
    // Bytes that follow the head in the last piece are the start of the body.
    bool wanted = decoder.Feed(std::string_view(bytes).substr(headEnd));
    // Frees the head buffer before a body of up to the cap is read.
    bytes = std::string();
    while (wanted) {
        const std::size_t got = m_reader.ReadBlock(piece, sizeof piece);
        if (got == 0) {
            break;
        }
        wanted = decoder.Feed(std::string_view(piece, got));
    }
    // A block cut short is not counted here; the reader reports it when FinishBlock runs on the
    // next record.
    if (!m_reader.BlockComplete()) {
        return false;
    }
    // Finish tells a complete or capped body from a broken or cut one.
    if (!decoder.Finish()) {
        Fail(decoder.Error());
        return false;
    }
    page.url = header.TargetUri();
    page.body = decoder.TakeBody();
    page.contentType = head.contentType;
    page.offset = header.offset;
    return true;
}

}  // namespace lze
