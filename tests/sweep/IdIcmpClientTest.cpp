#include "EchoClientFixture.h"

#include "platform/ESocketError.h"

#include "support/IcmpPackets.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

using namespace packets;

using packets::Raw;

namespace {

// The request bytes with the checksum field zeroed, for an independent checksum.
QByteArray WithoutChecksum(QByteArray request)
{
    request[2] = request[3] = 0;
    return request;
}


} // namespace

TEST_F(EchoClientTest, RequestOfTheProgramsSettingsIsFortyBytes)
{
    clock.now = 0x0102030405060708;
    client.Ping(kBlanks);

    ASSERT_EQ(stack.sent.size(), 1u);
    const QByteArray request = stack.sent[0].bytes;
    const std::uint16_t checksum = InternetChecksum(WithoutChecksum(request));
    EXPECT_EQ(request, Raw({0x08, 0x00, checksum >> 8, checksum & 0xFF, 0xCD, 0xAB, 0xA1, 0x0D,
                              0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}) +
                           QByteArray(24, ' '));
    EXPECT_EQ(InternetChecksum(request), 0) << "a request with its checksum sums to all ones";
    EXPECT_EQ(stack.sent[0].address, kTarget);
    EXPECT_EQ(stack.opens, (std::vector<std::pair<int, std::uint16_t>>{{1, kId}}));
    EXPECT_EQ(stack.ttls, std::vector<int>{128});
}

struct DataCase {
    const char *name;
    int packetSize;
    QString text;
    QByteArray data; // the bytes expected after the 16-byte header
};

inline void PrintTo(const DataCase &c, std::ostream *os) { *os << c.name; }

class RequestData : public EchoClientTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(RequestData, TakesAtMostPacketSizeBytesOneByteACharacter)
{
    client.SetPacketSize(GetParam().packetSize);
    client.Ping(GetParam().text);

    const QByteArray request = stack.sent.at(0).bytes;
    EXPECT_EQ(request.mid(16), GetParam().data);
    EXPECT_EQ(InternetChecksum(request), 0) << "checksum over " << request.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    EchoRequest, RequestData,
    ::testing::Values(
        DataCase{"text longer than the packet size", 24, QString(255, u' '), QByteArray(24, ' ')},
        DataCase{"text shorter than the packet size", 32, QStringLiteral("abc"), "abc"},
        DataCase{"packet size 0", 0, QString(255, u' '), QByteArray()},
        DataCase{"odd length, one byte", 1, QStringLiteral("z"), "z"},
        DataCase{"odd length with high bytes", 5, QString::fromLatin1("\xFF\x80\xE9\x7F\xFE"),
                 QByteArray("\xFF\x80\xE9\x7F\xFE")},
        DataCase{"a character beyond 8 bits becomes '?'", 3, QStringLiteral(u"a\u20ACb"), "a?b"},
        DataCase{"largest packet size", 1024, QString(2000, u'\xFF'), QByteArray(1024, '\xFF')}),
    ByCaseName());

TEST_F(EchoClientTest, SetPacketSizeClampsToZeroAnd1024)
{
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0}, {24, 24}, {1024, 1024}, {1025, 1024}, {5000, 1024}};
    for (const auto &[given, stored] : cases) {
        client.SetPacketSize(given);
        EXPECT_EQ(client.PacketSize(), stored) << "SetPacketSize(" << given << ")";
    }
}

