#pragma once

#include "sweep/EIdIcmpException.h"
#include "sweep/IcmpEcho.h"
#include "sweep/IdRawBase.h"
#include "sweep/TReplyStatus.h"

#include <QString>
#include <cstdint>
#include <functional>

// Called after every completed probe with the client and its reply record.
using TOnReplyEvent = std::function<void(QObject *ASender, const TReplyStatus &AReplyStatus)>;

// The ICMP echo client: one Ping sends one echo request to Host and waits, up to
// ReceiveTimeout milliseconds from the start of the wait, for the answer.
//
// The answer is the echo reply to this very request (our identifier and sequence
// number) from the probed address; an ICMP error that quotes the request and says it
// was lost ends the wait at once, with BytesReceived 0. Every other datagram the socket
// sees is skipped. Every probe, also one that raises, closes its socket and moves the
// sequence number on, so that nothing of one probe reaches the next.
class TIdCustomIcmpClient : public TIdRawClient {
public:
    static constexpr int Id_TIDICMP_ReceiveTimeout = 5000;
    static constexpr int DEF_PACKET_SIZE = 32;
    static constexpr int MAX_PACKET_SIZE = 1024;
    static constexpr std::uint16_t kFirstSequence = 3489;

    explicit TIdCustomIcmpClient(QObject *AOwner = nullptr);

    // The raw base's settings, then a new empty reply record, Protocol 1,
    // ProtocolIPv6 58, sequence number 3489, ReceiveTimeout 5000, PacketSize 32.
    // Host, OnReply and ReplyData stay. Safe to run again on a live client.
    void InitComponent() override;

    // One probe of Host; the outcome is in ReplyStatus. A SequenceID other than 0
    // replaces the sequence number first. Throws ESocketError for failures of the
    // socket layer and of the name lookup; a time-out is no failure.
    void Ping(const QString &ABuffer = QString(), std::uint16_t SequenceID = 0);

    int PacketSize() const { return FPacketSize; }
    // Negative values store 0, values above 1024 store 1024.
    void SetPacketSize(int AValue);
    const TReplyStatus &ReplyStatus() const { return FReplyStatus; }
    const QString &ReplyData() const { return FReplydata; }
    const TOnReplyEvent &OnReply() const { return FOnReply; }
    void SetOnReply(TOnReplyEvent AValue) { FOnReply = std::move(AValue); }
    // The sequence number of the next request.
    std::uint16_t wSeqNo() const { return FSeqNo; }

    using TIdRawClient::Send;
    // Both fill in the ICMP checksum before sending.
    void Send(const TIdBytes &ABuffer) override;
    void Send(const QString &AHost, std::uint16_t APort, const TIdBytes &ABuffer) override;

protected:
    virtual void DoReply();
    void InternalPing(const QString &ABuffer, std::uint16_t SequenceID);
    void PrepareEchoRequest(const QString &ABuffer);
    void PrepareEchoRequestIPv4(const QByteArray &AData);
    void SendEchoRequest(const QString &AAddress);
    void GetEchoReply();
    // Waits for this probe's answer; true when one (or the report of its loss) came.
    bool Receive(int ATimeOut);
    bool DecodeResponse(std::size_t ABytesRead);

private:
    void WriteTimeoutRecord();

    TReplyStatus FReplyStatus;
    QString FReplydata;
    TIdBytes FBufIcmp;
    TIdBytes FBufReceive;
    std::uint64_t FStartTime = 0;
    int FPacketSize = DEF_PACKET_SIZE;
    std::uint16_t FSeqNo = kFirstSequence;
    TOnReplyEvent FOnReply;
    IcmpEcho::Probe FProbe;
};

// The echo client as the main window holds it.
class TIdIcmpClient : public TIdCustomIcmpClient {
public:
    explicit TIdIcmpClient(QObject *AOwner = nullptr);
};
