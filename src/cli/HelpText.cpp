#include "cli/HelpText.h"

#ifndef KELVARA_VERSION
#define KELVARA_VERSION "unknown"
#endif

namespace {

const char kSweepUsage[] = "Usage: kelvara sweep [OPTIONS] [TARGET...]\n";

const char kMainUsage[] =
    "Usage: kelvara                            open the window\n"
    "       kelvara sweep [OPTIONS] [TARGET...]  sweep without a window (no display needed)\n"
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
    "SIGINT (Ctrl-C) and SIGTERM stop the sweep as \"Cancel Ping\" does: no new request is\n"
    "sent, the requests out end, and what is known is reported, marked cancelled. A second\n"
    "signal ends the program at once.\n"
    "\n"
    "Exit status: 0 every address answered; 1 some address did not, or a target or file line\n"
    "was wrong; 3 bad usage, or no target could be read; 4 no ICMP socket could be opened, or a\n"
    "file could not be written; 130 after SIGINT; 143 after SIGTERM.\n"
    "\n"
    "Probing needs the right to open ICMP sockets: root, the capability cap_net_raw, or a group\n"
    "in net.ipv4.ping_group_range.\n"
    "\n"
    "Other options:\n"
    "  -h, --help            this text\n"
    "  --version             the version\n";

QString folderLine(const QString &programFolder)
{
    return QStringLiteral("\nProgram folder (Kelvara.ini, KelvaraLog.txt, ip2ping.txt): ") + programFolder + u'\n';
}

} // namespace

QString HelpText::Main(const QString &programFolder)
{
    return QLatin1String(kMainUsage) + QLatin1String(kSweepText) + folderLine(programFolder);
}

QString HelpText::Sweep(const QString &programFolder)
{
    return QLatin1String(kSweepUsage) + QLatin1String(kSweepText) + folderLine(programFolder);
}

QString HelpText::Version() { return QStringLiteral("kelvara " KELVARA_VERSION "\n"); }
