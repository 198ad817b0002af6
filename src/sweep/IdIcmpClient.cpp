#include "sweep/IdIcmpClient.h"

#include "platform/Clock.h"
#include "platform/ESocketError.h"
#include "platform/IPv4Address.h"
#include "platform/SocketStack.h"

#include <QScopeGuard>
#include <algorithm>

TIdCustomIcmpClient::TIdCustomIcmpClient(QObject *AOwner) : TIdRawClient(AOwner)
{
    TIdCustomIcmpClient::InitComponent();
}

TIdIcmpClient::TIdIcmpClient(QObject *AOwner) : TIdCustomIcmpClient(AOwner) {}

void TIdCustomIcmpClient::InitComponent()
{
    TIdRawClient::InitComponent();
    FReplyStatus = TReplyStatus();
    FProtocol = 1;
    FProtocolIPv6 = 58;
    FSeqNo = kFirstSequence;
    FReceiveTimeout = Id_TIDICMP_ReceiveTimeout;
    FPacketSize = DEF_PACKET_SIZE;
}

void TIdCustomIcmpClient::SetPacketSize(int AValue)
{
    FPacketSize = std::clamp(AValue, 0, MAX_PACKET_SIZE);
}

void TIdCustomIcmpClient::Ping(const QString &ABuffer, std::uint16_t SequenceID)
{
    // Whatever way the probe ends, its socket goes and the sequence number moves on:
    // datagrams queued on an old socket, or a late reply carrying a reused number,
    // would otherwise be read as the next probe's answer.
    const auto finish = qScopeGuard([this] {
        CloseBinding();
        FSeqNo = std::uint16_t(FSeqNo + 1);
    });
    InternalPing(ABuffer, SequenceID);
    CloseBinding();
    DoReply();
}

void TIdCustomIcmpClient::DoReply()
{
    if (FOnReply) FOnReply(this, FReplyStatus);
}

void TIdCustomIcmpClient::InternalPing(const QString &ABuffer, std::uint16_t SequenceID)
{
    // A fresh record for every probe: nothing of the previous one shows through.
    FReplyStatus = TReplyStatus();
    const QString address = SocketStack::Get().ResolveHost(FHost);
    if (SequenceID != 0) FSeqNo = SequenceID;
    PrepareEchoRequest(ABuffer);
    SendEchoRequest(address);
    GetEchoReply();
}

void TIdCustomIcmpClient::PrepareEchoRequest(const QString &ABuffer)
{
    // One character to one byte.
    PrepareEchoRequestIPv4(ABuffer.toLatin1());
}

void TIdCustomIcmpClient::PrepareEchoRequestIPv4(const QByteArray &AData)
{
    const auto n = std::size_t(std::min<qsizetype>(AData.size(), FPacketSize));
    const auto *data = reinterpret_cast<const std::uint8_t *>(AData.constData());
    Clock &clock = Clock::Get();
    FProbe.Identifier = std::uint16_t(clock.ProcessId());
    FProbe.Sequence = FSeqNo;
    FProbe.SentAt = clock.Ticks64();
    FBufIcmp = IcmpEcho::BuildRequest(FProbe.Identifier, FProbe.Sequence, FProbe.SentAt,
                                      std::span(data, n));
    // Room for any IPv4 datagram, so that nothing another program sends can overflow
    // it. Reads stop at each datagram's end, so the buffer needs no clearing.
    FBufReceive.resize(IcmpEcho::kLargestDatagram);
}

void TIdCustomIcmpClient::SendEchoRequest(const QString &AAddress)
{
    FProbe.Target = IPv4Address::Parse(AAddress).value_or(0);
    // A datagram ICMP socket writes an identifier of its own choosing into the
    // request; the request we keep and match against must carry that one.
    const std::uint16_t identifier = GetBinding(FProbe.Identifier).Identifier();
    if (identifier != FProbe.Identifier) {
        FProbe.Identifier = identifier;
        IcmpEcho::SetIdentifier(FBufIcmp, identifier);
    }
    Send(AAddress, 0, FBufIcmp);
}

void TIdCustomIcmpClient::Send(const TIdBytes &ABuffer) { Send(FHost, FPort, ABuffer); }

void TIdCustomIcmpClient::Send(const QString &AHost, std::uint16_t APort, const TIdBytes &ABuffer)
{
    TIdBytes request = ABuffer;
    if (request.size() >= TIdICMPHdr::Size) IcmpEcho::WriteChecksum(request);
    TIdRawClient::Send(AHost, APort, request);
}

void TIdCustomIcmpClient::GetEchoReply() { Receive(FReceiveTimeout); }

bool TIdCustomIcmpClient::Receive(int ATimeOut)
{
    Clock &clock = Clock::Get();
    FStartTime = clock.Ticks64();
    const int limit = ATimeOut < 0 ? FReceiveTimeout : ATimeOut;
    // The wait ends at its start plus the limit, however many datagrams are skipped
    // on the way (a negative limit waits without one).
    for (;;) {
        int left = -1;
        if (limit >= 0) {
            const std::uint64_t elapsed = clock.GetElapsedTicks(FStartTime);
            left = elapsed >= std::uint64_t(limit) ? 0 : int(std::uint64_t(limit) - elapsed);
        }
        const std::size_t k = ReceiveBuffer(FBufReceive, left);
        if (k > 0 && DecodeResponse(k)) return true;
        if (limit >= 0 && clock.GetElapsedTicks(FStartTime) >= std::uint64_t(limit)) {
            WriteTimeoutRecord();
            return false;
        }
    }
}

bool TIdCustomIcmpClient::DecodeResponse(std::size_t ABytesRead)
{
    const auto datagram = std::span<const std::uint8_t>(FBufReceive).first(ABytesRead);
    const IcmpEcho::Outcome outcome =
        IcmpEcho::Decode(datagram, FProbe, Clock::Get().Ticks64(), FReplyStatus, FReplydata);
    return outcome.verdict != IcmpEcho::Verdict::Skipped;
}

void TIdCustomIcmpClient::WriteTimeoutRecord()
{
    FReplyStatus.BytesReceived = 0;
    FReplyStatus.FromIpAddress = QStringLiteral("0.0.0.0");
    FReplyStatus.ToIpAddress = QStringLiteral("0.0.0.0");
    FReplyStatus.MsgType = 0;
    FReplyStatus.SequenceId = FSeqNo;
    FReplyStatus.TimeToLive = 0;
    FReplyStatus.ReplyStatusType = rsTimeOut;
    FReplyStatus.Msg = QStringLiteral("Timeout");
    FReplyStatus.MsRoundTripTime = std::uint32_t(Clock::Get().GetElapsedTicks(FStartTime));
}
