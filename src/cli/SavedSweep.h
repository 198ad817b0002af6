#pragma once

#include "records/LogText.h"
#include "records/Settings.h"
#include "sweep/SweepPlan.h"

#include <QString>

// A sweep of what a program folder's settings file "Kelvara.ini" keeps: its ranges,
// swept with its options, read the way the window reads them into its controls
// before "Start &Ping".
class SavedSweep {
public:
    // Throws CommandError (bad usage) when the folder has no settings file, or when
    // the window would refuse to start this sweep: no ranges, too many addresses, a
    // result file asked for without a name, a time-out that is no number.
    static SavedSweep Read(const QString &programFolder);

    // What the time-out field shows for a stored value: its digits and blanks, the
    // first five of them, without the blanks in front.
    static QString TimeOutFieldText(const QString &stored);

    const QString &Folder() const { return folder_; }
    const Settings &Stored() const { return stored_; }
    SweepPlan Plan() const;
    LogText::HeaderFacts Header() const;
    bool WritesResult() const { return stored_.WriteResult && !stored_.ResFile.isEmpty(); }

private:
    QString folder_;
    Settings stored_;
    QString timeOutText_;
    int timeOutMs_ = 0;
};
