#pragma once

#include "platform/Clock.h"
#include "platform/Resolver.h"
#include "platform/SocketStack.h"
#include "support/FakeClock.h"
#include "support/FakeResolver.h"
#include "support/FakeSocketStack.h"
#include "support/IcmpPackets.h"

#include <QSet>
#include <functional>

// A scripted network in place of the system's for whole headless sweeps: the alive
// addresses answer 3 ms after each request, the unreachable ones get a host-unreachable
// from a router, requests to the failing ones cannot be sent, the rest stay silent.
// Names come from the resolver's table. Installed for as long as it lives.
class FakeNetwork {
public:
    FakeNetwork()
    {
        stack.onSend = [this](const FakeSocketStack::Sent &s) { answer(s); };
        stack.failSend = [this](std::uint32_t address) { return failing.contains(address) ? 10065 : 0; };
        SocketStack::Set(&stack);
        Clock::Set(&clock);
        Resolver::Set(&resolver);
    }
    ~FakeNetwork()
    {
        Resolver::Set(nullptr);
        Clock::Set(nullptr);
        SocketStack::Set(nullptr);
    }
    FakeNetwork(const FakeNetwork &) = delete;
    FakeNetwork &operator=(const FakeNetwork &) = delete;

    QStringList SentTo() const
    {
        QStringList out;
        for (const auto &s : stack.sent) {
            out.append(QStringLiteral("%1.%2.%3.%4")
                           .arg(s.address >> 24).arg((s.address >> 16) & 255).arg((s.address >> 8) & 255)
                           .arg(s.address & 255));
        }
        return out;
    }

    FakeClock clock;
    FakeSocketStack stack{clock};
    FakeResolver resolver;
    QSet<std::uint32_t> alive, unreachable, failing;
    // Called after every request is answered (or not), on the engine's thread.
    std::function<void(const FakeSocketStack::Sent &)> onSend;

private:
    static inline const std::uint32_t kLocal = packets::Addr("192.0.2.100");

    void answer(const FakeSocketStack::Sent &s)
    {
        if (alive.contains(s.address)) {
            stack.Arrive(3, packets::IPv4(s.address, kLocal, packets::Icmp(0, 0, s.bytes.mid(4, 4), s.bytes.mid(8))));
        } else if (unreachable.contains(s.address)) {
            stack.Arrive(2, packets::ErrorAbout(packets::Addr("192.0.2.254"), kLocal, 3, 1,
                                                packets::IPv4(kLocal, s.address, s.bytes, 128, {}, 1, 0)));
        }
        if (onSend) onSend(s);
    }
};
