// The datagrams that a raw socket sees besides this probe's answer, each one that the
// rule "same sequence number is the answer" would have been fooled by.
#include "EchoClientFixture.h"

#include "platform/ESocketError.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace packets;

namespace {

const std::uint32_t kOther = Addr("198.51.100.66");
const std::uint32_t kRouter = Addr("203.0.113.1");
const std::uint32_t kLocal = EchoClientTest::kLocal;
const std::uint32_t kTarget = EchoClientTest::kTarget;

struct Decoy {
    const char *name;
    // Builds the decoy from the request as sent.
    std::function<QByteArray(const QByteArray &request)> make;
};

inline void PrintTo(const Decoy &c, std::ostream *os) { *os << c.name; }

QByteArray WithIdSeq(const QByteArray &request, std::uint16_t id, std::uint16_t seq)
{
    QByteArray r = request;
    r.replace(4, 4, Le16(id) + Le16(seq));
    return r;
}

} // namespace

class SkippedDatagram : public EchoClientTest, public ::testing::WithParamInterface<Decoy> {};

TEST_P(SkippedDatagram, IsNoAnswerAndTheWaitGoesOn)
{
    stack.onSend = [this](const FakeSocketStack::Sent &s) { stack.Arrive(5, GetParam().make(s.bytes)); };
    const std::uint64_t start = clock.now;
    client.Ping(kBlanks);
    EXPECT_EQ(client.ReplyStatus().BytesReceived, 0);
    EXPECT_EQ(client.ReplyStatus().ReplyStatusType, rsTimeOut);
    EXPECT_EQ(Elapsed(start), 1000u) << "the whole time-out";

    // And the true answer behind the decoy is found.
    stack.onSend = [this](const FakeSocketStack::Sent &s) {
        stack.Arrive(5, GetParam().make(s.bytes));
        stack.Arrive(40, ReplyTo(s.bytes));
    };
    client.Ping(kBlanks);
    EXPECT_EQ(client.ReplyStatus().BytesReceived, 24);
    EXPECT_EQ(client.ReplyStatus().MsRoundTripTime, 40u);
    EXPECT_EQ(client.ReplyStatus().SequenceId, 3490);
}

INSTANTIATE_TEST_SUITE_P(
    M1Matching, SkippedDatagram,
    ::testing::Values(
        Decoy{"own request looped back", [](const QByteArray &q) { return EchoClientTest::AsSent(q); }},
        Decoy{"reply to another program with our sequence number",
              [](const QByteArray &q) { return EchoClientTest::ReplyTo(WithIdSeq(q, 0x1111, 3489)); }},
        Decoy{"reply with our identifier and sequence from another address",
              [](const QByteArray &q) { return EchoClientTest::ReplyTo(q, kOther); }},
        Decoy{"late reply to the previous probe",
              [](const QByteArray &q) {
                  const std::uint16_t seq = std::uint16_t(std::uint8_t(q[6]) | std::uint8_t(q[7]) << 8);
                  return EchoClientTest::ReplyTo(WithIdSeq(q, 0xABCD, std::uint16_t(seq - 1)));
              }}),
    ByCaseName());

INSTANTIATE_TEST_SUITE_P(
    M2ErrorsAboutOthers, SkippedDatagram,
    ::testing::Values(
        Decoy{"unreachable about a request to another address",
              [](const QByteArray &q) { return ErrorAbout(kRouter, kLocal, 3, 1, EchoClientTest::AsSent(q, kOther)); }},
        Decoy{"unreachable about another program's request",
              [](const QByteArray &q) { return ErrorAbout(kRouter, kLocal, 3, 1, EchoClientTest::AsSent(WithIdSeq(q, 0x1111, 3489))); }},
        Decoy{"time exceeded about our previous request",
              [](const QByteArray &q) { return ErrorAbout(kRouter, kLocal, 11, 0, EchoClientTest::AsSent(WithIdSeq(q, 0xABCD, 3000))); }},
        Decoy{"unreachable quoting too little to tell",
              [](const QByteArray &q) { return ErrorAbout(kRouter, kLocal, 3, 1, EchoClientTest::AsSent(q), 24); }},
        Decoy{"redirect about our request: it still travels",
              [](const QByteArray &q) { return ErrorAbout(kRouter, kLocal, 5, 1, EchoClientTest::AsSent(q), 28, Be32(kRouter)); }},
        Decoy{"source quench about our request: it still travels",
              [](const QByteArray &q) { return ErrorAbout(kRouter, kLocal, 4, 0, EchoClientTest::AsSent(q)); }}),
    ByCaseName());

