// What a run shows on stderr while it goes on and when it ends: one progress line, redrawn
// in place ("12 pages done, 30 queued, 1.8 pages/s"), and a summary line. Both are for
// people watching a terminal: with stderr going to a file or a pipe nothing is written, so
// logs and scripts see what they saw before.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "web/harvest_run.h"

namespace lze::cli {

class CRunProgress {
  public:
    // Shows anything only when stderr is a terminal and quiet is not set. showLine false
    // leaves out the progress line (the run's log is on stderr already) but not the summary.
    CRunProgress(bool quiet, bool showLine);
    // A line left drawn (an error ends the command) is cleared for the message that follows.
    ~CRunProgress();
    CRunProgress(const CRunProgress&) = delete;
    CRunProgress& operator=(const CRunProgress&) = delete;

    // Redraws the line, at most ten times a second.
    void Update(const CRunTally& tally);
    // Clears the line for a message; the next Update draws it again.
    void ClearLine();
    // Clears the line and writes the summary.
    void Finish(const CRunTally& tally, std::size_t keywords, bool stopped);

  private:
    double Seconds() const;

    bool m_bShown;
    bool m_bShowLine;
    bool m_bLineDrawn = false;
    std::chrono::steady_clock::time_point m_start;
    std::chrono::steady_clock::time_point m_lastDraw;
};

}  // namespace lze::cli
