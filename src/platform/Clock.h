#pragma once

#include <QDateTime>
#include <cstdint>

class StopSignal;

// Time and process facts of the operating system. Code asks Clock::Get() for them, so
// that tests can put a fake clock in place that advances time without waiting.
class Clock {
public:
    virtual ~Clock() = default;

    // Monotonic milliseconds since some fixed moment.
    virtual std::uint64_t Ticks64() = 0;
    // The operating system's id of the running process.
    virtual std::uint32_t ProcessId() = 0;
    // Blocks the calling thread for the given milliseconds.
    virtual void Sleep(std::uint32_t milliseconds) = 0;
    // The local date and time, as the user's clock shows it.
    virtual QDateTime Now();
    // Monotonic microseconds, on the same time line as Ticks64.
    virtual std::uint64_t Micros() { return Ticks64() * 1000u; }
    // Blocks like Sleep, but a raised stop signal ends the pause at once. True when the
    // pause ran its whole length.
    virtual bool Pause(std::uint32_t milliseconds, StopSignal &stop);

    // Milliseconds from `then` to now, allowing for a wrap of the counter.
    std::uint64_t GetElapsedTicks(std::uint64_t then) { return Ticks64() - then; }

    static Clock &Get();
    // Puts another clock in place (nullptr restores the system clock). For tests.
    static void Set(Clock *clock);
};

// The real clock: CLOCK_MONOTONIC, getpid and nanosleep.
class SystemClock final : public Clock {
public:
    std::uint64_t Ticks64() override;
    std::uint32_t ProcessId() override;
    void Sleep(std::uint32_t milliseconds) override;
    std::uint64_t Micros() override;
    bool Pause(std::uint32_t milliseconds, StopSignal &stop) override;
};
