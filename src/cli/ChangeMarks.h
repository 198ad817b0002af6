#pragma once

#include "cli/OutputFormat.h"
#include "records/SweepHistory.h"

#include <QHash>
#include <cstdint>
#include <span>

struct SweepOutcome;

// The changes the sweep history found in a sweep, put back on the sweep's lines. The
// history judges an address once, at its first outcome of the sweep, so its mark goes
// to that outcome only, whether that one is shown or not; a later outcome of the same
// address stays unmarked.
class ChangeMarks {
public:
    ChangeMarks() = default;
    explicit ChangeMarks(std::span<const SweepHistory::ChangeEntry> changes);

    // The mark of the next outcome, taken in the sweep's order.
    OutputFormat::Mark Take(const SweepOutcome &outcome);

private:
    QHash<std::uint32_t, SweepHistory::Change> pending_;
};
