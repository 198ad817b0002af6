#include "cli/SweepTally.h"

#include "sweep/SweepOutcome.h"

void SweepTally::Count(const QList<SweepOutcome> &outcomes)
{
    for (const SweepOutcome &o : outcomes) {
        switch (o.Result) {
        case SweepOutcome::Verdict::Answered: ++Alive; break;
        case SweepOutcome::Verdict::Silent: ++Silent; break;
        case SweepOutcome::Verdict::Failed: ++Errors; break;
        }
    }
}
