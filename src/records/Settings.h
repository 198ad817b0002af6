#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The options, the range list and the import marker as the settings file "Kelvara.ini"
// in the program folder keeps them between runs. The values a member starts with are
// those a file gives when it lacks the key (the result file's depends on the folder).
class Settings {
public:
    bool ReverseDNS = true;
    bool WriteResult = true;
    bool WriteLog = false;
    QString PingTimeOut = QStringLiteral("5000");
    QString ResFile;         // empty: not written, the stored value stays
    QStringList IpRanges;
    QString ImportFile = QStringLiteral("no");
    // The fast sweep: on or off, its requests per second (0: as fast as the machine
    // sends) and the further requests an address still silent at its time-out gets.
    bool FastSweep = false;
    int ProbeRate = 1000;
    int Retries = 1;
    static constexpr int kMaxProbeRate = 1'000'000;
    static constexpr int kMaxRetries = 10;
    // The sweep history: recorded or not, and for how many days (0: for good).
    bool History = true;
    int HistoryDays = 90;
    static constexpr int kMaxHistoryDays = 36500;

    static QString FileName(const QString &programFolder);

    // Nothing when there is no settings file (a folder of that name is none).
    static std::optional<Settings> Read(const QString &programFolder);
    // One write per value, in a fixed order; a refused write throws and the values after
    // it stay as they were. The range list replaces the stored one also when it is
    // empty, so that ranges the user deleted do not come back at the next start.
    void Write(const QString &programFolder) const;

    // A stored boolean: any non-zero integer (decimal, or hexadecimal after "0x") is
    // true, zero is false, and anything else gives the default.
    static bool BoolValue(const QString &text, bool defaultValue);
    // A stored integer from `low` to `high`; anything else gives the default.
    static int BoundedValue(const QString &text, int low, int high, int defaultValue);
};
