#pragma once

#include <QString>

// One line of an import file read as a range: either "start-end" (split at the first
// "-", nothing trimmed, either order) or, when it holds a "/", a network in prefix
// form standing for its first to last host. What the IP range dialog's fields hold
// afterwards is part of the answer, since the import leaves the line's texts there.
class ImportLine {
public:
    struct Reading {
        bool Valid = false;       // a range; otherwise a wrong-format line
        bool Network = false;     // the line went to the subnet field
        bool HasAddresses = false;// Start and End were set (not by an invalid network)
        QString Start;
        QString End;

        // The range entry, start not above end: "start - end".
        QString Entry() const;
    };

    // Split followed by Check. Throws EConvertError for a prefix that is no integer, or
    // an address piece with a run of digits above 2147483647, as the address check does.
    static Reading Read(const QString &line);
    // The two steps apart, so that the dialog's fields hold the pieces before the check
    // that may raise. Split throws only for a network line's prefix.
    static Reading Split(const QString &line);
    static void Check(Reading &reading);

    // The two texts of the import error dialog.
    static QString LineNumberText(int lineNumber);
    static QString LineText(const QString &line);
    // Longer lines are shown cut, so a huge line cannot make a huge window.
    static constexpr qsizetype MaxShownLength = 256;
};
