#pragma once

#include <QList>
#include <cstdint>

struct SweepOutcome;

// The counts a command-line sweep ends with: every address, whatever the results show.
struct SweepTally {
    std::uint64_t Targets = 0; // addresses the sweep was to probe
    std::uint64_t Alive = 0;
    std::uint64_t Silent = 0;
    std::uint64_t Errors = 0;  // requests that could not be sent
    double ElapsedSeconds = 0;
    bool Cancelled = false;    // a signal stopped the sweep

    void Count(const QList<SweepOutcome> &outcomes);
    std::uint64_t Done() const { return Alive + Silent + Errors; }
};
