#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

// IPv4 address texts as the socket layer reads and writes them. Numbers are address
// numbers: the first octet in bits 31-24.
class IPv4Address {
public:
    // Exactly four parts separated by ".", each an integer from 0 to 255 under the
    // program's integer reading, with nothing left over.
    static bool IsIP(const QString &text);
    // The number of a text that IsIP accepts.
    static std::optional<std::uint32_t> Parse(const QString &text);
    // Dotted decimal, first octet first, no leading zeros.
    static QString ToText(std::uint32_t address);
    // The system's classic conversion (inet_addr): also "a.b.c" and other short or
    // octal forms; a text it cannot read gives 255.255.255.255.
    static std::uint32_t InetAddr(const QByteArray &text);
};
