#include "cli/HistoryFormat.h"

#include "cli/OutputFormat.h"

#include <cstdlib>

namespace {

using Verdict = SweepOutcome::Verdict;

void appendTwoDigits(std::string &out, int value)
{
    out += char('0' + value / 10 % 10);
    out += char('0' + value % 10);
}

void appendJsonTime(std::string &out, const QDateTime &time)
{
    out += '"';
    out += HistoryFormat::TimeText(time);
    out += '"';
}

} // namespace

const char *HistoryFormat::ChangeName(SweepHistory::Change change)
{
    switch (change) {
    case SweepHistory::Change::New: return "new";
    case SweepHistory::Change::Gone: return "gone";
    case SweepHistory::Change::None: break;
    }
    return "";
}

std::string HistoryFormat::TimeText(const QDateTime &time)
{
    if (!time.isValid()) return {};
    const QDateTime local = time.toLocalTime();
    std::string out = local.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz")).toStdString();
    const int offset = local.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    out += offset < 0 ? '-' : '+';
    appendTwoDigits(out, minutes / 60);
    out += ':';
    appendTwoDigits(out, minutes % 60);
    return out;
}

void HistoryFormat::AppendChange(std::string &out, CommandLine::Format format, const SweepHistory::ChangeEntry &change)
{
    switch (format) {
    case CommandLine::Format::Text:
        OutputFormat::AppendAddress(out, change.Address);
        out += ' ';
        out += ChangeName(change.Kind);
        break;
    case CommandLine::Format::Csv:
        OutputFormat::AppendAddress(out, change.Address);
        out += ',';
        out += ChangeName(change.Kind);
        out += ',';
        out += TimeText(change.At);
        out += ',';
        OutputFormat::AppendCsvField(out, change.Name);
        break;
    case CommandLine::Format::Json:
        out += "{\"address\":\"";
        OutputFormat::AppendAddress(out, change.Address);
        out += "\",\"change\":\"";
        out += ChangeName(change.Kind);
        out += "\",\"time\":";
        appendJsonTime(out, change.At);
        if (!change.Name.isEmpty()) {
            out += ",\"name\":";
            OutputFormat::AppendJsonString(out, change.Name);
        }
        out += '}';
        break;
    }
    out += '\n';
}

void HistoryFormat::AppendPast(std::string &out, CommandLine::Format format, const SweepHistory::PastOutcome &outcome)
{
    const bool alive = outcome.Result == Verdict::Answered;
    const bool failed = outcome.Result == Verdict::Failed;
    switch (format) {
    case CommandLine::Format::Text:
        out += TimeText(outcome.At);
        out += ' ';
        out += OutputFormat::VerdictName(outcome.Result);
        if (alive) {
            out += " (";
            OutputFormat::AppendTextRtt(out, outcome.RoundTripMs);
            out += " ms)";
        }
        if (!outcome.Name.isEmpty()) {
            out += ' ';
            OutputFormat::AppendOneLine(out, outcome.Name);
        }
        if (failed) {
            out += ": ";
            OutputFormat::AppendOneLine(out, outcome.Error);
        }
        break;
    case CommandLine::Format::Csv:
        out += TimeText(outcome.At);
        out += ',';
        out += OutputFormat::VerdictName(outcome.Result);
        out += ',';
        if (alive) OutputFormat::AppendNumber(out, outcome.RoundTripMs, 3);
        out += ',';
        OutputFormat::AppendCsvField(out, outcome.Name);
        out += ',';
        if (failed) OutputFormat::AppendCsvField(out, outcome.Error);
        break;
    case CommandLine::Format::Json:
        out += "{\"time\":";
        appendJsonTime(out, outcome.At);
        out += ",\"verdict\":\"";
        out += OutputFormat::VerdictName(outcome.Result);
        out += '"';
        if (alive) {
            out += ",\"rtt_ms\":";
            OutputFormat::AppendNumber(out, outcome.RoundTripMs, 3);
        }
        if (!outcome.Name.isEmpty()) {
            out += ",\"name\":";
            OutputFormat::AppendJsonString(out, outcome.Name);
        }
        if (failed) {
            out += ",\"error\":";
            OutputFormat::AppendJsonString(out, outcome.Error);
        }
        out += '}';
        break;
    }
    out += '\n';
}
