#pragma once

#include <QString>
#include <cstdint>

// What became of one address of a sweep.
struct SweepOutcome {
    enum class Verdict : std::uint8_t {
        Answered, // an echo reply to one of our requests came back
        Silent,   // no reply before the last time-out, or an ICMP error about our request
        Failed,   // the request could not be sent (or the probe broke): see Error
    };

    std::uint64_t Index = 0;   // position in the sweep's address list
    std::uint32_t Address = 0; // address number, first octet in bits 31-24
    Verdict Result = Verdict::Silent;
    double RoundTripMs = 0;    // Answered: from the request that was answered
    QString Name;              // Answered with reverse lookups on: the name text
    QString Error;             // Failed: the error on one line
    // Engine-clock microseconds: the first request (or the attempt that failed), the
    // end of the probe, and the end of the name lookup.
    std::uint64_t ProbedAt = 0;
    std::uint64_t EndedAt = 0;
    std::uint64_t NamedAt = 0;

    bool Answered() const { return Result == Verdict::Answered; }
};
