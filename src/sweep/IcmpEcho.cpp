#include "sweep/IcmpEcho.h"

#include <algorithm>
#include <array>

namespace {

using Outcome = IcmpEcho::Outcome;
using Reason = IcmpEcho::SkipReason;
using Verdict = IcmpEcho::Verdict;

constexpr std::uint8_t kIcmpProtocol = 1;
constexpr std::uint8_t kUnreachable = 3, kSourceQuench = 4, kRedirect = 5, kTimeExceeded = 11,
                       kParameterProblem = 12;

Outcome skip(Reason reason) { return {Verdict::Skipped, reason}; }

QString pick(std::span<const char *const> texts, std::uint8_t code)
{
    if (code >= texts.size() || !texts[code]) return {};
    return QString::fromLatin1(texts[code]);
}

constexpr std::array<const char *, 16> kUnreachableTexts{
    "net unreachable;",
    "host unreachable;",
    "protocol unreachable;",
    nullptr, // code 3 has no text
    "Fragmentation Needed and Don't Fragment was Set",
    "Source Route Failed",
    "Destination Network Unknown",
    "Destination Host Unknown",
    "Source Host Isolated",
    "Communication with Destination Network is Administratively Prohibited",
    "Communication with Destination Host is Administratively Prohibited",
    "Destination Network Unreachable for Type of Service",
    "Destination Host Unreachable for Type of Service",
    "Communication Administratively Prohibited",
    "Host Precedence Violation",
    "Precedence cutoff in effect",
};

constexpr std::array<const char *, 4> kRedirectTexts{
    "Redirect datagrams for the Network.",
    "Redirect datagrams for the Host.",
    "Redirect datagrams for the Type of Service and Network.",
    "Redirect datagrams for the Type of Service and Host.",
};

constexpr std::array<const char *, 12> kConversionTexts{
    "Outbound Packet successfully forwarded",
    "No route for Outbound Packet; packet discarded",
    "Unknown mandatory option present",
    "Known unsupported option present",
    "Unsupported transport protocol",
    "Overall length exceeded",
    "IP header length exceeded",
    "Transport protocol > 255",
    "Port conversion out of range",
    "Transport header length exceeded",
    "32 Bit Rollover missing and ACK set",
    "Unknown mandatory transport option present",
};

constexpr std::array<const char *, 6> kSecurityTexts{
    "Bad SPI", "Authentication Failed", "Decompression Failed",
    "Decryption Failed", "Need Authentication", "Need Authorization",
};

// The echo request that an ICMP error quotes after its own header.
struct QuotedRequest {
    std::uint32_t Destination = 0;
    std::uint16_t Identifier = 0;
    std::uint16_t Sequence = 0;
};

std::optional<QuotedRequest> quotedRequest(std::span<const std::uint8_t> d, std::size_t quoteAt)
{
    TIdIPv4_ICMP quoted;
    std::size_t index = quoteAt;
    if (!quoted.ip_hdr.ReadStruct(d, index)) return std::nullopt;
    if (quoted.ip_hdr.Version() != 4 || quoted.ip_hdr.HeaderLength() < TIdIPHdr::Size) return std::nullopt;
    if (!quoted.icmp_hdr.ReadStruct(d, index)) return std::nullopt;
    if (quoted.ip_hdr.ip_p != kIcmpProtocol || quoted.icmp_hdr.icmp_type != IcmpEcho::kEchoRequest) {
        return std::nullopt;
    }
    return QuotedRequest{quoted.ip_hdr.ip_dst.Number(), quoted.icmp_hdr.icmp_hun.echo_id(),
                         quoted.icmp_hdr.icmp_hun.echo_seq()};
}

// The quoted request inside an ICMP error is ours when it went to the target and
// carries our echo request's identifier and sequence number.
bool quotesOurRequest(std::span<const std::uint8_t> d, std::size_t quoteAt, const IcmpEcho::Probe &probe)
{
    const std::optional<QuotedRequest> quoted = quotedRequest(d, quoteAt);
    return quoted && quoted->Destination == probe.Target && quoted->Identifier == probe.Identifier &&
           quoted->Sequence == probe.Sequence;
}

bool isErrorType(std::uint8_t type)
{
    return type == kUnreachable || type == kTimeExceeded || type == kParameterProblem || type == kSourceQuench ||
           type == kRedirect;
}

void writeCommon(const TIdIPv4_ICMP &packet, TReplyStatusTypes kind, TReplyStatus &status)
{
    status.FromIpAddress = packet.ip_hdr.ip_src.ToText();
    status.ToIpAddress = packet.ip_hdr.ip_dst.ToText();
    status.MsgType = packet.icmp_hdr.icmp_type;
    status.MsgCode = packet.icmp_hdr.icmp_code;
    status.TimeToLive = packet.ip_hdr.ip_ttl;
    status.ReplyStatusType = kind;
    // A code that the table gives no text leaves the message as it was.
    const QString text = IcmpEcho::TextOf(packet.icmp_hdr.icmp_type, packet.icmp_hdr.icmp_code,
                                          packet.icmp_hdr.icmp_hun.gateway_s_b1());
    if (!text.isNull()) status.Msg = text;
}

// An echo reply is the answer only when it is the reply to this very request from the
// probed host: a raw socket also sees replies to other programs and late replies to
// our own earlier requests, and none of them says anything about this address.
Outcome decodeEchoReply(std::span<const std::uint8_t> d, const TIdIPv4_ICMP &packet, std::size_t h,
                        const IcmpEcho::Probe &probe, std::uint64_t now, TReplyStatus &status,
                        QString &replyData)
{
    const TIdicmp_hun &echo = packet.icmp_hdr.icmp_hun;
    if (echo.echo_id() != probe.Identifier || echo.echo_seq() != probe.Sequence ||
        packet.ip_hdr.ip_src.Number() != probe.Target) {
        return skip(Reason::NotOurs);
    }
    // A reply of ours echoes at least the time stamp.
    if (d.size() < h + IcmpEcho::kRequestOverhead) return skip(Reason::TooShort);

    writeCommon(packet, rsEcho, status);
    status.SequenceId = echo.echo_seq();
    status.MsRoundTripTime = std::uint32_t(now - ReadLE64(d, h + TIdICMPHdr::Size));
    // The data bytes echoed. A request without data gets an answer of no data, which
    // is still an answer.
    status.BytesReceived = std::max(int(d.size()) - 36, 1);
    const auto data = d.subspan(h + TIdICMPHdr::Size);
    replyData = QString::fromLatin1(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
    return {Verdict::Answer, Reason::None};
}

// An error message that quotes our request and says it was lost ends the wait: the
// address did not answer, and no answer will come.
Outcome decodeError(std::span<const std::uint8_t> d, const TIdIPv4_ICMP &packet, std::size_t h,
                    TReplyStatusTypes kind, const IcmpEcho::Probe &probe, std::uint64_t now,
                    TReplyStatus &status)
{
    if (!quotesOurRequest(d, h + TIdICMPHdr::Size, probe)) return skip(Reason::NotOurs);
    const std::uint8_t type = packet.icmp_hdr.icmp_type;
    // A redirect or a source quench leaves the request on its way.
    if (type == kSourceQuench || type == kRedirect) return skip(Reason::StillTravels);

    writeCommon(packet, kind, status);
    status.SequenceId = probe.Sequence;
    status.MsRoundTripTime = std::uint32_t(now - probe.SentAt);
    status.BytesReceived = 0;
    return {Verdict::Lost, Reason::None};
}

} // namespace

std::uint16_t IcmpEcho::Checksum(std::span<const std::uint8_t> bytes)
{
    std::uint32_t sum = 0;
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) sum += ReadLE16(bytes, i);
    if (i < bytes.size()) sum += bytes[i]; // a trailing odd byte, as its own word
    sum = (sum >> 16) + (sum & 0xFFFF);
    sum += sum >> 16;
    return std::uint16_t(~sum);
}