INSTANTIATE_TEST_SUITE_P(
    M3UnrelatedTraffic, SkippedDatagram,
    ::testing::Values(
        Decoy{"another program's ordinary 84-byte ping",
              [](const QByteArray &) { return IPv4(kOther, kLocal, Echo(0, 0x2222, 7, 1, QByteArray(48, 'x'))); }},
        Decoy{"a 1,028-byte echo request of another program",
              [](const QByteArray &) { return IPv4(kOther, kLocal, Echo(8, 0x2222, 7, 1, QByteArray(1000, 'x'))); }},
        Decoy{"a router advertisement (unlisted type 9)",
              [](const QByteArray &) { return IPv4(kRouter, Addr("224.0.0.1"), Icmp(9, 0, QByteArray(), QByteArray(8, 0)), 1); }},
        Decoy{"a datagram shorter than its header plus 8",
              [](const QByteArray &) { return IPv4(kOther, kLocal, QByteArray(4, 0)); }},
        Decoy{"a timestamp reply with our sequence number",
              [](const QByteArray &q) { return IPv4(kTarget, kLocal, Icmp(14, 0, q.mid(4, 4), QByteArray(12, 0))); }}),
    ByCaseName());

struct LostCase {
    const char *name;
    std::uint8_t type, code;
    QByteArray rest;
    TReplyStatusTypes kind;
    QString msg;
    qsizetype quote; // bytes of the request's datagram that the error quotes
};

inline void PrintTo(const LostCase &c, std::ostream *os) { *os << c.name; }

class LostRequest : public EchoClientTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostRequest, ErrorQuotingOurRequestEndsTheWaitAsNoAnswer)
{
    const LostCase &c = GetParam();
    stack.onSend = [&](const FakeSocketStack::Sent &s) {
        stack.Arrive(3000, ErrorAbout(kRouter, kLocal, c.type, c.code, AsSent(s.bytes), c.quote, c.rest));
    };
    client.SetReceiveTimeout(8000);
    const std::uint64_t start = clock.now;
    client.Ping(kBlanks);

    const TReplyStatus &r = client.ReplyStatus();
    EXPECT_EQ(r.BytesReceived, 0);
    EXPECT_EQ(r.ReplyStatusType, c.kind);
    EXPECT_EQ(r.Msg, c.msg);
    EXPECT_EQ(r.MsgType, c.type);
    EXPECT_EQ(r.MsgCode, c.code);
    EXPECT_EQ(r.FromIpAddress, QStringLiteral("203.0.113.1"));
    EXPECT_EQ(r.SequenceId, 3489);
    EXPECT_EQ(r.MsRoundTripTime, 3000u);
    EXPECT_EQ(Elapsed(start), 3000u) << "ends at once, not after the time-out";
    EXPECT_EQ(replies, 1);
}

INSTANTIATE_TEST_SUITE_P(
    M2ErrorsAboutOurs, LostRequest,
    ::testing::Values(
        LostCase{"host unreachable (ARP failed)", 3, 1, {}, rsErrorUnreachable, "host unreachable;", 28},
        LostCase{"net unreachable, whole request quoted", 3, 0, {}, rsErrorUnreachable, "net unreachable;", 60},
        LostCase{"administratively prohibited", 3, 13, {}, rsErrorUnreachable,
                 "Communication Administratively Prohibited", 28},
        LostCase{"time to live exceeded", 11, 0, {}, rsErrorTTLExceeded, "time to live exceeded in transit", 28},
        LostCase{"parameter problem", 12, 0, QByteArray(1, char(20)), rsErrorParameter,
                 "Parameter Problem (offset 20)", 28}),
    ByCaseName());

// At sequence number 0, a router's unreachable that quotes a request sent without the
// don't-fragment flag has 0 where a rule reading the sequence number at h + 14 looks.
TEST_F(EchoClientTest, UnreachableAtSequenceZeroIsNoAnswer)
{
    client.SetReceiveTimeout(0);
    client.Ping(kBlanks, 65535);
    ASSERT_EQ(client.wSeqNo(), 0);

    client.SetReceiveTimeout(1000);
    stack.onSend = [this](const FakeSocketStack::Sent &s) {
        stack.Arrive(20, ErrorAbout(Addr("203.0.113.1"), kLocal, 3, 1, AsSent(s.bytes)));
    };
    client.Ping(kBlanks);
    EXPECT_EQ(client.ReplyStatus().BytesReceived, 0);
    EXPECT_EQ(client.ReplyStatus().ReplyStatusType, rsErrorUnreachable);
}

TEST_F(EchoClientTest, ReceiveBufferHoldsTheLargestDatagram)
{
    AnswerAfter(5);
    client.Ping(kBlanks);
    ASSERT_FALSE(stack.buffers.empty());
    for (std::size_t size : stack.buffers) EXPECT_EQ(size, 65535u);
}

