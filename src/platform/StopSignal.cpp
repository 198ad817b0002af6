#include "platform/StopSignal.h"

#include <chrono>

void StopSignal::Raise()
{
    // Notified under the lock: a waiter that wakes may end the signal's owner, which
    // must not happen while this call still touches the condition.
    const std::lock_guard lock(mutex_);
    raised_.store(true, std::memory_order_release);
    changed_.notify_all();
}

bool StopSignal::WaitFor(std::uint32_t milliseconds)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return Raised(); });
}