TEST_F(EchoClientTest, InitComponentRestoresTheDefaultsAlsoOnALiveClient)
{
    TIdIcmpClient fresh(nullptr);
    auto expectDefaults = [](const TIdIcmpClient &c, const char *when) {
        EXPECT_EQ(c.ReceiveTimeout(), 5000) << when;
        EXPECT_EQ(c.Port(), 0) << when;
        EXPECT_EQ(c.Protocol(), 1) << when;
        EXPECT_EQ(c.ProtocolIPv6(), 58) << when;
        EXPECT_EQ(c.TTL(), 128) << when;
        EXPECT_EQ(c.PacketSize(), 32) << when;
        EXPECT_EQ(c.wSeqNo(), 3489) << when;
        EXPECT_EQ(c.IPVersion(), Id_IPv4) << when;
        EXPECT_FALSE(c.BindingOpen()) << when;
        EXPECT_EQ(c.ReplyStatus().BytesReceived, 0) << when;
        EXPECT_EQ(c.ReplyStatus().Msg, QString()) << when;
    };
    expectDefaults(fresh, "after construction");

    AnswerAfter(3);
    client.Ping(kBlanks);
    client.Ping(kBlanks, 40000);
    client.SetTTL(5);
    client.SetPort(7);
    client.SetProtocolIPv6(99);
    client.InitComponent();
    expectDefaults(client, "after a second run");
    EXPECT_EQ(client.Host(), QStringLiteral("198.51.100.7")) << "the host stays";
    EXPECT_TRUE(client.OnReply()) << "the reply handler stays";
    client.InitComponent();
    expectDefaults(client, "after a third run");
}

TEST_F(EchoClientTest, AnswerFillsTheReplyRecord)
{
    AnswerAfter(7);
    const std::uint64_t start = clock.now;
    client.Ping(kBlanks);

    const TReplyStatus &r = client.ReplyStatus();
    EXPECT_EQ(r.BytesReceived, 24);
    EXPECT_EQ(r.ReplyStatusType, rsEcho);
    EXPECT_EQ(r.Msg, QStringLiteral("Echo"));
    EXPECT_EQ(r.FromIpAddress, QStringLiteral("198.51.100.7"));
    EXPECT_EQ(r.ToIpAddress, QStringLiteral("198.51.100.1"));
    EXPECT_EQ(r.MsgType, 0);
    EXPECT_EQ(r.MsgCode, 0);
    EXPECT_EQ(r.SequenceId, 3489);
    EXPECT_EQ(r.MsRoundTripTime, 7u);
    EXPECT_EQ(r.TimeToLive, 64);
    EXPECT_EQ(client.ReplyData().size(), 8 + 24) << "time stamp and data";
    EXPECT_TRUE(client.ReplyData().endsWith(QString(24, u' ')));
    EXPECT_EQ(Elapsed(start), 7u) << "the answer ends the wait";
    EXPECT_EQ(client.wSeqNo(), 3490);
    EXPECT_EQ(stack.liveSockets, 0);
    EXPECT_EQ(replies, 1);
}

TEST_F(EchoClientTest, AnswerWithoutDataStillCountsAsAnAnswer)
{
    client.SetPacketSize(0);
    AnswerAfter(1);
    client.Ping(kBlanks);
    EXPECT_EQ(stack.sent.at(0).bytes.size(), 16);
    EXPECT_GT(client.ReplyStatus().BytesReceived, 0) << "a 36-byte reply is an answer";
    EXPECT_EQ(client.ReplyStatus().ReplyStatusType, rsEcho);
}

