#pragma once

#include "cli/CommandLine.h"
#include "records/SweepHistory.h"

#include <QDateTime>
#include <string>

// The lines of `kelvara changes` and `kelvara history`, as UTF-8 bytes appended to a
// buffer, each ending in LF. Times are those of the sweep's start, in local time with
// milliseconds and the offset from UTC, as ISO 8601 writes them: 2026-12-17T10:15:02.123+01:00.
//   changes  text  "192.0.2.7 new", "192.0.2.9 gone"
//            csv   address,change,time,name
//            json  {"address":"192.0.2.7","change":"new","time":"...","name":"..."}
//   history  text  "TIME alive (0.21 ms) name", "TIME silent", "TIME error: ERROR"
//            csv   time,verdict,rtt_ms,name,error
//            json  {"time":"...","verdict":"alive","rtt_ms":0.21,"name":"..."}
// In json, "name" appears only when there is one, "rtt_ms" only for alive and
// "error" only for error.
class HistoryFormat {
public:
    static const char *ChangesCsvHeader() { return "address,change,time,name\n"; }
    static const char *HistoryCsvHeader() { return "time,verdict,rtt_ms,name,error\n"; }

    static void AppendChange(std::string &out, CommandLine::Format format, const SweepHistory::ChangeEntry &change);
    static void AppendPast(std::string &out, CommandLine::Format format, const SweepHistory::PastOutcome &outcome);

    // "new", "gone"; empty for no change.
    static const char *ChangeName(SweepHistory::Change change);
    // The offset is always written as +HH:MM or -HH:MM, also for UTC. Empty for a time
    // that is not valid.
    static std::string TimeText(const QDateTime &time);
};
