#pragma once

#include "platform/SocketStack.h"
#include "support/FakeClock.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// A scripted socket stack. Datagrams "arrive" at set moments of the fake clock; a wait
// moves the clock to the next arrival or by its whole limit. It keeps the real stack's
// contract: a datagram longer than the receive buffer is error 10040.
class FakeSocketStack final : public SocketStack {
public:
    struct Arrival {
        std::uint64_t at = 0;   // fake-clock time
        QByteArray datagram;    // IPv4 header in front
        std::uint32_t sender = 0;
        int errorCode = 0;      // instead of a datagram: ReceiveFrom throws this
    };
    struct Sent {
        QByteArray bytes;
        std::uint32_t address = 0;
        int socket = 0; // which opening, counted from 1
    };

    explicit FakeSocketStack(FakeClock &clock) : clock_(clock) {}

    // Script.
    QHash<QString, QString> names;         // host name -> address text
    std::optional<int> openError;          // OpenIcmp throws ESocketError(code)
    std::optional<int> sendError;          // SendTo throws ESocketError(code)
    // Asked before every send: a code other than 0 makes that send throw it.
    std::function<int(std::uint32_t address)> failSend;
    bool shortSend = false;                // SendTo reports one byte fewer
    std::optional<int> waitError;          // WaitReadable throws ESocketError(code)
    // Acts like a datagram ICMP socket that chose this identifier itself.
    std::optional<std::uint16_t> socketIdentifier;
    // Called after every send, e.g. to schedule the answer to what was sent.
    std::function<void(const Sent &)> onSend;

    // Forgets the script, the record and whatever is still to arrive.
    void Reset();

    // A datagram (or an error) that arrives `delay` ms after the fake clock's now.
    void Arrive(std::uint64_t delay, const QByteArray &datagram, std::uint32_t sender = 0);
    void ArriveError(std::uint64_t delay, int errorCode);

    // Record.
    std::vector<Sent> sent;
    std::vector<int> waits;          // the limit of every WaitReadable
    std::vector<std::size_t> buffers; // the buffer size of every ReceiveFrom
    std::vector<int> ttls;
    std::vector<std::pair<int, std::uint16_t>> opens; // protocol, identifier asked for
    int liveSockets = 0;

    QString ResolveHost(const QString &host) override;
    std::unique_ptr<IcmpSocket> OpenIcmp(int protocol, std::uint16_t identifier) override;

    // Used by the fake sockets.
    std::size_t SendFrom(int socket, std::span<const std::uint8_t> datagram, std::uint32_t address);
    bool Wait(int milliseconds);
    std::size_t Receive(std::span<std::uint8_t> buffer, std::uint32_t &sender);

private:
    void Insert(const Arrival &arrival);

    FakeClock &clock_;
    std::deque<Arrival> arrivals_; // ordered by time
};
