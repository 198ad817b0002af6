#include "support/FakeSocketStack.h"

#include "platform/ESocketError.h"
#include "platform/IPv4Address.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

class FakeSocket final : public IcmpSocket {
public:
    FakeSocket(FakeSocketStack &stack, int number, Kind kind, std::uint16_t identifier)
        : stack_(stack), number_(number), kind_(kind), identifier_(identifier)
    {
        ++stack_.liveSockets;
    }
    ~FakeSocket() override { --stack_.liveSockets; }

    Kind SocketKind() const override { return kind_; }
    std::uint16_t Identifier() const override { return identifier_; }
    void SetTimeToLive(int ttl) override { stack_.ttls.push_back(ttl); }
    std::size_t SendTo(std::span<const std::uint8_t> datagram, std::uint32_t address) override
    {
        return stack_.SendFrom(number_, datagram, address);
    }
    bool WaitReadable(int milliseconds) override { return stack_.Wait(milliseconds); }
    std::size_t ReceiveFrom(std::span<std::uint8_t> buffer, std::uint32_t &sender) override
    {
        return stack_.Receive(buffer, sender);
    }

private:
    FakeSocketStack &stack_;
    int number_;
    Kind kind_;
    std::uint16_t identifier_;
};

} // namespace

void FakeSocketStack::Reset()
{
    names.clear();
    openError.reset();
    sendError.reset();
    shortSend = false;
    waitError.reset();
    socketIdentifier.reset();
    onSend = nullptr;
    failSend = nullptr;
    sent.clear();
    waits.clear();
    buffers.clear();
    ttls.clear();
    opens.clear();
    arrivals_.clear();
}

void FakeSocketStack::Insert(const Arrival &arrival)
{
    // After every arrival of the same moment, so that equal times keep their order.
    const auto at = std::upper_bound(arrivals_.begin(), arrivals_.end(), arrival.at,
                                     [](std::uint64_t t, const Arrival &x) { return t < x.at; });
    arrivals_.insert(at, arrival);
}

void FakeSocketStack::Arrive(std::uint64_t delay, const QByteArray &datagram, std::uint32_t sender)
{
    Insert({clock_.now + delay, datagram, sender, 0});
}

void FakeSocketStack::ArriveError(std::uint64_t delay, int errorCode)
{
    Insert({clock_.now + delay, QByteArray(), 0, errorCode});
}

QString FakeSocketStack::ResolveHost(const QString &host)
{
    if (host.compare(QLatin1String("LOCALHOST"), Qt::CaseInsensitive) == 0) return QStringLiteral("127.0.0.1");
    if (IPv4Address::IsIP(host)) return host;
    if (names.contains(host)) return names.value(host);
    throw ESocketError(11001);
}

std::unique_ptr<IcmpSocket> FakeSocketStack::OpenIcmp(int protocol, std::uint16_t identifier)
{
    opens.emplace_back(protocol, identifier);
    if (openError) throw ESocketError(*openError);
    const auto kind = socketIdentifier ? IcmpSocket::Kind::Datagram : IcmpSocket::Kind::Raw;
    return std::make_unique<FakeSocket>(*this, int(opens.size()), kind,
                                        socketIdentifier.value_or(identifier));
}

std::size_t FakeSocketStack::SendFrom(int socket, std::span<const std::uint8_t> datagram,
                                      std::uint32_t address)
{
    if (sendError) throw ESocketError(*sendError);
    if (failSend) {
        if (const int code = failSend(address)) throw ESocketError(code);
    }
    Sent s{QByteArray(reinterpret_cast<const char *>(datagram.data()), qsizetype(datagram.size())),
           address, socket};
    sent.push_back(s);
    if (onSend) onSend(s);
    return datagram.size() - (shortSend ? 1 : 0);
}

bool FakeSocketStack::Wait(int milliseconds)
{
    waits.push_back(milliseconds);
    if (waitError) throw ESocketError(*waitError);
    if (!arrivals_.empty() && arrivals_.front().at <= clock_.now) return true;
    if (!arrivals_.empty() && (milliseconds < 0 || arrivals_.front().at <= clock_.now + std::uint64_t(milliseconds))) {
        clock_.now = arrivals_.front().at;
        return true;
    }
    if (milliseconds < 0) throw std::logic_error("a wait without limit and nothing scripted to arrive");
    clock_.now += std::uint64_t(milliseconds);
    return false;
}

std::size_t FakeSocketStack::Receive(std::span<std::uint8_t> buffer, std::uint32_t &sender)
{
    buffers.push_back(buffer.size());
    if (arrivals_.empty() || arrivals_.front().at > clock_.now) return 0;
    const Arrival a = arrivals_.front();
    arrivals_.pop_front();
    if (a.errorCode) throw ESocketError(a.errorCode);
    if (std::size_t(a.datagram.size()) > buffer.size()) throw ESocketError(10040);
    std::memcpy(buffer.data(), a.datagram.constData(), std::size_t(a.datagram.size()));
    sender = a.sender;
    return std::size_t(a.datagram.size());
}
