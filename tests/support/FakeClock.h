#pragma once

#include "platform/Clock.h"
#include "platform/StopSignal.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

// A clock whose time moves only when told (or when something "sleeps" or waits on
// the fake socket stack), so no test waits for real time.
class FakeClock final : public Clock {
public:
    // Atomic, because the sweep engine reads them from its own threads.
    std::atomic<std::uint64_t> now{5'000'000};
    std::uint32_t pid = 0x0001ABCD; // identifier 0xABCD: bytes CD AB
    std::atomic<std::uint64_t> slept{0};
    // Called (on the sleeping thread) at the start of every Sleep and Pause.
    std::function<void(std::uint32_t milliseconds)> onSleep;
    // Pauses wait for real (and a stop ends them at once); the fake time then moves by
    // the milliseconds that really passed. For tests of what happens during a pause.
    bool realPauses = false;

    std::uint64_t Ticks64() override { return now; }
    std::uint32_t ProcessId() override { return pid; }
    void Sleep(std::uint32_t milliseconds) override
    {
        if (onSleep) onSleep(milliseconds);
        now += milliseconds;
        slept += milliseconds;
    }
    bool Pause(std::uint32_t milliseconds, StopSignal &stop) override
    {
        if (!realPauses) return Clock::Pause(milliseconds, stop);
        if (onSleep) onSleep(milliseconds);
        const auto start = std::chrono::steady_clock::now();
        const bool stopped = stop.WaitFor(milliseconds);
        const auto passed = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        const std::uint64_t ms = std::min<std::uint64_t>(std::uint64_t(passed.count()), milliseconds);
        now += ms;
        slept += ms;
        return !stopped;
    }
};