TIdBytes IcmpEcho::BuildRequest(std::uint16_t identifier, std::uint16_t sequence, std::uint64_t stamp,
                                std::span<const std::uint8_t> data)
{
    TIdBytes request(kRequestOverhead + data.size(), 0);
    TIdICMPHdr header;
    header.icmp_type = kEchoRequest;
    header.icmp_hun.set_echo_id(identifier);
    header.icmp_hun.set_echo_seq(sequence);
    std::size_t index = 0;
    header.WriteStruct(request, index);
    WriteLE64(request, index, stamp);
    std::copy(data.begin(), data.end(), request.begin() + std::ptrdiff_t(kRequestOverhead));
    return request;
}

void IcmpEcho::SetIdentifier(std::span<std::uint8_t> request, std::uint16_t identifier)
{
    WriteLE16(request, 4, identifier);
}

void IcmpEcho::WriteChecksum(std::span<std::uint8_t> request)
{
    WriteLE16(request, 2, 0);
    WriteLE16(request, 2, Checksum(request));
}

std::optional<TReplyStatusTypes> IcmpEcho::KindOf(std::uint8_t type)
{
    switch (type) {
    case 0: case 8: return rsEcho;
    case 3: return rsErrorUnreachable;
    case 4: return rsSourceQuench;
    case 5: return rsRedirect;
    case 11: return rsErrorTTLExceeded;
    case 12: return rsErrorParameter;
    case 13: case 14: return rsTimeStamp;
    case 15: case 16: return rsInfoRequest;
    case 17: case 18: return rsAddressMaskRequest;
    case 30: return rsTraceRoute;
    case 31: return rsErrorDatagramConversion;
    case 32: return rsMobileHostRedir;
    case 33: return rsIPv6WhereAreYou;
    case 34: return rsIPv6IAmHere;
    case 35: case 36: return rsMobileHostReg;
    case 39: return rsSKIP;
    case 40: return rsErrorSecurityFailure;
    default: return std::nullopt;
    }
}

