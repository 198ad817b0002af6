#include "cli/HelpText.h"

#ifndef KELVARA_VERSION
#define KELVARA_VERSION "unknown"
#endif

namespace {

const char kSweepUsage[] = "Usage: kelvara sweep [OPTIONS] [TARGET...]\n";
const char kChangesUsage[] = "kelvara changes [--settings [FOLDER]] [--format text|csv|json]\n";
const char kHistoryUsage[] = "kelvara history ADDRESS [--settings [FOLDER]] [--format text|csv|json]\n";

const char kMainUsage[] =
    "Usage: kelvara                            open the window\n"
    "       kelvara sweep [OPTIONS] [TARGET...]  sweep without a window (no display needed)\n"
    "       kelvara changes [OPTIONS]            the new and gone hosts of the last recorded sweep\n"
    "       kelvara history ADDRESS [OPTIONS]    every recorded outcome of an address\n"
    "       kelvara --help | --version\n";

const char kSweepText[] =
    "\n"
    "Sends ICMP echo requests to IPv4 addresses and reports which answered.\n"
    "\n"
    "Targets, swept in the order given (an address given twice is probed twice):\n"
    "  TARGET                an address (192.0.2.1), a range (192.0.2.1-192.0.2.9, split at its\n"
    "                        first \"-\", no blanks) or a network (192.0.2.0/24: its first to its\n"
    "                        last host), read as a line of the window's range import is\n"
    "  -f, --file FILE       targets from FILE, one a line; \"-\" reads standard input. Blank\n"
    "                        lines are skipped; a wrong line is reported as FILE:LINE: and left\n"
    "                        out, and the sweep goes on; a file that cannot be read ends the\n"
    "                        program with status 3\n"
    "  --settings [FOLDER]   sweep the IP ranges saved in FOLDER's Kelvara.ini (default: the\n"
    "                        program folder) with its saved options (PingTimeOut, ReverseDNS,\n"
    "                        FastSweep, ProbeRate, Retries), and write what the window's sweep\n"
    "                        writes: the activity log KelvaraLog.txt (added to), the address list\n"
    "                        ip2ping.txt and, with WriteResult, the result file ResFile, which is\n"
    "                        replaced without a question. Takes no TARGET, --file, --timeout,\n"
    "                        --dns, --rate, --retries or --paced\n"
    "\n"
    "Sweep:\n"
    "  -t, --timeout MS      wait MS milliseconds for the answer to each request (default 1000)\n"
    "  -n, --dns             look up the names of the answering hosts\n"
    "  --rate N              send at most N requests a second (default 1000; 0: no limit)\n"
    "  --retries N           send up to N further requests to an address still silent at its\n"
    "                        time-out (default 1, at most 10)\n"
    "  --paced               one request at a time, with a 2,000 ms pause after each answered or\n"
    "                        silent address, as the window sweeps by default. Without it the\n"
    "                        sweep is fast: many requests in flight at the --rate\n"
    "\n"
    "Output, on standard output in address order while the sweep runs:\n"
    "  --format text|csv|json  (default text)\n"
    "      text  192.0.2.1 is alive (0.21 ms)    with the name after it with --dns\n"
    "            192.0.2.2 is unreachable\n"
    "            192.0.2.3 error: Socket Error # 10065 No route to host.\n"
    "      csv   the header address,verdict,rtt_ms,name,error, then a row an address; verdict\n"
    "            is alive, silent or error; fields quoted as RFC 4180 has it, lines end in LF\n"
    "      json  JSON Lines: {\"address\":\"192.0.2.1\",\"verdict\":\"alive\",\"rtt_ms\":0.21} (with\n"
    "            \"name\" under --dns, \"error\" for an error), then one last object\n"
    "            {\"summary\":{\"targets\":N,\"alive\":A,\"silent\":S,\"error\":E,\"elapsed_s\":T,\n"
    "            \"cancelled\":false}}\n"
    "  silent (\"is unreachable\"): no answer before the last time-out, or an ICMP error\n"
    "  about the request; error: the request could not be sent (the reason follows).\n"
    "  -a, --alive           show only the addresses that answered\n"
    "  -u, --unreachable     show only the addresses that did not\n"
    "  The summary counts every address whatever is shown; \"targets\" is the number of\n"
    "  addresses to sweep. With text and csv it is one line on standard error at the end:\n"
    "  \"kelvara: 254 targets, 3 alive, 250 silent, 1 error in 2.5 s\".\n"
    "  On a terminal, standard error also shows how far the sweep has come.\n"
    "\n"
    "History:\n"
    "  The sweep is recorded in the sweep history Kelvara.db of the program folder (with\n"
    "  --settings FOLDER: of FOLDER), as the window's sweeps are: every address's outcome,\n"
    "  and the hosts that are new (answering now, silent at their sweep before) or gone\n"
    "  (answering then, not now). The folder's Kelvara.ini turns it off with History=0, and\n"
    "  keeps sweeps for HistoryDays days (default 90; 0 keeps them all). A history that\n"
    "  cannot be used is one line on standard error; the sweep goes on, its exit status\n"
    "  unchanged. With --settings the log also names each new and gone host.\n"
    "  --no-history          do not record this sweep\n"
    "  --changes             mark what the history finds changed: a text line ends in \" new\"\n"
    "                        or \" gone\", csv has a last column change (new, gone or empty),\n"
    "                        a json object has \"change\":\"new\" or \"change\":\"gone\" (no\n"
    "                        member when unchanged). An address swept twice is marked at\n"
    "                        its first line only. The results are held back, and printed\n"
    "                        once the sweep has ended and the history has judged every\n"
    "                        address. With the history off or unusable nothing is marked,\n"
    "                        and standard error says why\n"
    "\n"
    "SIGINT (Ctrl-C) and SIGTERM stop the sweep as \"Cancel Ping\" does: no new request is\n"
    "sent, the requests out end, and what is known is reported, marked cancelled. A second\n"
    "signal ends the program at once.\n"
    "\n"
    "Exit status: 0 every address answered; 1 some address did not, or a target or file line\n"
    "was wrong; 3 bad usage, or no target could be read; 4 no ICMP socket could be opened, or a\n"
    "file could not be written; 130 after SIGINT; 143 after SIGTERM. The history never changes\n"
    "the exit status.\n"
    "\n"
    "Probing needs the right to open ICMP sockets: root, the capability cap_net_raw, or a group\n"
    "in net.ipv4.ping_group_range.\n"
    "\n"
    "Other options:\n"
    "  -h, --help            this text\n"
    "  --version             the version\n";

// After the usage line of either history command.
const char kChangesText[] =
    "\n"
    "Prints the changes the last recorded sweep found, in its address order: the hosts that\n"
    "answered in it but not at their sweep before (new), and those that answered before but\n"
    "not in it (gone). Reads the sweep history Kelvara.db of the program folder; a missing\n"
    "one is not created.\n"
    "  --settings [FOLDER]   the history of FOLDER instead (default: the program folder)\n"
    "  --format text|csv|json  (default text)\n"
    "      text  192.0.2.7 new\n"
    "            192.0.2.9 gone\n"
    "      csv   the header address,change,time,name, then a row a change; fields quoted as\n"
    "            RFC 4180 has it, lines end in LF\n"
    "      json  JSON Lines: {\"address\":\"192.0.2.7\",\"change\":\"new\",\n"
    "            \"time\":\"2026-12-17T10:15:02.123+01:00\",\"name\":\"host.example\"}\n"
    "  time is the sweep's start, in local time as ISO 8601 writes it, with milliseconds and\n"
    "  the offset from UTC; name is the one the sweep looked up, and json leaves it out when\n"
    "  there is none.\n"
    "  -h, --help            this text\n"
    "\n"
    "Exit status: 0, also when nothing changed, or no sweep is recorded yet (standard error\n"
    "then says so); 3 bad usage; 4 the history cannot be used (its message on standard\n"
    "error).\n";

const char kHistoryText[] =
    "\n"
    "Prints every recorded outcome of ADDRESS (a dotted IPv4 address such as 192.0.2.1),\n"
    "newest first, from the sweep history Kelvara.db of the program folder; a missing one\n"
    "is not created. The time of an outcome is its sweep's start, in local time as ISO 8601\n"
    "writes it, with milliseconds and the offset from UTC.\n"
    "  --settings [FOLDER]   the history of FOLDER instead (default: the program folder). A\n"
    "                        value right after --settings is the folder: give ADDRESS first,\n"
    "                        or --settings=FOLDER\n"
    "  --format text|csv|json  (default text)\n"
    "      text  2026-12-17T10:15:02.123+01:00 alive (0.21 ms) host.example\n"
    "            2026-12-16T10:15:01.004+01:00 silent\n"
    "            2026-12-15T10:15:00.950+01:00 error: Socket Error # 10065 No route to host.\n"
    "      csv   the header time,verdict,rtt_ms,name,error, then a row an outcome\n"
    "      json  JSON Lines: {\"time\":\"2026-12-17T10:15:02.123+01:00\",\"verdict\":\"alive\",\n"
    "            \"rtt_ms\":0.21,\"name\":\"host.example\"} (\"rtt_ms\" only for alive, \"name\"\n"
    "            when there is one, \"error\" for an error)\n"
    "  -h, --help            this text\n"
    "\n"
    "Exit status: 0, also when nothing is recorded for ADDRESS, or no sweep yet (standard\n"
    "error then says so); 3 bad usage, or ADDRESS is no IPv4 address; 4 the history cannot\n"
    "be used (its message on standard error).\n";

QString folderLine(const QString &programFolder)
{
    return QStringLiteral("\nProgram folder (Kelvara.ini, KelvaraLog.txt, ip2ping.txt, Kelvara.db): ") + programFolder +
           u'\n';
}

} // namespace

QString HelpText::Main(const QString &programFolder)
{
    return QLatin1String(kMainUsage) + QLatin1String(kSweepText) + u'\n' + QLatin1String(kChangesUsage) +
           QLatin1String(kChangesText) + u'\n' + QLatin1String(kHistoryUsage) + QLatin1String(kHistoryText) +
           folderLine(programFolder);
}

QString HelpText::Changes(const QString &programFolder)
{
    return QStringLiteral("Usage: ") + QLatin1String(kChangesUsage) + QLatin1String(kChangesText) +
           folderLine(programFolder);
}

QString HelpText::History(const QString &programFolder)
{
    return QStringLiteral("Usage: ") + QLatin1String(kHistoryUsage) + QLatin1String(kHistoryText) +
           folderLine(programFolder);
}

QString HelpText::Sweep(const QString &programFolder)
{
    return QLatin1String(kSweepUsage) + QLatin1String(kSweepText) + folderLine(programFolder);
}

QString HelpText::Version() { return QStringLiteral("kelvara " KELVARA_VERSION "\n"); }
