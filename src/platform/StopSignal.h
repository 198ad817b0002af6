#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A request to stop, raised on one thread and seen on another: polled between steps,
// and waited on by a pause, which it ends at once.
class StopSignal {
public:
    void Raise();
    bool Raised() const { return raised_.load(std::memory_order_acquire); }
    // Waits up to the given milliseconds; true when the signal was raised (also before).
    bool WaitFor(std::uint32_t milliseconds);

private:
    std::atomic<bool> raised_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
};
