#include "sweep/IdRawHeaders.h"

#include "platform/IPv4Address.h"

std::uint16_t ReadLE16(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return std::uint16_t(bytes[offset] | bytes[offset + 1] << 8);
}

std::uint32_t ReadLE32(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return std::uint32_t(ReadLE16(bytes, offset)) | std::uint32_t(ReadLE16(bytes, offset + 2)) << 16;
}

std::uint64_t ReadLE64(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return std::uint64_t(ReadLE32(bytes, offset)) | std::uint64_t(ReadLE32(bytes, offset + 4)) << 32;
}

void WriteLE16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value)
{
    bytes[offset] = std::uint8_t(value);
    bytes[offset + 1] = std::uint8_t(value >> 8);
}

void WriteLE64(std::span<std::uint8_t> bytes, std::size_t offset, std::uint64_t value)
{
    for (std::size_t i = 0; i < 8; ++i) bytes[offset + i] = std::uint8_t(value >> (8 * i));
}

namespace {

void writeLE32(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value)
{
    WriteLE16(bytes, offset, std::uint16_t(value));
    WriteLE16(bytes, offset + 2, std::uint16_t(value >> 16));
}

bool fits(std::span<const std::uint8_t> bytes, std::size_t index, std::size_t size)
{
    return index <= bytes.size() && size <= bytes.size() - index;
}

} // namespace

std::uint32_t TIdInAddr::Number() const
{
    return (S_addr & 0xFF) << 24 | (S_addr & 0xFF00) << 8 | (S_addr >> 8 & 0xFF00) | S_addr >> 24;
}

QString TIdInAddr::ToText() const { return IPv4Address::ToText(Number()); }

bool TIdICMPHdr::ReadStruct(std::span<const std::uint8_t> bytes, std::size_t &index)
{
    if (!fits(bytes, index, Size)) return false;
    icmp_type = bytes[index];
    icmp_code = bytes[index + 1];
    icmp_sum = ReadLE16(bytes, index + 2);
    for (std::size_t i = 0; i < 4; ++i) icmp_hun.Bytes[i] = bytes[index + 4 + i];
    index += Size;
    return true;
}

bool TIdICMPHdr::WriteStruct(std::span<std::uint8_t> bytes, std::size_t &index) const
{
    if (!fits(bytes, index, Size)) return false;
    bytes[index] = icmp_type;
    bytes[index + 1] = icmp_code;
    WriteLE16(bytes, index + 2, icmp_sum);
    for (std::size_t i = 0; i < 4; ++i) bytes[index + 4 + i] = icmp_hun.Bytes[i];
    index += Size;
    return true;
}

bool TIdIPHdr::ReadStruct(std::span<const std::uint8_t> bytes, std::size_t &index)
{
    if (!fits(bytes, index, Size)) return false;
    const std::size_t i = index;
    ip_verlen = bytes[i];
    ip_tos = bytes[i + 1];
    ip_len = ReadLE16(bytes, i + 2);
    ip_id = ReadLE16(bytes, i + 4);
    ip_off = ReadLE16(bytes, i + 6);
    ip_ttl = bytes[i + 8];
    ip_p = bytes[i + 9];
    ip_sum = ReadLE16(bytes, i + 10);
    ip_src.S_addr = ReadLE32(bytes, i + 12);
    ip_dst.S_addr = ReadLE32(bytes, i + 16);
    index = i + HeaderLength();
    return true;
}

bool TIdIPHdr::WriteStruct(std::span<std::uint8_t> bytes, std::size_t &index) const
{
    if (!fits(bytes, index, Size)) return false;
    const std::size_t i = index;
    bytes[i] = ip_verlen;
    bytes[i + 1] = ip_tos;
    WriteLE16(bytes, i + 2, ip_len);
    WriteLE16(bytes, i + 4, ip_id);
    WriteLE16(bytes, i + 6, ip_off);
    bytes[i + 8] = ip_ttl;
    bytes[i + 9] = ip_p;
    WriteLE16(bytes, i + 10, ip_sum);
    writeLE32(bytes, i + 12, ip_src.S_addr);
    writeLE32(bytes, i + 16, ip_dst.S_addr);
    index = i + Size;
    return true;
}

bool TIdIPv4_ICMP::ReadStruct(std::span<const std::uint8_t> bytes, std::size_t &index)
{
    std::size_t i = index;
    if (!ip_hdr.ReadStruct(bytes, i) || !icmp_hdr.ReadStruct(bytes, i)) return false;
    index = i;
    return true;
}

bool TIdIPv4_ICMP::WriteStruct(std::span<std::uint8_t> bytes, std::size_t &index) const
{
    std::size_t i = index;
    if (!ip_hdr.WriteStruct(bytes, i) || !icmp_hdr.WriteStruct(bytes, i)) return false;
    index = i;
    return true;
}

bool TIdICMPTs::ReadStruct(std::span<const std::uint8_t> bytes, std::size_t &index)
{
    if (!fits(bytes, index, Size)) return false;
    otime = ReadLE32(bytes, index);
    rtime = ReadLE32(bytes, index + 4);
    ttime = ReadLE32(bytes, index + 8);
    index += Size;
    return true;
}

bool TIdICMPTs::WriteStruct(std::span<std::uint8_t> bytes, std::size_t &index) const
{
    if (!fits(bytes, index, Size)) return false;
    writeLE32(bytes, index, otime);
    writeLE32(bytes, index + 4, rtime);
    writeLE32(bytes, index + 8, ttime);
    index += Size;
    return true;
}
