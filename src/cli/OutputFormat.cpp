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

// A name or error in the text form stays on its line whatever the resolver gave.
void appendOneLine(std::string &out, QStringView text)
{
    const std::size_t from = out.size();
    appendUtf8(out, text);
    for (std::size_t i = from; i < out.size(); ++i)
        if (static_cast<unsigned char>(out[i]) < 0x20) out[i] = ' ';
}

void appendUnsigned(std::string &out, std::uint64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

} // namespace

const char *OutputFormat::VerdictName(const SweepOutcome &outcome)
{
    switch (outcome.Result) {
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

void OutputFormat::AppendText(std::string &out, const SweepOutcome &outcome, bool names)
{
    AppendAddress(out, outcome.Address);
    switch (outcome.Result) {
    case Verdict::Answered: {
        char rtt[64];
        const auto end = std::to_chars(rtt, rtt + sizeof rtt, outcome.RoundTripMs, std::chars_format::fixed, 2).ptr;
        out += " is alive (";
        out.append(rtt, end);
        out += " ms)";
        if (names && !outcome.Name.isEmpty()) {
            out += ' ';
            appendOneLine(out, outcome.Name);
        }
        break;
    }
    case Verdict::Silent: out += " is unreachable"; break;
    case Verdict::Failed:
        out += " error: ";
        appendOneLine(out, outcome.Error);
        break;
    }
    out += '\n';
}

void OutputFormat::AppendCsv(std::string &out, const SweepOutcome &outcome, bool names)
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
    out += '\n';
}

void OutputFormat::AppendJson(std::string &out, const SweepOutcome &outcome, bool names)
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
    out += "}\n";
}

void OutputFormat::Append(std::string &out, CommandLine::Format format, const SweepOutcome &outcome, bool names)
{
    switch (format) {
    case CommandLine::Format::Text: AppendText(out, outcome, names); return;
    case CommandLine::Format::Csv: AppendCsv(out, outcome, names); return;
    case CommandLine::Format::Json: AppendJson(out, outcome, names); return;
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
