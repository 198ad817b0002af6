#pragma once

#include "sweep/SweepAddressList.h"

#include <QByteArray>
#include <cstdint>

// What one sweep is to do: which addresses, how long to wait for each answer, whether to
// name the answering hosts, and at what pace.
struct SweepPlan {
    enum class Pacing {
        // One request at a time; a pause after every probe that completed (answered or
        // silent), none after one that failed. What the window has always done.
        Paced,
        // Many requests in flight at once, sent at a capped rate from one socket; an
        // address still silent at its time-out gets further requests.
        Fast,
    };

    static constexpr std::uint32_t kPauseAfterProbe = 2000; // milliseconds, paced only
    static constexpr int kDefaultRate = 1000;               // requests per second
    static constexpr int kDefaultRetries = 1;
    static constexpr int kMaxInFlight = 65535;              // one sequence number stays free

    SweepAddressList Addresses;
    int TimeOutMs = 4000;       // the wait for the answer to each request
    bool ReverseDns = false;    // name the answering hosts
    Pacing Mode = Pacing::Paced;
    int Rate = kDefaultRate;    // fast: requests per second, 0 for no cap
    int Retries = kDefaultRetries; // fast: further requests to an address still silent
    QByteArray EchoData;        // the data of every echo request
    std::uint32_t PauseMs = kPauseAfterProbe; // paced: the pause after a completed probe
};
