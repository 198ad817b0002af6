#pragma once

#include <QString>
#include <cstdint>

// How far a sweep has come.
struct SweepProgress {
    std::uint64_t Total = 0;
    std::uint64_t Done = 0;     // outcomes reported so far
    std::uint64_t Answered = 0;
    std::uint64_t ElapsedMs = 0;
    std::int64_t LeftMs = -1;   // an estimate of the time still needed; -1 before any

    // "12 of 254 done, 3 answered, about 1 min 40 s left" (the estimate only once
    // there is one).
    QString Summary() const;
    // A duration as people read it: "45 s", "3 min 20 s", "2 h 5 min".
    static QString Duration(std::uint64_t milliseconds);
};
