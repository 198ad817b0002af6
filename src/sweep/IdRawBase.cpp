#include "sweep/IdRawBase.h"

#include "platform/ESocketError.h"
#include "platform/IPv4Address.h"
#include "platform/SocketStack.h"

namespace {

TIdBytes toBytes(const QString &text, QStringConverter::Encoding encoding)
{
    QStringEncoder encoder(encoding);
    const QByteArray bytes = encoder.encode(text);
    return TIdBytes(bytes.begin(), bytes.end());
}

} // namespace

TIdRawBase::TIdRawBase(QObject *AOwner) : TComponent(AOwner) { TIdRawBase::InitComponent(); }

TIdRawBase::~TIdRawBase() = default;

void TIdRawBase::InitComponent()
{
    CloseBinding();
    FReceiveTimeout = GReceiveTimeout;
    FPort = Id_TIdRawBase_Port;
    FProtocol = 255;
    FProtocolIPv6 = 58;
    FTTL = GFTTL;
}

void TIdRawBase::Send(const QString &AData, QStringConverter::Encoding AByteEncoding)
{
    Send(FHost, FPort, AData, AByteEncoding);
}

void TIdRawBase::Send(const TIdBytes &ABuffer) { Send(FHost, FPort, ABuffer); }

void TIdRawBase::Send(const QString &AHost, std::uint16_t APort, const QString &AData,
                      QStringConverter::Encoding AByteEncoding)
{
    Send(AHost, APort, toBytes(AData, AByteEncoding));
}

void TIdRawBase::Send(const QString &AHost, std::uint16_t /*APort*/, const TIdBytes &ABuffer)
{
    const QString address = SocketStack::Get().ResolveHost(AHost);
    const std::optional<std::uint32_t> number = IPv4Address::Parse(address);
    if (!number) throw ESocketError(11001);
    std::size_t sent = 0;
    try {
        sent = GetBinding().SendTo(ABuffer, *number);
    } catch (const ESocketError &e) {
        if (e.Code() == 10040) throw ESocketError::Bare(10040, QStringLiteral("Package Size Too Big."));
        throw;
    }
    if (sent != ABuffer.size()) throw ESocketError::Bare(0, QStringLiteral("Not all bytes sent."));
}

std::size_t TIdRawBase::ReceiveBuffer(std::span<std::uint8_t> ABuffer, int ATimeOut)
{
    if (ATimeOut < 0) ATimeOut = FReceiveTimeout;
    IcmpSocket &socket = GetBinding();
    if (!socket.WaitReadable(ATimeOut)) return 0;
    return socket.ReceiveFrom(ABuffer, FLastSender);
}

IcmpSocket &TIdRawBase::GetBinding(std::uint16_t identifier)
{
    if (!FBinding) {
        std::unique_ptr<IcmpSocket> socket = SocketStack::Get().OpenIcmp(FProtocol, identifier);
        socket->SetTimeToLive(FTTL);
        FBinding = std::move(socket);
    }
    return *FBinding;
}