QString IcmpEcho::TextOf(std::uint8_t type, std::uint8_t code, std::uint8_t pointer)
{
    switch (type) {
    case 0: case 8: return QStringLiteral("Echo");
    case 3: return pick(kUnreachableTexts, code);
    case 4: return QStringLiteral("Source Quench Message");
    case 5: return pick(kRedirectTexts, code);
    case 11:
        if (code == 0) return QStringLiteral("time to live exceeded in transit");
        if (code == 1) return QStringLiteral("fragment reassembly time exceeded.");
        return {};
    case 12: return QStringLiteral("Parameter Problem (offset %1)").arg(pointer);
    case 13: case 14: case 15: case 16: return QStringLiteral("Timestamp");
    case 17: case 18: return QStringLiteral("Address Mask Request");
    case 30: return pick(std::span(kConversionTexts).first(2), code);
    case 31: return pick(kConversionTexts, code);
    case 32: return QStringLiteral("Mobile Host Redirect");
    case 33: return QStringLiteral("IPv6 Where-Are-You");
    case 34: case 35: case 36: return QStringLiteral("IPv6 I-Am-Here");
    case 39: return QStringLiteral("SKIP");
    case 40: return pick(kSecurityTexts, code);
    default: return {};
    }
}

IcmpEcho::Outcome IcmpEcho::Decode(std::span<const std::uint8_t> datagram, const Probe &probe,
                                   std::uint64_t now, TReplyStatus &status, QString &replyData)
{
    if (datagram.empty()) return skip(Reason::TooShort);
    const std::size_t h = std::size_t(datagram[0] & 0x0F) * 4;
    if (datagram[0] >> 4 != 4 || h < TIdIPHdr::Size) return skip(Reason::NotIPv4);
    if (datagram.size() < h + TIdICMPHdr::Size) return skip(Reason::TooShort);

    TIdIPv4_ICMP packet;
    std::size_t index = 0;
    packet.ReadStruct(datagram, index);
    const std::optional<TReplyStatusTypes> kind = KindOf(packet.icmp_hdr.icmp_type);
    if (!kind) return skip(Reason::UnlistedType);

    switch (packet.icmp_hdr.icmp_type) {
    case kEchoReply:
        return decodeEchoReply(datagram, packet, h, probe, now, status, replyData);
    default:
        if (isErrorType(packet.icmp_hdr.icmp_type)) return decodeError(datagram, packet, h, *kind, probe, now, status);
        // Echo requests (our own, looped back, among them), timestamps and the rest:
        // nothing that this probe asked for.
        return skip(Reason::NotOurs);
    }
}

std::optional<IcmpEcho::RequestKey> IcmpEcho::RequestOf(std::span<const std::uint8_t> datagram)
{
    if (datagram.empty()) return std::nullopt;
    const std::size_t h = std::size_t(datagram[0] & 0x0F) * 4;
    if (datagram[0] >> 4 != 4 || h < TIdIPHdr::Size) return std::nullopt;
    TIdICMPHdr header;
    std::size_t index = h;
    if (!header.ReadStruct(datagram, index)) return std::nullopt;
    if (header.icmp_type == kEchoReply) return RequestKey{header.icmp_hun.echo_id(), header.icmp_hun.echo_seq()};
    if (!isErrorType(header.icmp_type)) return std::nullopt;
    const std::optional<QuotedRequest> quoted = quotedRequest(datagram, index);
    if (!quoted) return std::nullopt;
    return RequestKey{quoted->Identifier, quoted->Sequence};
}
