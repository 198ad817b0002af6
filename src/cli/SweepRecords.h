#pragma once

#include "platform/TStringList.h"
#include "records/LogText.h"
#include "records/SweepHistory.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <span>

class SavedSweep;
class SweepAddressList;
struct SweepOutcome;

// The files a sweep of the saved settings leaves behind, line for line those of the
// window's sweep of the same settings (time stamps aside): the activity log
// "KelvaraLog.txt" in the program folder (the existing one loaded first, the sweep's
// lines added, saved whole), the address list "ip2ping.txt" there, and the result file
// when one is asked for. Without a window to ask, an existing result file is replaced.
class SweepRecords {
public:
    explicit SweepRecords(const SavedSweep &saved);

    // Loads the existing log, adds the header when logging is on, writes the address
    // list. Throws EFileError.
    void Begin(const SweepAddressList &addresses);
    // The event lines of a batch of outcomes, and their result lines.
    void Add(const QList<SweepOutcome> &outcomes);
    // The closing lines (the hosts the sweep history found new or gone among them, as
    // the window logs them), then the log and the result file. Throws EFileError.
    void End(bool cancelled, std::span<const SweepHistory::ChangeEntry> changes = {});

    static QString LogFileName(const QString &programFolder);
    static QString AddressListFileName(const QString &programFolder);

private:
    void event(const QString &text);

    const SavedSweep &saved_;
    TStringList log_;
    QStringList results_;
    LogText::StampCache stamps_;
};
