#pragma once

#include "platform/IcmpSocket.h"

#include <QString>
#include <cstdint>
#include <memory>

// The system's sockets, as far as the echo client needs them. Code asks
// SocketStack::Get() for them, so that tests put a scripted stack in place.
// Failures are thrown as ESocketError with a Windows Sockets style code.
class SocketStack {
public:
    virtual ~SocketStack() = default;

    // An IPv4 host text as dotted decimal: "LOCALHOST" in any letter case is
    // "127.0.0.1", a text that IPv4Address::IsIP accepts comes back unchanged, anything
    // else goes to the system's name lookup (failing with 11001 to 11004).
    virtual QString ResolveHost(const QString &host) = 0;

    // Opens an IPv4 socket for ICMP of the given protocol number: a raw socket, or,
    // where the system refuses that (no CAP_NET_RAW) and the protocol is ICMP, the
    // unprivileged ICMP datagram socket, asked to use `identifier` for its requests.
    // Fails with 10013 "Access denied." when both are refused.
    virtual std::unique_ptr<IcmpSocket> OpenIcmp(int protocol, std::uint16_t identifier) = 0;

    static SocketStack &Get();
    // Puts another stack in place (nullptr restores the system's). For tests.
    static void Set(SocketStack *stack);
};

// The real stack, over POSIX sockets and getaddrinfo.
class PosixSocketStack final : public SocketStack {
public:
    QString ResolveHost(const QString &host) override;
    std::unique_ptr<IcmpSocket> OpenIcmp(int protocol, std::uint16_t identifier) override;
};
