#pragma once

#include "cli/CommandLine.h"

#include <QList>
#include <cstdio>
#include <span>
#include <string>

class ChangeMarks;
struct SweepOutcome;
struct SweepTally;

// Streams a sweep's results as the batches arrive: each batch is formatted into one
// buffer and leaves in one write and one flush, so a pipe sees the lines while the
// sweep runs and many thousand lines cost a few system calls. With `marks` the lines
// carry the changes the sweep history found (see OutputFormat).
class ResultWriter {
public:
    ResultWriter(CommandLine::Format format, CommandLine::Filter filter, bool names, std::FILE *out,
                 bool marks = false);

    // The CSV header; nothing for the other formats.
    void Begin();
    // Lines without a change (with `marks`: an empty change).
    void Write(const QList<SweepOutcome> &outcomes);
    // Lines with the changes: every outcome, shown or not, is passed to `marks` in turn.
    void Write(std::span<const SweepOutcome> outcomes, ChangeMarks &marks);
    // JSON: the summary object on the results stream. Text and CSV: the summary line
    // on `diagnostics`, so that the results stay rows of one kind.
    void Finish(const SweepTally &tally, std::FILE *diagnostics);
    // A write to the results stream failed (a full disk, a closed pipe).
    bool Failed() const { return failed_; }

    static bool Shows(CommandLine::Filter filter, const SweepOutcome &outcome);
    // Whether writing the batch would print anything.
    bool ShowsAny(const QList<SweepOutcome> &outcomes) const;

private:
    void write(std::span<const SweepOutcome> outcomes, ChangeMarks *marks);
    void flush();

    CommandLine::Format format_;
    CommandLine::Filter filter_;
    bool names_;
    bool marks_;
    std::FILE *out_;
    std::string buffer_;
    bool failed_ = false;
};
