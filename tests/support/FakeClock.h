#pragma once

#include "platform/Clock.h"

#include <cstdint>

// A clock whose time moves only when told (or when something "sleeps" or waits on
// the fake socket stack), so no test waits for real time.
class FakeClock final : public Clock {
public:
    std::uint64_t now = 5'000'000;
    std::uint32_t pid = 0x0001ABCD; // identifier 0xABCD: bytes CD AB
    std::uint64_t slept = 0;

    std::uint64_t Ticks64() override { return now; }
    std::uint32_t ProcessId() override { return pid; }
    void Sleep(std::uint32_t milliseconds) override
    {
        now += milliseconds;
        slept += milliseconds;
    }
};
