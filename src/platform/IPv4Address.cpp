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
    // Written digit by digit: a sweep turns every address it reports into text.
    char16_t text[15];
    int n = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const unsigned octet = (address >> shift) & 0xFF;
        if (octet >= 100) text[n++] = char16_t(u'0' + octet / 100);
        if (octet >= 10) text[n++] = char16_t(u'0' + octet / 10 % 10);
        text[n++] = char16_t(u'0' + octet % 10);
        if (shift > 0) text[n++] = u'.';
    }
    return QString(reinterpret_cast<const QChar *>(text), n);
}

std::uint32_t IPv4Address::InetAddr(const QByteArray &text)
{
    return ntohl(::inet_addr(text.constData()));
}
