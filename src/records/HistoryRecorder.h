#pragma once

#include "records/SweepHistory.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

// Records one sweep in the sweep history from a thread of its own, so that no database
// write runs on the thread that shows the sweep. Outcomes are handed in as they come
// and written in one transaction per handful; Finish ends the sweep, keeps its changes
// and prunes old sweeps. The caller polls Done (or calls Wait) and then reads the
// changes, or the problem that kept the history from being used.
class HistoryRecorder {
public:
    struct Sweep {
        QString FileName;
        QDateTime Started;
        QStringList Ranges;
        QString Options;
    };

    explicit HistoryRecorder(Sweep sweep);
    // Ends the sweep as cancelled if Finish was not called, and waits for the thread.
    ~HistoryRecorder();
    HistoryRecorder(const HistoryRecorder &) = delete;
    HistoryRecorder &operator=(const HistoryRecorder &) = delete;

    void Add(std::span<const SweepOutcome> outcomes);
    // No more outcomes: the sweep ended (or was cancelled) at `ended`; sweeps older
    // than `historyDays` days go (0 keeps all).
    void Finish(const QDateTime &ended, bool cancelled, int historyDays);
    bool Done() const { return done_.load(std::memory_order_acquire); }
    void Wait();

    // Once Done: what kept the history from being used (empty when nothing did), and
    // the changes the sweep found, in its address order.
    QString Problem() const;
    std::vector<SweepHistory::ChangeEntry> Changes() const;

private:
    void run(Sweep sweep);

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<SweepOutcome> queue_;
    struct End {
        QDateTime ended;
        bool cancelled = false;
        int historyDays = 0;
    };
    std::optional<End> end_;
    QString problem_;
    std::vector<SweepHistory::ChangeEntry> changes_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};
