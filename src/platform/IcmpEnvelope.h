#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The datagram ICMP socket hands over only the ICMP message, and reports ICMP errors
// about its requests out of band. These put such messages back into the form a raw
// socket delivers, an IPv4 datagram with its header in front, so that the decode above
// the socket layer sees one kind of datagram. Checksums stay 0: the kernel checked
// the real ones, and nothing above reads them.
class IcmpEnvelope {
public:
    static constexpr std::size_t kHeaderLength = 20;

    // Writes a 20-byte IPv4 header for an ICMP message of `messageLength` bytes
    // into buffer[0, 20). Addresses are address numbers (first octet in bits 31-24).
    static void WriteHeader(std::span<std::uint8_t> buffer, std::size_t messageLength,
                            std::uint32_t source, std::uint32_t destination, std::uint8_t ttl);

    // An ICMP error as the kernel's error queue reports it.
    struct Error {
        std::uint8_t Type = 0;
        std::uint8_t Code = 0;
        std::uint32_t Info = 0;        // next-hop MTU (type 3 code 4) or pointer (type 12)
        std::uint32_t Offender = 0;    // who sent the error
        std::uint32_t Local = 0;       // our address, when known
        std::uint32_t Destination = 0; // where the request that it is about went
        std::uint8_t Ttl = 0;          // time-to-live of the error datagram
    };
    // Builds the whole error datagram into the buffer: IPv4 header, ICMP error
    // header, the quoted IPv4 header of our request and as much of `request` (the
    // ICMP message we sent) as fits. Returns its length; 0 if not even the headers fit.
    static std::size_t WrapError(std::span<std::uint8_t> buffer, const Error &error,
                                 std::span<const std::uint8_t> request);
};
