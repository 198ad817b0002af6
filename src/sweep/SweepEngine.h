#pragma once

#include "sweep/SweepOutcome.h"
#include "sweep/SweepPlan.h"
#include "sweep/SweepProgress.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class Clock;
class Resolver;
class SocketStack;

// Runs one sweep off the calling thread and reports to it.
//
// The probing runs on a thread of its own, one event loop over one ICMP socket in the
// manner of fping: requests leave at the plan's pace, every datagram that comes back is
// matched to the request it answers through its sequence number, and each address ends
// at its reply, at an ICMP error about its request, or at the time-out of its last
// request. A paced sweep is the same loop with one request in flight and a pause after
// every completed probe. Name lookups run in a small pool of their own.
//
// Outcomes reach the calling thread in address order, in batches at most every
// kDeliveryIntervalMs, followed by Finished: a timer of the calling thread's event loop
// collects them from the probing thread, which never posts anything itself, so all
// that the two threads share goes through one mutex. The object lives on the calling
// thread; only Cancel may be called from any thread.
class SweepEngine : public QObject {
    Q_OBJECT
public:
    static constexpr int kDeliveryIntervalMs = 50;
    // By default every outcome that is ready goes in one batch, so that a fast sweep's
    // last outcomes are not held back a tick per batch. A receiver that wants smaller
    // bites (the window: each batch is handled in one turn of its event loop) sets a
    // limit.
    void SetBatchLimit(std::size_t outcomes) { batchLimit_ = outcomes; }

    SweepEngine(SweepPlan plan, SocketStack &stack, Clock &clock, Resolver &resolver,
                QObject *parent = nullptr);
    // Cancels a sweep still running and waits for it; reports nothing more.
    ~SweepEngine() override;

    const SweepPlan &Plan() const { return plan_; }

    // Starts the sweep; once only.
    void Start();
    // No new request leaves; requests in flight end at their reply or time-out, a pause
    // ends at once. Safe from any thread and from a signal handler's flag poller.
    void Cancel();
    bool CancelRequested() const;
    // True from Start until Finished has been emitted.
    bool Running() const { return started_ && !finished_; }

    // Blocks until the sweep has ended, then reports on this thread everything not yet
    // reported, and Finished. For the command line and tests.
    void Wait();

    // The engine clock's microseconds at Start, and the wall-clock moment they stand for:
    // outcomes carry engine-clock times.
    std::uint64_t StartMicros() const { return startMicros_; }

    // How far the sweep has come, as reported so far.
    SweepProgress Progress() const { return progress_; }

signals:
    void OutcomesReady(const QList<SweepOutcome> &outcomes);
    void ProgressChanged(const SweepProgress &progress);
    // Once, after the last outcome. `cancelled`: a cancel left addresses unprobed.
    void Finished(bool cancelled);

private:
    struct Shared;
    class Loop;

    void deliver(bool everything);

    SweepPlan plan_;
    SocketStack &stack_;
    Clock &clock_;
    Resolver &resolver_;
    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    QTimer timer_;
    std::uint64_t startMicros_ = 0;
    SweepProgress progress_;
    bool started_ = false;
    bool finished_ = false;
    std::size_t batchLimit_ = SIZE_MAX;
};
