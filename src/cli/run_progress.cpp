/*
 * Writes a run's status to stderr: a progress line redrawn in place at most every 100 ms, and a
 * one-line summary at the end. m_bLineDrawn records whether a progress line is on screen, so
 * ClearLine, Finish and the destructor erase it only then. Nothing is written unless stderr is a
 * terminal and quiet is off.
 */
#include "cli/run_progress.h"

#include <unistd.h>

#include <cstdio>

namespace lze::cli {

namespace {

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
// Back to the line's start and erase it; the line is short, so it never wraps.
constexpr const char* kClearLine = "\r\x1b[K";

const char* Plural(int count, const char* one, const char* many) {
    return count == 1 ? one : many;
}

}  // namespace

CRunProgress::CRunProgress(bool quiet, bool showLine)
    : m_bShown(!quiet && ::isatty(STDERR_FILENO) == 1),
      m_bShowLine(showLine),
      m_start(std::chrono::steady_clock::now()) {}

CRunProgress::~CRunProgress() {
    ClearLine();
}

void CRunProgress::ClearLine() {
    if (m_bLineDrawn) {
        std::fputs(kClearLine, stderr);
        m_bLineDrawn = false;
    }
}

double CRunProgress::Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
}

void CRunProgress::Update(const CRunTally& tally) {
    if (!m_bShown || !m_bShowLine) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // The first Update always draws, since no line is drawn yet; later ones within 100 ms are
    // skipped. Updates at 0, 40 and 120 ms draw at 0 and 120 only.
    if (m_bLineDrawn && now - m_lastDraw < kRedrawInterval) {
        return;
    }
    m_lastDraw = now;
    m_bLineDrawn = true;
    const double seconds = Seconds();
    // The rate is 0.0 when no time has passed yet, avoiding a division by zero.
    std::fprintf(stderr, "%s%d %s done, %d queued, %.1f pages/s", kClearLine, tally.visited,
                 Plural(tally.visited, "page", "pages"), tally.queued,
                 seconds > 0 ? tally.visited / seconds : 0.0);
    std::fflush(stderr);
}

void CRunProgress::Finish(const CRunTally& tally, std::size_t keywords, bool stopped) {
    if (!m_bShown) {
        return;
    }
    std::fprintf(stderr, "%slze: %d %s visited, %d skipped, %d failed; %zu %s; %.1f s%s\n",
                 m_bLineDrawn ? kClearLine : "", tally.visited,
                 Plural(tally.visited, "page", "pages"), tally.skipped, tally.failed, keywords,
                 keywords == 1 ? "keyword" : "keywords", Seconds(), stopped ? " (stopped)" : "");
    std::fflush(stderr);
    // The summary replaced the line, so the destructor's ClearLine writes nothing more.
    m_bLineDrawn = false;
}

}  // namespace lze::cli
