#include "cli/ResultWriter.h"

#include "cli/ChangeMarks.h"
#include "cli/OutputFormat.h"
#include "cli/SweepTally.h"
#include "sweep/SweepOutcome.h"

#include <algorithm>

ResultWriter::ResultWriter(CommandLine::Format format, CommandLine::Filter filter, bool names, std::FILE *out,
                           bool marks)
    : format_(format), filter_(filter), names_(names), marks_(marks), out_(out)
{
}

bool ResultWriter::Shows(CommandLine::Filter filter, const SweepOutcome &outcome)
{
    switch (filter) {
    case CommandLine::Filter::Alive: return outcome.Answered();
    case CommandLine::Filter::Unreachable: return !outcome.Answered();
    case CommandLine::Filter::All: break;
    }
    return true;
}

bool ResultWriter::ShowsAny(const QList<SweepOutcome> &outcomes) const
{
    return std::any_of(outcomes.begin(), outcomes.end(), [this](const SweepOutcome &o) { return Shows(filter_, o); });
}

void ResultWriter::Begin()
{
    if (format_ == CommandLine::Format::Csv) buffer_ += OutputFormat::CsvHeader(marks_);
    flush();
}

void ResultWriter::Write(const QList<SweepOutcome> &outcomes)
{
    write(std::span<const SweepOutcome>(outcomes.constData(), std::size_t(outcomes.size())), nullptr);
}

void ResultWriter::Write(std::span<const SweepOutcome> outcomes, ChangeMarks &marks) { write(outcomes, &marks); }

void ResultWriter::write(std::span<const SweepOutcome> outcomes, ChangeMarks *marks)
{
    using Mark = OutputFormat::Mark;
    // About as much as a line takes, so the buffer grows once per batch at most.
    buffer_.reserve(std::size_t(outcomes.size()) * 64);
    for (const SweepOutcome &o : outcomes) {
        const Mark mark = marks ? marks->Take(o) : Mark::None;
        if (Shows(filter_, o)) OutputFormat::Append(buffer_, format_, o, names_, marks_ ? mark : Mark::Off);
    }
    flush();
}

void ResultWriter::Finish(const SweepTally &tally, std::FILE *diagnostics)
{
    if (format_ == CommandLine::Format::Json) {
        OutputFormat::AppendJsonSummary(buffer_, tally);
        flush();
        return;
    }
    const std::string line = "kelvara: " + OutputFormat::SummaryText(tally) + "\n";
    std::fwrite(line.data(), 1, line.size(), diagnostics);
    std::fflush(diagnostics);
}

void ResultWriter::flush()
{
    if (!buffer_.empty() && !failed_) {
        failed_ = std::fwrite(buffer_.data(), 1, buffer_.size(), out_) != buffer_.size();
    }
    buffer_.clear();
    if (!failed_ && std::fflush(out_) != 0) failed_ = true;
}
