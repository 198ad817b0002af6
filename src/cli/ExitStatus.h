#pragma once

struct SweepTally;

// The exit status of the command line, for scripts to act on.
class ExitStatus {
public:
    static constexpr int kAllAnswered = 0;
    static constexpr int kNotAllAnswered = 1; // some address did not answer, or a target was wrong
    static constexpr int kBadUsage = 3;       // also: no target could be read; history: no IPv4 address
    static constexpr int kSystemFailure = 4;  // no ICMP socket, a file not written, a history not readable
    // `kelvara changes` and `kelvara history`: printed, even when there was nothing to print.
    static constexpr int kDone = 0;

    // The status of a sweep that ran: a signal that stopped it gives 128 plus its
    // number, as shells report a process a signal ended (130 for SIGINT, 143 for
    // SIGTERM); otherwise 0 only when every address answered and no target was left out.
    static int OfSweep(const SweepTally &tally, int skippedTargets, int signal);
};
