#include "platform/StopSignal.h"

#include <chrono>

void StopSignal::Raise()
{
    {
        const std::lock_guard lock(mutex_);
        raised_.store(true, std::memory_order_release);
    }
    changed_.notify_all();
}

bool StopSignal::WaitFor(std::uint32_t milliseconds)
{
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return Raised(); });
}
