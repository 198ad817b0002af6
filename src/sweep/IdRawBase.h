#pragma once

#include "platform/IcmpSocket.h"
#include "platform/TComponent.h"
#include "sweep/IdRawHeaders.h"

#include <QString>
#include <QStringConverter>
#include <cstdint>
#include <memory>
#include <span>

enum TIdIPVersion { Id_IPv4, Id_IPv6 };

// A client for raw IPv4 sockets: host, port, protocol numbers, time-to-live and
// receive time-out, and the socket binding, which opens on the first send and stays
// open until closed. The socket comes from SocketStack::Get().
class TIdRawBase : public TComponent {
public:
    static constexpr int GReceiveTimeout = 0;
    static constexpr std::uint16_t Id_TIdRawBase_Port = 0;
    static constexpr int GFTTL = 128;

    explicit TIdRawBase(QObject *AOwner = nullptr);
    ~TIdRawBase() override;

    // No socket open, ReceiveTimeout 0, Port 0, Protocol 255, ProtocolIPv6 58,
    // time-to-live 128, IPv4. The host stays.
    void InitComponent() override;

    QString Host() const { return FHost; }
    virtual void SetHost(const QString &AHost) { FHost = AHost; }
    std::uint16_t Port() const { return FPort; }
    void SetPort(std::uint16_t APort) { FPort = APort; }
    int ReceiveTimeout() const { return FReceiveTimeout; }
    void SetReceiveTimeout(int AValue) { FReceiveTimeout = AValue; }
    int Protocol() const { return FProtocol; }
    void SetProtocol(int AValue) { FProtocol = AValue; }
    int ProtocolIPv6() const { return FProtocolIPv6; }
    void SetProtocolIPv6(int AValue) { FProtocolIPv6 = AValue; }
    int TTL() const { return FTTL; }
    void SetTTL(int AValue) { FTTL = AValue; }
    TIdIPVersion IPVersion() const { return Id_IPv4; }
    // Whether a socket is open; for tests.
    bool BindingOpen() const { return FBinding != nullptr; }

    // The text ones turn the text into bytes with the encoding and call the byte one
    // of the same shape. Raw sockets know no ports: the port is kept for the record.
    // Failures: the socket layer's error; "Package Size Too Big." (code 10040) for a
    // datagram too long to send; "Not all bytes sent." for a short send.
    virtual void Send(const QString &AData, QStringConverter::Encoding AByteEncoding = QStringConverter::Latin1);
    virtual void Send(const TIdBytes &ABuffer);
    virtual void Send(const QString &AHost, std::uint16_t APort, const QString &AData,
                      QStringConverter::Encoding AByteEncoding = QStringConverter::Latin1);
    virtual void Send(const QString &AHost, std::uint16_t APort, const TIdBytes &ABuffer);

    // Waits up to ATimeOut milliseconds (negative: ReceiveTimeout) for one datagram and
    // receives it, IP header in front; its length, or 0 when none came.
    std::size_t ReceiveBuffer(std::span<std::uint8_t> ABuffer, int ATimeOut = -1);
    // The sender of the datagram last received.
    std::uint32_t LastSender() const { return FLastSender; }

protected:
    // The open socket, opened (and given its time-to-live) on first need. A datagram
    // ICMP socket is asked to use `identifier` in the requests it sends.
    IcmpSocket &GetBinding(std::uint16_t identifier = 0);
    void CloseBinding() noexcept { FBinding.reset(); }

    QString FHost;
    std::uint16_t FPort = Id_TIdRawBase_Port;
    int FReceiveTimeout = GReceiveTimeout;
    int FProtocol = 255;
    int FProtocolIPv6 = 58;
    int FTTL = GFTTL;

private:
    std::unique_ptr<IcmpSocket> FBinding;
    std::uint32_t FLastSender = 0;
};

// The raw client as components use it.
class TIdRawClient : public TIdRawBase {
public:
    using TIdRawBase::TIdRawBase;
};
