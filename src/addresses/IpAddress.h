#pragma once

#include <QChar>
#include <QString>
#include <cstdint>

// The two forms of an IPv4 address, the dotted text and the address number (first
// octet in bits 31-24), the check of a typed address, the key filter of the address
// fields and the two ways a range entry ("start - end") is read back.
// Both windows expose these as their own methods; this is the one implementation.
class IpAddress {
public:
    // Lenient: never fails. Blanks and control characters around the text are dropped,
    // each "."-separated segment is read leniently (0 when it is no number) and added
    // in at bits 24, 16, 8, 0, 24, 16, ... so a segment above 255 carries upwards.
    static std::uint32_t IpToInt(const QString &AIpAddress);
    static QString IntToIp(std::uint32_t AIpValue);

    // True when the typed text is an acceptable address. A run of digits above
    // 2147483647 is not refused but ends the check with EConvertError.
    static bool CheckIpAdr(const QString &IpAdr);

    // Key filter of the address fields: digits, "." and backspace pass; every other
    // character comes back as code 0 and never reaches the field.
    static QChar KeyFilter(QChar key);

    // The sweep's reading of a range entry: split at the first "-"; the start keeps
    // the blank before it, the end starts two characters after it.
    static void IpRange(const QString &RangeLinie, QString &startText, QString &endText);
    // The Edit handler's reading: split at the first " - ".
    static std::uint32_t GetStartAdr(const QString &rangeEntry);
    static std::uint32_t GetSlutAdr(const QString &rangeEntry);

    // The range entry built from two address texts: start, " - ", end.
    static QString RangeEntry(const QString &start, const QString &end);
};
