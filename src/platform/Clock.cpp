#include "platform/Clock.h"

#include "platform/StopSignal.h"

#include <cerrno>
#include <ctime>
#include <unistd.h>

namespace {
SystemClock g_systemClock;
Clock *g_clock = &g_systemClock;
} // namespace

Clock &Clock::Get() { return *g_clock; }

void Clock::Set(Clock *clock) { g_clock = clock ? clock : &g_systemClock; }

QDateTime Clock::Now() { return QDateTime::currentDateTime(); }

bool Clock::Pause(std::uint32_t milliseconds, StopSignal &stop)
{
    if (stop.Raised()) return false;
    Sleep(milliseconds);
    return !stop.Raised();
}

std::uint64_t SystemClock::Ticks64()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
}

std::uint32_t SystemClock::ProcessId() { return static_cast<std::uint32_t>(getpid()); }

void SystemClock::Sleep(std::uint32_t milliseconds)
{
    timespec req{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    timespec rem{};
    // A signal cuts nanosleep short; sleep on for what is left.
    while (nanosleep(&req, &rem) == -1 && errno == EINTR) req = rem;
}

std::uint64_t SystemClock::Micros()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000000u + std::uint64_t(ts.tv_nsec) / 1000u;
}

bool SystemClock::Pause(std::uint32_t milliseconds, StopSignal &stop) { return !stop.WaitFor(milliseconds); }
