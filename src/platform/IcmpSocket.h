#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// One open IPv4 ICMP socket of the socket stack. Destroying it closes the socket, so
// whoever holds the std::unique_ptr that the stack hands out owns the socket.
// Failures are thrown as ESocketError.
class IcmpSocket {
public:
    // Raw: the system's raw ICMP socket, which sees every ICMP datagram that reaches
    // the host. Datagram: the unprivileged ICMP socket (Linux "ping socket"), which sees
    // only the answers to its own requests and the errors about them.
    enum class Kind { Raw, Datagram };

    IcmpSocket() = default;
    virtual ~IcmpSocket() = default;
    IcmpSocket(const IcmpSocket &) = delete;
    IcmpSocket &operator=(const IcmpSocket &) = delete;

    virtual Kind SocketKind() const = 0;
    // The identifier that echo requests sent on this socket carry on the wire, read
    // as a little-endian word. A datagram socket writes its own into every request.
    virtual std::uint16_t Identifier() const = 0;

    // The IP time-to-live of what the socket sends.
    virtual void SetTimeToLive(int ttl) = 0;
    // Sends the bytes as one datagram to the address number (first octet in bits
    // 31-24); the result is the number of bytes that left.
    virtual std::size_t SendTo(std::span<const std::uint8_t> datagram, std::uint32_t address) = 0;
    // True when a datagram can be read within the limit (0 polls once, a negative
    // limit waits without one); false when the time ran out.
    virtual bool WaitReadable(int milliseconds) = 0;
    // Receives one IPv4 datagram, IP header in front, and its sender's address number.
    // The result is the datagram's length, or 0 when nothing was waiting after all.
    // A datagram longer than the buffer is the error 10040 ("Message too long.").
    virtual std::size_t ReceiveFrom(std::span<std::uint8_t> buffer, std::uint32_t &sender) = 0;
};
