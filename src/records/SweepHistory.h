#pragma once

#include "sweep/SweepOutcome.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

// The sweep history: every recorded sweep (start, end, ranges, options, how it ended)
// and every address's outcome in it, in an SQLite database ("Kelvara.db" in the
// program folder) in WAL mode, so that a program killed mid-sweep leaves every earlier
// sweep whole. One object is one connection, to be used on the thread that made it.
//
// A file that is not ours, has a newer schema, or cannot be written is never changed:
// opening it fails with HistoryUnusable and the file stays as it was.
class SweepHistory {
public:
    static constexpr int kSchemaVersion = 1;
    static constexpr std::int32_t kApplicationId = 0x4B4C5644; // "KLVD"

    class Unusable : public std::runtime_error {
    public:
        explicit Unusable(const QString &why) : std::runtime_error(why.toStdString()), why_(why) {}
        const QString &Why() const { return why_; }

    private:
        QString why_;
    };

    enum class Change : std::uint8_t { None, New, Gone };

    struct ChangeEntry {
        std::uint32_t Address = 0;
        Change Kind = Change::None;
        QDateTime At;  // when the sweep that saw it started
        QString Name;  // the name text of this sweep's outcome, when there is one
    };

    struct PastOutcome {
        qint64 Sweep = 0;
        QDateTime At; // the sweep's start
        SweepOutcome::Verdict Result = SweepOutcome::Verdict::Silent;
        double RoundTripMs = 0;
        QString Name;
        QString Error;
    };

    // The rule: new when it answers now and did not last time, gone when it answered
    // last time and does not now; an address never seen before is neither.
    static Change Judge(std::optional<SweepOutcome::Verdict> previous, SweepOutcome::Verdict now);

    static QString FileName(const QString &programFolder) { return programFolder + QStringLiteral("Kelvara.db"); }

    // Opens the database, creating it (and its tables) when the file is missing or
    // empty and bringing an older schema up to date. Throws Unusable.
    explicit SweepHistory(const QString &fileName);
    ~SweepHistory();
    SweepHistory(const SweepHistory &) = delete;
    SweepHistory &operator=(const SweepHistory &) = delete;

    // A new sweep, not yet ended; its number.
    qint64 BeginSweep(const QDateTime &started, const QStringList &ranges, const QString &options);
    // Records outcomes of the sweep in one transaction, and judges each against its
    // address's latest outcome in an earlier sweep; the changes come back in order. An
    // address listed twice in one sweep is judged once, at its first outcome.
    std::vector<ChangeEntry> Record(qint64 sweep, std::span<const SweepOutcome> outcomes);
    // Ends the sweep, keeping its changes for `kelvara changes`.
    void EndSweep(qint64 sweep, const QDateTime &ended, bool cancelled, std::span<const ChangeEntry> changes);
    // Deletes sweeps that started more than `days` days before `now` (0 keeps all).
    void Prune(int days, const QDateTime &now);

    // The changes of the last ended sweep, in address order of that sweep.
    std::vector<ChangeEntry> LastChanges();
    // Every recorded outcome of the address, newest first.
    std::vector<PastOutcome> History(std::uint32_t address);
    // How many sweeps the database holds.
    qint64 SweepCount();

private:
    void open(const QString &fileName);
    void migrate(int from);
    void exec(const QString &sql);
    [[noreturn]] void fail(const QString &what) const;

    QString connection_;
    QString fileName_;
    qint64 judgedSweep_ = 0;
    std::vector<std::uint32_t> judged_; // addresses of judgedSweep_ judged so far, sorted
};
