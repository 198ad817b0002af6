#include "platform/IcmpEnvelope.h"

#include <algorithm>
#include <cstring>

namespace {

void putBigEndian16(std::uint8_t *p, std::uint32_t v)
{
    p[0] = std::uint8_t(v >> 8);
    p[1] = std::uint8_t(v);
}

void putBigEndian32(std::uint8_t *p, std::uint32_t v)
{
    putBigEndian16(p, v >> 16);
    putBigEndian16(p + 2, v & 0xFFFF);
}

constexpr std::uint8_t kIcmpProtocol = 1;
constexpr std::size_t kIcmpHeaderLength = 8;

} // namespace

void IcmpEnvelope::WriteHeader(std::span<std::uint8_t> buffer, std::size_t messageLength,
                               std::uint32_t source, std::uint32_t destination, std::uint8_t ttl)
{
    std::uint8_t *h = buffer.first(kHeaderLength).data();
    std::memset(h, 0, kHeaderLength);
    h[0] = 0x45; // version 4, five 32-bit words
    putBigEndian16(h + 2, std::uint32_t(std::min<std::size_t>(messageLength + kHeaderLength, 0xFFFF)));
    h[8] = ttl;
    h[9] = kIcmpProtocol;
    putBigEndian32(h + 12, source);
    putBigEndian32(h + 16, destination);
}

std::size_t IcmpEnvelope::WrapError(std::span<std::uint8_t> buffer, const Error &error,
                                    std::span<const std::uint8_t> request)
{
    const std::size_t headers = kHeaderLength + kIcmpHeaderLength + kHeaderLength;
    if (buffer.size() < headers) return 0;
    const std::size_t quoted = std::min(request.size(), buffer.size() - headers);
    const std::size_t message = kIcmpHeaderLength + kHeaderLength + quoted;

    WriteHeader(buffer, message, error.Offender, error.Local, error.Ttl);
    std::uint8_t *icmp = buffer.data() + kHeaderLength;
    std::memset(icmp, 0, kIcmpHeaderLength);
    icmp[0] = error.Type;
    icmp[1] = error.Code;
    if (error.Type == 12) icmp[4] = std::uint8_t(error.Info); // the pointer byte
    if (error.Type == 3 && error.Code == 4) putBigEndian16(icmp + 6, error.Info & 0xFFFF);

    // Our request as it left: we sent it, so its header is ours to restate.
    WriteHeader(buffer.subspan(kHeaderLength + kIcmpHeaderLength), request.size(), error.Local,
                error.Destination, 0);
    if (quoted > 0) std::memcpy(buffer.data() + headers, request.data(), quoted);
    return headers + quoted;
}
