#pragma once

#include "cli/CommandLine.h"
#include "sweep/SweepOutcome.h"

#include <QStringView>
#include <cstdint>
#include <string>

struct SweepTally;

// The texts of a command-line sweep's results, as UTF-8 bytes appended to a buffer,
// each line ending in LF:
//   text  "192.0.2.1 is alive (0.21 ms) name", "192.0.2.2 is unreachable",
//         "192.0.2.3 error: Socket Error # 10065 No route to host."
//   csv   address,verdict,rtt_ms,name,error with fields quoted as RFC 4180 has it
//   json  one object a line, then a summary object
// With the changes the sweep history found (`kelvara sweep --changes`) a line also
// carries its mark: text ends in " new" or " gone", csv has a last column change (new,
// gone or empty), json a member "change" when there is one.
// Built by hand rather than through QJsonDocument, so that formatting stays a small
// part of a sweep of many thousand addresses.
class OutputFormat {
public:
    // A line's mark of change. Off: the results carry no marks (no csv column either).
    enum class Mark { Off, None, New, Gone };

    static void Append(std::string &out, CommandLine::Format format, const SweepOutcome &outcome, bool names,
                       Mark mark = Mark::Off);
    static void AppendText(std::string &out, const SweepOutcome &outcome, bool names, Mark mark = Mark::Off);
    static void AppendCsv(std::string &out, const SweepOutcome &outcome, bool names, Mark mark = Mark::Off);
    static void AppendJson(std::string &out, const SweepOutcome &outcome, bool names, Mark mark = Mark::Off);

    static const char *CsvHeader(bool marks = false)
    {
        return marks ? "address,verdict,rtt_ms,name,error,change\n" : "address,verdict,rtt_ms,name,error\n";
    }
    // "new", "gone"; empty for None and Off.
    static const char *MarkName(Mark mark);
    // {"summary":{"targets":N,"alive":A,"silent":S,"error":E,"elapsed_s":T,"cancelled":false}}
    static void AppendJsonSummary(std::string &out, const SweepTally &tally);
    // "4 targets, 2 alive, 1 silent, 1 error in 0.41 s" (", cancelled" when it was).
    static std::string SummaryText(const SweepTally &tally);

    // "alive", "silent" or "error".
    static const char *VerdictName(const SweepOutcome &outcome) { return VerdictName(outcome.Result); }
    static const char *VerdictName(SweepOutcome::Verdict verdict);
    static void AppendAddress(std::string &out, std::uint32_t address);
    // Fixed-point with at most `places` decimals, trailing zeros dropped: 0.21, 1, 12.5.
    static void AppendNumber(std::string &out, double value, int places);
    // Quoted (quotes doubled) only when it holds a comma, a quote or a line break.
    static void AppendCsvField(std::string &out, QStringView text);
    // A JSON string with its quotes; control characters escaped, the rest as UTF-8.
    static void AppendJsonString(std::string &out, QStringView text);
    // As UTF-8, with every control character (a line break, say) turned into a blank.
    static void AppendOneLine(std::string &out, QStringView text);
    // A round-trip time as the text lines show it: two decimals, "0.21".
    static void AppendTextRtt(std::string &out, double milliseconds);
};
