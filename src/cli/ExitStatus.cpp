#include "cli/ExitStatus.h"

#include "cli/SweepTally.h"

int ExitStatus::OfSweep(const SweepTally &tally, int skippedTargets, int signal)
{
    if (signal > 0) return 128 + signal;
    const bool everyAddressAnswered = tally.Alive == tally.Targets && tally.Done() == tally.Targets;
    return everyAddressAnswered && skippedTargets == 0 ? kAllAnswered : kNotAllAnswered;
}
