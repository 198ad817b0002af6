#pragma once

#include <QString>

// What `kelvara --help`, `kelvara sweep --help`, `kelvara changes --help`, `kelvara
// history --help` and `kelvara --version` print.
class HelpText {
public:
    // Every command and option; `programFolder` is the folder the settings are kept in.
    static QString Main(const QString &programFolder);
    // The sweep command's options.
    static QString Sweep(const QString &programFolder);
    // The two commands that read the sweep history.
    static QString Changes(const QString &programFolder);
    static QString History(const QString &programFolder);
    static QString Version();
};