// M4: skipped datagrams do not shorten the wait, which ends at its start plus the
// time-out. Every 100 ms a foreign reply; ours comes at 700 ms.
TEST_F(EchoClientTest, SkippedDatagramsDoNotShortenTheWait)
{
    const QByteArray foreign = IPv4(kOther, kLocal, Echo(0, 0x2222, 1, 1, QByteArray(24, ' ')));
    stack.onSend = [&](const FakeSocketStack::Sent &s) {
        for (int t = 100; t <= 900; t += 100) stack.Arrive(std::uint64_t(t), foreign);
        stack.Arrive(700, ReplyTo(s.bytes));
    };
    client.Ping(kBlanks);
    EXPECT_EQ(client.ReplyStatus().BytesReceived, 24);
    EXPECT_EQ(client.ReplyStatus().MsRoundTripTime, 700u);

    stack.onSend = [&](const FakeSocketStack::Sent &) {
        for (int t = 100; t <= 900; t += 100) stack.Arrive(std::uint64_t(t), foreign);
    };
    const std::uint64_t start = clock.now;
    client.Ping(kBlanks);
    EXPECT_EQ(client.ReplyStatus().ReplyStatusType, rsTimeOut);
    EXPECT_EQ(Elapsed(start), 1000u);
    EXPECT_EQ(client.ReplyStatus().MsRoundTripTime, 1000u);
}

struct FailureCase {
    const char *name;
    std::function<void(FakeSocketStack &, TIdIcmpClient &)> arrange;
    int code;
    QString message;
    bool askedForSocket; // whether the probe got as far as opening a socket
};

inline void PrintTo(const FailureCase &c, std::ostream *os) { *os << c.name; }

class FailedProbe : public EchoClientTest, public ::testing::WithParamInterface<FailureCase> {};

// M5: a probe that raises closes its socket and moves the sequence number on, so the
// late reply to it cannot pass for the next probe's answer.
TEST_P(FailedProbe, ClosesItsSocketAndAdvancesTheSequence)
{
    const FailureCase &c = GetParam();
    c.arrange(stack, client);
    try {
        client.Ping(kBlanks);
        FAIL() << "no error";
    } catch (const ESocketError &e) {
        EXPECT_EQ(e.Code(), c.code);
        EXPECT_EQ(e.Message(), c.message);
    }
    EXPECT_EQ(!stack.opens.empty(), c.askedForSocket);
    EXPECT_EQ(stack.liveSockets, 0);
    EXPECT_EQ(client.wSeqNo(), 3490);
    EXPECT_EQ(replies, 0) << "no reply event after an error";

    // The next probe: a late reply to the failed one comes first, then none.
    stack.Reset();
    stack.onSend = [this](const FakeSocketStack::Sent &s) {
        QByteArray late = s.bytes;
        late.replace(6, 2, Le16(3489));
        stack.Arrive(2, ReplyTo(late));
    };
    client.SetHost(QStringLiteral("198.51.100.7"));
    client.Ping(kBlanks);
    EXPECT_EQ(stack.opens.size(), 1u) << "a fresh socket";
    EXPECT_EQ(stack.sent.at(0).bytes.mid(6, 2), Le16(3490));
    EXPECT_EQ(client.ReplyStatus().ReplyStatusType, rsTimeOut);
    EXPECT_EQ(stack.liveSockets, 0);
}

INSTANTIATE_TEST_SUITE_P(
    M5, FailedProbe,
    ::testing::Values(
        FailureCase{"no route", [](FakeSocketStack &s, TIdIcmpClient &) { s.sendError = 10065; }, 10065,
                    "Socket Error # 10065\r\nNo route to host.", true},
        FailureCase{"network unreachable", [](FakeSocketStack &s, TIdIcmpClient &) { s.sendError = 10051; },
                    10051, "Socket Error # 10051\r\nNetwork is unreachable.", true},
        FailureCase{"datagram too long to send", [](FakeSocketStack &s, TIdIcmpClient &) { s.sendError = 10040; },
                    10040, "Package Size Too Big.", true},
        FailureCase{"short send", [](FakeSocketStack &s, TIdIcmpClient &) { s.shortSend = true; }, 0,
                    "Not all bytes sent.", true},
        FailureCase{"wait fails", [](FakeSocketStack &s, TIdIcmpClient &) { s.waitError = 10004; }, 10004,
                    "Socket Error # 10004\r\nInterrupted system call.", true},
        FailureCase{"receive fails",
                    [](FakeSocketStack &s, TIdIcmpClient &) { s.onSend = [&s](const auto &) { s.ArriveError(1, 10054); }; },
                    10054, "Socket Error # 10054\r\nConnection reset by peer.", true},
        FailureCase{"both sockets refused", [](FakeSocketStack &s, TIdIcmpClient &) { s.openError = 10013; },
                    10013, "Socket Error # 10013\r\nAccess denied.", true},
        FailureCase{"name lookup fails",
                    [](FakeSocketStack &, TIdIcmpClient &c) { c.SetHost(QStringLiteral("no-such-host.example")); },
                    11001, "Socket Error # 11001\r\nHost not found.", false}),
    ByCaseName());
