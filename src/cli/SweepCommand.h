#pragma once

#include "cli/CommandLine.h"

#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>

class HistoryRecorder;
class Settings;
class SweepRecords;
class SweepTargets;
struct SweepPlan;

// `kelvara sweep`: reads the targets (or the saved settings), makes sure an ICMP socket
// can be opened, runs the sweep engine over the system's sockets, clock and resolver
// (SocketStack::Get(), Clock::Get(), Resolver::Get()) and streams the results as they
// come. SIGINT and SIGTERM cancel the sweep as "&Cancel Ping" does. Needs a running Qt
// application object on the calling thread; draws nothing.
//
// The sweep is recorded in the sweep history (Kelvara.db) of the program folder in use,
// from the batches that are printed, unless that folder's settings turn the history off
// or --no-history is given. A history that cannot be used is one line on standard
// error; the sweep goes on and its exit status stays as it would be. With --changes
// the results are held back until the history has judged every address, and then
// printed with their marks.
class SweepCommand {
public:
    struct Streams {
        std::FILE *Out = stdout; // results
        std::FILE *Err = stderr; // diagnostics, the summary of text and CSV, progress
        std::FILE *In = stdin;   // targets of "-f -"
        bool ErrIsTerminal = false; // draw the progress line on Err
        bool OutIsTerminal = false; // results share the terminal with the progress line
    };

    // `programFolder`: the folder of a sweep without --settings FOLDER, ending in "/";
    // empty: ProgramFolder::Default().
    SweepCommand(CommandLine::Options options, Streams streams, QString programFolder = {});
    ~SweepCommand();

    // The exit status (see ExitStatus).
    int Run();

    // The line that says how to get the right to open ICMP sockets.
    static QString NoSocketRightText(const QString &programPath);

private:
    struct Session;

    const QString &programFolder();
    // The targets and target files, read; what was wrong is reported on the way.
    SweepTargets readTargets();
    SweepPlan planOfTargets(int &skipped, QStringList &ranges);
    void checkSocket();
    // Starts recording, when the folder's settings and the options ask for it.
    void startHistory(const QString &folder, const Settings &settings, const SweepPlan &plan,
                      const QStringList &ranges);
    int sweep(SweepPlan plan, SweepRecords *records, int skipped);
    int finish(Session &session, int skipped);
    void say(const QString &line);

    CommandLine::Options options_;
    Streams streams_;
    QString programFolder_;
    std::unique_ptr<HistoryRecorder> recorder_;
    int historyDays_ = 0;
    QString historyOff_; // why there is no history to mark the changes from
};
