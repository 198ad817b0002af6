#pragma once

#include "cli/SweepCommand.h"

#include <QStringList>

// The program without its window: `kelvara sweep ...`, `kelvara changes ...`, `kelvara
// history ...`, `kelvara --help`, `kelvara --version`. Creates a QCoreApplication, so no widget is made and no platform plugin
// loaded: it runs without a display. Returns the exit status.
int RunCommandLine(int argc, char **argv);

// The same for the arguments after the program name, once a Qt application object
// exists; for tests. `programFolder` stands for the program folder (ending in "/")
// wherever no --settings FOLDER names one; empty: ProgramFolder::Default().
int RunCommandLine(const QStringList &arguments, const SweepCommand::Streams &streams,
                   const QString &programFolder = {});
