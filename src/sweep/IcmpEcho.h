#pragma once

#include "sweep/IdRawHeaders.h"
#include "sweep/TReplyStatus.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The echo client's encoding and decoding, as pure functions over bytes.
class IcmpEcho {
public:
    static constexpr std::uint8_t kEchoReply = 0;
    static constexpr std::uint8_t kEchoRequest = 8;
    // Header and time stamp in front of the data of a request.
    static constexpr std::size_t kRequestOverhead = 16;
    // The largest IPv4 datagram: the receive buffer holds any datagram whole.
    static constexpr std::size_t kLargestDatagram = 65535;

    // What tells this probe's datagrams from everything else that the socket sees.
    struct Probe {
        std::uint16_t Identifier = 0; // as the request carries it, little-endian
        std::uint16_t Sequence = 0;
        std::uint32_t Target = 0;     // address number of the probed host
        std::uint64_t SentAt = 0;     // tick count in the request's time stamp
    };

    enum class Verdict {
        Answer,  // this probe's echo reply: the address answered
        Lost,    // an ICMP error saying this probe's request was lost
        Skipped, // anything else; the wait goes on
    };
    enum class SkipReason { None, TooShort, NotIPv4, UnlistedType, NotOurs, StillTravels };
    struct Outcome {
        Verdict verdict = Verdict::Skipped;
        SkipReason reason = SkipReason::None;
    };

    // The Internet checksum (RFC 1071) over the bytes, with 16-bit words read
    // little-endian; stored back little-endian it is the standard checksum on the wire.
    static std::uint16_t Checksum(std::span<const std::uint8_t> bytes);

    // An echo request: type 8, code 0, checksum 0, the identifier and sequence number
    // little-endian, the 64-bit tick stamp little-endian, then the data.
    static TIdBytes BuildRequest(std::uint16_t identifier, std::uint16_t sequence,
                                 std::uint64_t stamp, std::span<const std::uint8_t> data);
    // Replaces a request's identifier (the socket may choose it).
    static void SetIdentifier(std::span<std::uint8_t> request, std::uint16_t identifier);
    // Writes the checksum over the whole request into its bytes 2-3.
    static void WriteChecksum(std::span<std::uint8_t> request);

    // The kind of outcome an ICMP type stands for; nothing for an unlisted type.
    static std::optional<TReplyStatusTypes> KindOf(std::uint8_t type);
    // The message text for a type and code; a null text where the table has none.
    // `pointer` is the byte that a parameter problem points at.
    static QString TextOf(std::uint8_t type, std::uint8_t code, std::uint8_t pointer = 0);

    // The identifier and sequence number of the request a datagram concerns: an echo
    // reply's own, or those of the echo request that an ICMP error quotes; nothing for
    // any other datagram. It tells which of many probes to ask Decode about; whether the
    // datagram really is that probe's answer is Decode's word alone.
    struct RequestKey {
        std::uint16_t Identifier = 0;
        std::uint16_t Sequence = 0;
    };
    static std::optional<RequestKey> RequestOf(std::span<const std::uint8_t> datagram);

    // Decodes one received IPv4 datagram for the probe, reading nothing beyond it.
    // Writes the reply record (and, for an answer, the reply data) only when the
    // verdict is Answer or Lost; `now` is the tick count at arrival.
    static Outcome Decode(std::span<const std::uint8_t> datagram, const Probe &probe,
                          std::uint64_t now, TReplyStatus &status, QString &replyData);
};
