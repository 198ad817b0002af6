#pragma once

#include "cli/CommandLine.h"

#include <QString>
#include <cstdio>

class SweepRecords;
class SweepTargets;
struct SweepPlan;

// `kelvara sweep`: reads the targets (or the saved settings), makes sure an ICMP socket
// can be opened, runs the sweep engine over the system's sockets, clock and resolver
// (SocketStack::Get(), Clock::Get(), Resolver::Get()) and streams the results as they
// come. SIGINT and SIGTERM cancel the sweep as "&Cancel Ping" does. Needs a running Qt
// application object on the calling thread; draws nothing.
class SweepCommand {
public:
    struct Streams {
        std::FILE *Out = stdout; // results
        std::FILE *Err = stderr; // diagnostics, the summary of text and CSV, progress
        std::FILE *In = stdin;   // targets of "-f -"
        bool ErrIsTerminal = false; // draw the progress line on Err
        bool OutIsTerminal = false; // results share the terminal with the progress line
    };

    SweepCommand(CommandLine::Options options, Streams streams);

    // The exit status (see ExitStatus).
    int Run();

    // The line that says how to get the right to open ICMP sockets.
    static QString NoSocketRightText(const QString &programPath);

private:
    struct Session;

    // The targets and target files, read; what was wrong is reported on the way.
    SweepTargets readTargets();
    SweepPlan planOfTargets(int &skipped);
    void checkSocket();
    int sweep(SweepPlan plan, SweepRecords *records, int skipped);
    int finish(Session &session, int skipped);
    void say(const QString &line);

    CommandLine::Options options_;
    Streams streams_;
};
