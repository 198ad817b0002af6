#pragma once

#include <QString>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The records of an IPv4 datagram with ICMP inside. Each reads itself from, or writes
// itself into, a byte array at a running index that it moves on by its length. Fields
// of 16 and 32 bits are copied in little-endian order, the byte order of the machines
// the program was made for, without any conversion to or from network order; only
// addresses turn into dotted text by their network-order bytes.
//
// Reads are bounded by the array: a record that does not fit before its end is not
// read, the call returns false and the index stays where it was.

using TIdBytes = std::vector<std::uint8_t>;

// Little-endian words at an offset that the caller has checked to lie inside.
std::uint16_t ReadLE16(std::span<const std::uint8_t> bytes, std::size_t offset);
std::uint32_t ReadLE32(std::span<const std::uint8_t> bytes, std::size_t offset);
std::uint64_t ReadLE64(std::span<const std::uint8_t> bytes, std::size_t offset);
void WriteLE16(std::span<std::uint8_t> bytes, std::size_t offset, std::uint16_t value);
void WriteLE64(std::span<std::uint8_t> bytes, std::size_t offset, std::uint64_t value);

// The four bytes after an ICMP header's checksum, seen as whichever fields the
// message type gives them.
class TIdicmp_hun {
public:
    std::array<std::uint8_t, 4> Bytes{};

    std::uint16_t echo_id() const { return std::uint16_t(Bytes[0] | Bytes[1] << 8); }
    std::uint16_t echo_seq() const { return std::uint16_t(Bytes[2] | Bytes[3] << 8); }
    void set_echo_id(std::uint16_t v)
    {
        Bytes[0] = std::uint8_t(v);
        Bytes[1] = std::uint8_t(v >> 8);
    }
    void set_echo_seq(std::uint16_t v)
    {
        Bytes[2] = std::uint8_t(v);
        Bytes[3] = std::uint8_t(v >> 8);
    }
    std::uint32_t gateway_s_l() const { return std::uint32_t(gateway_s_w1()) | std::uint32_t(gateway_s_w2()) << 16; }
    std::uint8_t gateway_s_b1() const { return Bytes[0]; }
    std::uint8_t gateway_s_b2() const { return Bytes[1]; }
    std::uint8_t gateway_s_b3() const { return Bytes[2]; }
    std::uint8_t gateway_s_b4() const { return Bytes[3]; }
    std::uint16_t gateway_s_w1() const { return echo_id(); }
    std::uint16_t gateway_s_w2() const { return echo_seq(); }
    std::uint16_t frag_pad() const { return gateway_s_w1(); }
    std::uint16_t frag_mtu() const { return gateway_s_w2(); }
};

// An IPv4 address as it lies in a header: the four network-order bytes read as one
// little-endian word.
struct TIdInAddr {
    std::uint32_t S_addr = 0;

    // The address number, first octet in bits 31-24.
    std::uint32_t Number() const;
    QString ToText() const;
};

// ICMP header, 8 bytes.
struct TIdICMPHdr {
    static constexpr std::size_t Size = 8;
    std::uint8_t icmp_type = 0;
    std::uint8_t icmp_code = 0;
    std::uint16_t icmp_sum = 0;
    TIdicmp_hun icmp_hun;

    bool ReadStruct(std::span<const std::uint8_t> bytes, std::size_t &index);
    bool WriteStruct(std::span<std::uint8_t> bytes, std::size_t &index) const;
};

// IPv4 header. Reading it leaves the index at its header length (options skipped,
// not interpreted), which may lie beyond the end of a hostile datagram.
struct TIdIPHdr {
    static constexpr std::size_t Size = 20;
    std::uint8_t ip_verlen = 0; // version in the high four bits, 32-bit words in the low
    std::uint8_t ip_tos = 0;
    std::uint16_t ip_len = 0;
    std::uint16_t ip_id = 0;
    std::uint16_t ip_off = 0;
    std::uint8_t ip_ttl = 0;
    std::uint8_t ip_p = 0;
    std::uint16_t ip_sum = 0;
    TIdInAddr ip_src;
    TIdInAddr ip_dst;

    std::uint8_t Version() const { return ip_verlen >> 4; }
    std::size_t HeaderLength() const { return std::size_t(ip_verlen & 0x0F) * 4; }

    bool ReadStruct(std::span<const std::uint8_t> bytes, std::size_t &index);
    bool WriteStruct(std::span<std::uint8_t> bytes, std::size_t &index) const;
};

// An IPv4 datagram's header followed by its ICMP header.
struct TIdIPv4_ICMP {
    TIdIPHdr ip_hdr;
    TIdICMPHdr icmp_hdr;

    bool ReadStruct(std::span<const std::uint8_t> bytes, std::size_t &index);
    bool WriteStruct(std::span<std::uint8_t> bytes, std::size_t &index) const;
};

// The body of a timestamp message.
struct TIdICMPTs {
    static constexpr std::size_t Size = 12;
    std::uint32_t otime = 0;
    std::uint32_t rtime = 0;
    std::uint32_t ttime = 0;

    bool ReadStruct(std::span<const std::uint8_t> bytes, std::size_t &index);
    bool WriteStruct(std::span<std::uint8_t> bytes, std::size_t &index) const;
};
