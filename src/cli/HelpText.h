#pragma once

#include <QString>

// What `kelvara --help`, `kelvara sweep --help` and `kelvara --version` print.
class HelpText {
public:
    // Every command and option; `programFolder` is the folder the settings are kept in.
    static QString Main(const QString &programFolder);
    // The sweep command's options.
    static QString Sweep(const QString &programFolder);
    static QString Version();
};
