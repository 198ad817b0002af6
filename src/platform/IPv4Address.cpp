#include "platform/IPv4Address.h"

#include "platform/IntegerReading.h"

#include <QStringList>
#include <arpa/inet.h>

std::optional<std::uint32_t> IPv4Address::Parse(const QString &text)
{
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4) return std::nullopt;
    std::uint32_t address = 0;
    for (const QString &part : parts) {
        const std::optional<int> octet = IntegerReading::TryStrToInt(part);
        if (!octet || *octet < 0 || *octet > 255) return std::nullopt;
        address = (address << 8) | std::uint32_t(*octet);
    }
    return address;
}

bool IPv4Address::IsIP(const QString &text) { return Parse(text).has_value(); }

QString IPv4Address::ToText(std::uint32_t address)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(address >> 24)
        .arg((address >> 16) & 0xFF)
        .arg((address >> 8) & 0xFF)
        .arg(address & 0xFF);
}

std::uint32_t IPv4Address::InetAddr(const QByteArray &text)
{
    return ntohl(::inet_addr(text.constData()));
}
