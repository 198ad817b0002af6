#pragma once

#include "sweep/SweepProgress.h"

#include <QString>
#include <cstdint>
#include <cstdio>

// The line on a terminal's standard error that says how far a sweep has come:
// "1200/65534 done, 1180 answered, 4000/s, about 16 s left". It is redrawn in place
// ("\r", then the text, then erase to the end of the line), at most ten times a
// second, and cleared before anything else is written to the terminal.
class ProgressLine {
public:
    static constexpr std::uint64_t kRedrawMs = 100;

    // `terminal`: the stream to draw on; nullptr draws nothing.
    explicit ProgressLine(std::FILE *terminal) : terminal_(terminal) {}

    // Draws the progress unless the line was drawn less than kRedrawMs before `nowMs`.
    void Show(const SweepProgress &progress, std::uint64_t nowMs);
    // Removes the line, if one is shown.
    void Clear();
    bool Shown() const { return shown_; }

    static QString Text(const SweepProgress &progress);

private:
    std::FILE *terminal_;
    bool shown_ = false;
    bool drawnOnce_ = false;
    std::uint64_t drawnAt_ = 0;
};
