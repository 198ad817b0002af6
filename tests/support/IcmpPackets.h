#pragma once

// Datagrams for tests, built independently of the code under test: big-endian
// arithmetic throughout, as a packet capture would show the bytes.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <initializer_list>

namespace packets {

inline std::uint32_t Addr(const char *dotted)
{
    const QStringList parts = QString::fromLatin1(dotted).split(u'.');
    std::uint32_t a = 0;
    for (const QString &p : parts) a = a << 8 | p.toUInt();
    return a;
}

// Bytes from a list of values 0 to 255.
inline QByteArray Raw(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values) b.append(char(v));
    return b;
}

inline QByteArray Be16(std::uint16_t v) { return Raw({v >> 8, v & 0xFF}); }
inline QByteArray Be32(std::uint32_t v) { return Be16(std::uint16_t(v >> 16)) + Be16(std::uint16_t(v)); }
// Our client writes identifier, sequence number and time stamp least significant byte first.
inline QByteArray Le16(std::uint16_t v) { return Raw({v & 0xFF, v >> 8}); }
inline QByteArray Le64(std::uint64_t v)
{
    QByteArray b;
    for (int i = 0; i < 8; ++i) b.append(char(v >> (8 * i)));
    return b;
}

// RFC 1071 the textbook way: big-endian 16-bit words, zero padding, end-around carry.
inline std::uint16_t InternetChecksum(const QByteArray &bytes)
{
    std::uint32_t sum = 0;
    for (qsizetype i = 0; i < bytes.size(); i += 2) {
        const std::uint32_t hi = std::uint8_t(bytes[i]);
        const std::uint32_t lo = i + 1 < bytes.size() ? std::uint8_t(bytes[i + 1]) : 0;
        sum += hi << 8 | lo;
        while (sum > 0xFFFF) sum = (sum & 0xFFFF) + (sum >> 16);
    }
    return std::uint16_t(~sum);
}

// An ICMP message with a correct checksum: type, code, the four "rest of header"
// bytes, then the body.
inline QByteArray Icmp(std::uint8_t type, std::uint8_t code, const QByteArray &rest, const QByteArray &body)
{
    QByteArray m = Raw({type, code, 0, 0}) + rest.leftJustified(4, '\0', true) + body;
    const std::uint16_t sum = InternetChecksum(m);
    m[2] = char(sum >> 8);
    m[3] = char(sum & 0xFF);
    return m;
}

// An echo message (type 0 reply or 8 request) as our client lays it out.
inline QByteArray Echo(std::uint8_t type, std::uint16_t id, std::uint16_t seq, std::uint64_t stamp,
                       const QByteArray &data)
{
    return Icmp(type, 0, Le16(id) + Le16(seq), Le64(stamp) + data);
}

// An IPv4 datagram: header (with options, if any) and payload.
inline QByteArray IPv4(std::uint32_t src, std::uint32_t dst, const QByteArray &payload,
                       std::uint8_t ttl = 64, const QByteArray &options = {}, std::uint8_t protocol = 1,
                       std::uint16_t fragmentWord = 0x4000 /* don't fragment */)
{
    const int headerLength = 20 + int(options.size());
    QByteArray h;
    h.append(char(0x40 | (headerLength / 4)));
    h.append('\0');
    h += Be16(std::uint16_t(headerLength + payload.size()));
    h += Be16(0x1234) + Be16(fragmentWord);
    h.append(char(ttl));
    h.append(char(protocol));
    h += Be16(0);
    h += Be32(src) + Be32(dst) + options;
    const std::uint16_t sum = InternetChecksum(h);
    h[10] = char(sum >> 8);
    h[11] = char(sum & 0xFF);
    return h + payload;
}

// An ICMP error of the given type and code from `router`, quoting the first
// `quoteBytes` bytes of `offending` (an IPv4 datagram), as routers do.
inline QByteArray ErrorAbout(std::uint32_t router, std::uint32_t to, std::uint8_t type, std::uint8_t code,
                             const QByteArray &offending, qsizetype quoteBytes = 28,
                             const QByteArray &rest = {})
{
    return IPv4(router, to, Icmp(type, code, rest, offending.left(quoteBytes)), 250);
}

} // namespace packets
