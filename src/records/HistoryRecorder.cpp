#include "records/HistoryRecorder.h"

#include <memory>

HistoryRecorder::HistoryRecorder(Sweep sweep)
{
    // Times cross to the recording thread in UTC: a local time's conversion there would
    // consult the time zone from two threads at once.
    sweep.Started = sweep.Started.toUTC();
    thread_ = std::thread([this, sweep = std::move(sweep)]() mutable { run(std::move(sweep)); });
}

HistoryRecorder::~HistoryRecorder()
{
    {
        const std::lock_guard lock(mutex_);
        if (!end_) end_ = End{QDateTime::currentDateTimeUtc(), true, 0};
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void HistoryRecorder::Add(std::span<const SweepOutcome> outcomes)
{
    {
        const std::lock_guard lock(mutex_);
        queue_.insert(queue_.end(), outcomes.begin(), outcomes.end());
    }
    wake_.notify_all();
}

void HistoryRecorder::Finish(const QDateTime &ended, bool cancelled, int historyDays)
{
    {
        const std::lock_guard lock(mutex_);
        end_ = End{ended.toUTC(), cancelled, historyDays};
    }
    wake_.notify_all();
}

void HistoryRecorder::Wait()
{
    if (thread_.joinable()) thread_.join();
}

QString HistoryRecorder::Problem() const
{
    const std::lock_guard lock(mutex_);
    return problem_;
}

std::vector<SweepHistory::ChangeEntry> HistoryRecorder::Changes() const
{
    std::vector<SweepHistory::ChangeEntry> changes;
    {
        const std::lock_guard lock(mutex_);
        changes = changes_;
    }
    // Back to local time on the caller's thread.
    for (SweepHistory::ChangeEntry &c : changes) c.At = c.At.toLocalTime();
    return changes;
}

void HistoryRecorder::run(Sweep sweep)
{
    std::unique_ptr<SweepHistory> history;
    qint64 id = 0;
    std::vector<SweepHistory::ChangeEntry> changes;
    QString problem;
    try {
        history = std::make_unique<SweepHistory>(sweep.FileName);
        id = history->BeginSweep(sweep.Started, sweep.Ranges, sweep.Options);
    } catch (const SweepHistory::Unusable &e) {
        problem = e.Why();
        history.reset();
    }
    for (;;) {
        std::vector<SweepOutcome> batch;
        std::optional<End> end;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return !queue_.empty() || end_; });
            batch.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(queue_.end()));
            queue_.clear();
            if (end_ && batch.empty()) end = end_;
        }
        if (history) {
            try {
                if (!batch.empty()) {
                    const std::vector<SweepHistory::ChangeEntry> found = history->Record(id, batch);
                    changes.insert(changes.end(), found.begin(), found.end());
                }
                if (end) {
                    for (SweepHistory::ChangeEntry &c : changes) c.At = sweep.Started;
                    history->EndSweep(id, end->ended, end->cancelled, changes);
                    history->Prune(end->historyDays, end->ended);
                }
            } catch (const SweepHistory::Unusable &e) {
                // A write that failed halfway (a full disk, say): stop recording, say why.
                problem = e.Why();
                history.reset();
                changes.clear();
            }
        }
        if (end) break;
    }
    history.reset();
    {
        const std::lock_guard lock(mutex_);
        problem_ = problem;
        changes_ = std::move(changes);
    }
    done_.store(true, std::memory_order_release);
}
