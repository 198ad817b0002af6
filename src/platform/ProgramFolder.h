#pragma once

#include <QString>

// The program folder: where the settings, the activity log, the address list and the
// history are kept. The window and the command line both ask here.
class ProgramFolder {
public:
    // The folder of the running executable, ending in "/".
    static QString Default();
};