TEST_F(EchoClientTest, EveryProbeStartsFromAFreshRecord)
{
    // A first probe leaves a code behind: an unreachable about our request.
    stack.onSend = [this](const FakeSocketStack::Sent &s) {
        stack.Arrive(2, ErrorAbout(kLocal, kLocal, 3, 1, AsSent(s.bytes)));
    };
    client.Ping(kBlanks);
    ASSERT_EQ(client.ReplyStatus().MsgCode, 1);

    stack.onSend = nullptr;
    client.SetReceiveTimeout(300);
    const std::uint64_t start = clock.now;
    client.Ping(kBlanks);

    const TReplyStatus &r = client.ReplyStatus();
    EXPECT_EQ(r.BytesReceived, 0);
    EXPECT_EQ(r.ReplyStatusType, rsTimeOut);
    EXPECT_EQ(r.Msg, QStringLiteral("Timeout"));
    EXPECT_EQ(r.FromIpAddress, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(r.ToIpAddress, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(r.MsgType, 0);
    EXPECT_EQ(r.SequenceId, 3490);
    EXPECT_EQ(r.TimeToLive, 0);
    EXPECT_EQ(r.MsRoundTripTime, 300u);
    EXPECT_EQ(r.MsgCode, 0) << "nothing kept from the probe before";
    EXPECT_EQ(Elapsed(start), 300u);
    EXPECT_EQ(replies, 2) << "a time-out is a completed probe";

    // A code without a text of its own no longer shows the previous probe's message.
    stack.onSend = [this](const FakeSocketStack::Sent &s) {
        stack.Arrive(2, ErrorAbout(kLocal, kLocal, 3, 3, AsSent(s.bytes)));
    };
    client.Ping(kBlanks);
    EXPECT_EQ(client.ReplyStatus().MsgCode, 3);
    EXPECT_EQ(client.ReplyStatus().Msg, QString());
}

TEST_F(EchoClientTest, ReceiveTimeoutZeroPollsOnce)
{
    client.SetReceiveTimeout(0);
    const std::uint64_t start = clock.now;
    client.Ping(kBlanks);
    EXPECT_EQ(stack.waits, std::vector<int>{0});
    EXPECT_EQ(client.ReplyStatus().ReplyStatusType, rsTimeOut);
    EXPECT_EQ(client.ReplyStatus().MsRoundTripTime, 0u);
    EXPECT_EQ(Elapsed(start), 0u);
}

TEST_F(EchoClientTest, HostTextsResolveBeforeSending)
{
    stack.names.insert(QStringLiteral("gateway.example"), QStringLiteral("198.51.100.9"));
    const std::pair<QString, std::uint32_t> cases[] = {
        {QStringLiteral("localhost"), Addr("127.0.0.1")},
        {QStringLiteral("LocalHost"), Addr("127.0.0.1")},
        {QStringLiteral("gateway.example"), Addr("198.51.100.9")},
        {QStringLiteral("203.0.113.5"), Addr("203.0.113.5")},
    };
    client.SetReceiveTimeout(0);
    for (const auto &[host, address] : cases) {
        client.SetHost(host);
        client.Ping(kBlanks);
        EXPECT_EQ(stack.sent.back().address, address) << host.toStdString();
    }
}

TEST_F(EchoClientTest, SequenceIdReplacesTheCounterAndWrapsAfter65535)
{
    client.SetReceiveTimeout(0);
    client.Ping(kBlanks, 65535);
    client.Ping(kBlanks);
    client.Ping(kBlanks);
    ASSERT_EQ(stack.sent.size(), 3u);
    EXPECT_EQ(stack.sent[0].bytes.mid(6, 2), Raw({0xFF, 0xFF}));
    EXPECT_EQ(stack.sent[1].bytes.mid(6, 2), Raw({0x00, 0x00}));
    EXPECT_EQ(stack.sent[2].bytes.mid(6, 2), Raw({0x01, 0x00}));
    EXPECT_EQ(client.wSeqNo(), 2);
}

// A datagram ICMP socket puts its own identifier into the request; the client must
// send and match that one.
TEST_F(EchoClientTest, DatagramSocketIdentifierIsTheOneSentAndMatched)
{
    stack.socketIdentifier = 0x4242;
    QByteArray replyWithProcessId;
    stack.onSend = [&](const FakeSocketStack::Sent &s) {
        QByteArray stale = s.bytes;
        stale[4] = char(0xCD);
        stale[5] = char(0xAB);
        stack.Arrive(1, ReplyTo(stale));
        stack.Arrive(9, ReplyTo(s.bytes));
    };
    client.Ping(kBlanks);

    const QByteArray request = stack.sent.at(0).bytes;
    EXPECT_EQ(request.mid(4, 2), Raw({0x42, 0x42}));
    EXPECT_EQ(InternetChecksum(request), 0);
    EXPECT_EQ(client.ReplyStatus().BytesReceived, 24);
    EXPECT_EQ(client.ReplyStatus().MsRoundTripTime, 9u) << "the reply with the process id was not ours";
}
