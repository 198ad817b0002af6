#pragma once

#include "platform/Clock.h"
#include "platform/SocketStack.h"
#include "support/FakeClock.h"
#include "support/FakeSocketStack.h"
#include "support/IcmpPackets.h"
#include "sweep/IdIcmpClient.h"

#include <gtest/gtest.h>

// An echo client with the program's settings over a fake clock and a scripted stack.
class EchoClientTest : public ::testing::Test {
public:
    static inline const std::uint32_t kTarget = packets::Addr("198.51.100.7");
    static inline const std::uint32_t kLocal = packets::Addr("198.51.100.1");
    static inline const QString kBlanks = QString(255, u' ');
    static constexpr std::uint16_t kId = 0xABCD; // FakeClock's process id, low 16 bits

    // What a live host sends back for a request: the same ICMP message as type 0.
    static QByteArray ReplyTo(const QByteArray &request, std::uint32_t from = kTarget)
    {
        return packets::IPv4(from, kLocal, packets::Icmp(0, 0, request.mid(4, 4), request.mid(8)));
    }
    // The request as it went out, behind the IPv4 header our host gave it (without
    // the don't-fragment flag, so its fragment word is 0).
    static QByteArray AsSent(const QByteArray &request, std::uint32_t to = kTarget)
    {
        return packets::IPv4(kLocal, to, request, 128, {}, 1, 0);
    }
protected:
    FakeClock clock;
    FakeSocketStack stack{clock};
    TIdIcmpClient client;
    int replies = 0;

    void SetUp() override
    {
        Clock::Set(&clock);
        SocketStack::Set(&stack);
        client.SetPacketSize(24);
        client.SetReceiveTimeout(1000);
        client.SetProtocol(1);
        client.SetHost(QStringLiteral("198.51.100.7"));
        client.SetOnReply([this](QObject *, const TReplyStatus &) { ++replies; });
    }
    void TearDown() override
    {
        Clock::Set(nullptr);
        SocketStack::Set(nullptr);
    }

    // Our host answers every request after `delay` ms.
    void AnswerAfter(std::uint64_t delay)
    {
        stack.onSend = [this, delay](const FakeSocketStack::Sent &s) { stack.Arrive(delay, ReplyTo(s.bytes)); };
    }
    std::uint64_t Elapsed(std::uint64_t since) const { return clock.now - since; }
};
