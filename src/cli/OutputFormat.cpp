#include "cli/OutputFormat.h"

#include "cli/SweepTally.h"
#include "sweep/SweepOutcome.h"

#include <QByteArray>
#include <charconv>
#include <cmath>

namespace {

using Verdict = SweepOutcome::Verdict;

void appendUtf8(std::string &out, QStringView text)
{
    const QByteArray bytes = text.toUtf8();
    out.append(bytes.constData(), std::size_t(bytes.size()));
}

void appendUnsigned(std::string &out, std::uint64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

// A name or error in the text form stays on its line whatever the resolver gave.
void OutputFormat::AppendOneLine(std::string &out, QStringView text)
{
    const std::size_t from = out.size();
    appendUtf8(out, text);
    for (std::size_t i = from; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) < 0x20) out[i] = ' ';
}

void OutputFormat::AppendTextRtt(std::string &out, double milliseconds)
{
    char rtt[64];
    const auto end = std::to_chars(rtt, rtt + sizeof rtt, milliseconds, std::chars_format::fixed, 2).ptr;
    out.append(rtt, end);
}

const char *OutputFormat::MarkName(Mark mark)
{
    switch (mark) {
    case Mark::New: return "new";
    case Mark::Gone: return "gone";
    case Mark::None:
    case Mark::Off: break;
    }
    return "";
}

const char *OutputFormat::VerdictName(SweepOutcome::Verdict verdict)
{
    switch (verdict) {
    case Verdict::Answered: return "alive";
    case Verdict::Failed: return "error";
    case Verdict::Silent: break;
    }
    return "silent";
}

void OutputFormat::AppendAddress(std::string &out, std::uint32_t address)
{
    for (int shift = 24; shift >= 0; shift -= 8) {
        appendUnsigned(out, (address >> shift) & 0xFFu);
        if (shift > 0) out += '.';
    }
}

void OutputFormat::AppendNumber(std::string &out, double value, int places)
{
    char text[64];
    const double rounded = std::isfinite(value) ? value : 0.0;
    const auto result = std::to_chars(text, text + sizeof text, rounded, std::chars_format::fixed, places);
    std::string_view number(text, std::size_t(result.ptr - text));
    if (number.find('.') != std::string_view::npos) {
        while (number.back() == '0') number.remove_suffix(1);
        if (number.back() == '.') number.remove_suffix(1);
    }
    if (number == "-0") number = "0";
    out.append(number);
}

void OutputFormat::AppendCsvField(std::string &out, QStringView text)
{
    const bool quote = text.contains(u',') || text.contains(u'"') || text.contains(u'\n') || text.contains(u'\r');
    if (!quote) {
        appendUtf8(out, text);
        return;
    }
    out += '"';
    const QByteArray bytes = text.toUtf8();
    for (char c : bytes) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void OutputFormat::AppendJsonString(std::string &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    const QByteArray bytes = text.toUtf8();
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; continue;
        case '\\': out += "\\\\"; continue;
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        default: break;
        }
        if (u < 0x20) {
            out += "\\u00";
            out += hex[u >> 4];
            out += hex[u & 0xF];
        } else {
            out += c;
        }
    }
    out += '"';
}

void OutputFormat::AppendText(std::string &out, const SweepOutcome &outcome, bool names, Mark mark)
{
    AppendAddress(out, outcome.Address);
    switch (outcome.Result) {
    case Verdict::Answered:
        out += " is alive (";
        AppendTextRtt(out, outcome.RoundTripMs);
        out += " ms)";
        if (names && !outcome.Name.isEmpty()) {
            out += ' ';
            AppendOneLine(out, outcome.Name);
        }
        break;
    case Verdict::Silent: out += " is unreachable"; break;
    case Verdict::Failed:
        out += " error: ";
        AppendOneLine(out, outcome.Error);
        break;
    }
    if (mark == Mark::New || mark == Mark::Gone) {
        out += ' ';
        out += MarkName(mark);
    }
    out += '\n';
}

void OutputFormat::AppendCsv(std::string &out, const SweepOutcome &outcome, bool names, Mark mark)
{
    AppendAddress(out, outcome.Address);
    out += ',';
    out += VerdictName(outcome);
    out += ',';
    if (outcome.Answered()) AppendNumber(out, outcome.RoundTripMs, 3);
    out += ',';
    if (outcome.Answered() && names) AppendCsvField(out, outcome.Name);
    out += ',';
    if (outcome.Result == Verdict::Failed) AppendCsvField(out, outcome.Error);
    if (mark != Mark::Off) {
        out += ',';
        out += MarkName(mark);
    }
    out += '\n';
}

void OutputFormat::AppendJson(std::string &out, const SweepOutcome &outcome, bool names, Mark mark)
{
    out += "{\"address\":\"";
    AppendAddress(out, outcome.Address);
    out += "\",\"verdict\":\"";
    out += VerdictName(outcome);
    out += '"';
    if (outcome.Answered()) {
        out += ",\"rtt_ms\":";
        AppendNumber(out, outcome.RoundTripMs, 3);
        if (names) {
            out += ",\"name\":";
            AppendJsonString(out, outcome.Name);
        }
    }
    if (outcome.Result == Verdict::Failed) {
        out += ",\"error\":";
        AppendJsonString(out, outcome.Error);
    }
    // An unchanged address has no member at all, as a field that does not apply.
    if (mark == Mark::New || mark == Mark::Gone) {
        out += ",\"change\":\"";
        out += MarkName(mark);
        out += '"';
    }
    out += "}\n";
}

void OutputFormat::Append(std::string &out, CommandLine::Format format, const SweepOutcome &outcome, bool names,
                          Mark mark)
{
    switch (format) {
    case CommandLine::Format::Text: AppendText(out, outcome, names, mark); return;
    case CommandLine::Format::Csv: AppendCsv(out, outcome, names, mark); return;
    case CommandLine::Format::Json: AppendJson(out, outcome, names, mark); return;
    }
}

void OutputFormat::AppendJsonSummary(std::string &out, const SweepTally &tally)
{
    out += "{\"summary\":{\"targets\":";
    appendUnsigned(out, tally.Targets);
    out += ",\"alive\":";
    appendUnsigned(out, tally.Alive);
    out += ",\"silent\":";
    appendUnsigned(out, tally.Silent);
    out += ",\"error\":";
    appendUnsigned(out, tally.Errors);
    out += ",\"elapsed_s\":";
    AppendNumber(out, tally.ElapsedSeconds, 3);
    out += ",\"cancelled\":";
    out += tally.Cancelled ? "true" : "false";
    out += "}}\n";
}

std::string OutputFormat::SummaryText(const SweepTally &tally)
{
    std::string out;
    appendUnsigned(out, tally.Targets);
    out += " targets, ";
    appendUnsigned(out, tally.Alive);
    out += " alive, ";
    appendUnsigned(out, tally.Silent);
    out += " silent, ";
    appendUnsigned(out, tally.Errors);
    out += tally.Errors == 1 ? " error in " : " errors in ";
    AppendNumber(out, tally.ElapsedSeconds, 2);
    out += " s";
    if (tally.Cancelled) out += ", cancelled";
    return out;
}
