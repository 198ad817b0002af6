#pragma once

#include "cli/CommandLine.h"
#include "cli/SweepCommand.h"

#include <QString>
#include <functional>
#include <string>

class SweepHistory;

// `kelvara changes` and `kelvara history ADDRESS`: what the sweep history (Kelvara.db)
// of the program folder, or of --settings FOLDER, holds, on standard output in the
// format asked for (see HistoryFormat). A question never creates the database: where
// there is none (or only an empty file), a note on standard error says so and nothing
// is printed. A database that cannot be used is its one-line message and status 4.
class HistoryCommand {
public:
    // `programFolder`: the folder without --settings FOLDER, ending in "/"; empty:
    // ProgramFolder::Default().
    HistoryCommand(CommandLine::Options options, SweepCommand::Streams streams, QString programFolder = {});

    // The changes of the last recorded sweep, in its address order. The exit status.
    int Changes();
    // Every recorded outcome of the address, newest first. The exit status.
    int History();

private:
    // Opens the history, has `read` append the lines, prints them; the exit status.
    int run(const std::function<void(SweepHistory &, std::string &)> &read);
    void say(const QString &line);

    CommandLine::Options options_;
    SweepCommand::Streams streams_;
    QString programFolder_;
};
