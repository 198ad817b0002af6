#include "cli/ChangeMarks.h"

#include "sweep/SweepOutcome.h"

ChangeMarks::ChangeMarks(std::span<const SweepHistory::ChangeEntry> changes)
{
    pending_.reserve(qsizetype(changes.size()));
    for (const SweepHistory::ChangeEntry &c : changes) {
        if (c.Kind != SweepHistory::Change::None) pending_.insert(c.Address, c.Kind);
    }
}

OutputFormat::Mark ChangeMarks::Take(const SweepOutcome &outcome)
{
    if (pending_.isEmpty()) return OutputFormat::Mark::None;
    const auto it = pending_.constFind(outcome.Address);
    if (it == pending_.cend()) return OutputFormat::Mark::None;
    const SweepHistory::Change change = *it;
    pending_.erase(it);
    return change == SweepHistory::Change::New ? OutputFormat::Mark::New : OutputFormat::Mark::Gone;
}
