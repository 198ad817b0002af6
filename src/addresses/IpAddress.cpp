#include "addresses/IpAddress.h"

#include "platform/IntegerReading.h"

#include <array>

namespace {

// Trim as the run-time library does: every character at or below the blank goes.
QStringView trimControls(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= u' ') ++b;
    while (e > b && s[e - 1].unicode() <= u' ') --e;
    return s.sliced(b, e - b);
}

bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// One segment of a typed address: the strict reading, which throws for a run of digits
// above 2147483647. Only digits reach here, so no other failure is possible.
bool segmentAbove255(QStringView segment)
{
    return IntegerReading::StrToInt(segment.toString()) > 255;
}

} // namespace

std::uint32_t IpAddress::IpToInt(const QString &AIpAddress)
{
    QStringView rest = trimControls(AIpAddress);
    std::uint32_t sum = 0;
    int shift = 24;
    while (!rest.isEmpty()) {
        QStringView segment;
        const qsizetype dot = rest.indexOf(u'.');
        if (dot >= 0) {
            segment = rest.first(dot);
            rest = rest.sliced(dot + 1);
        } else {
            segment = rest;
            rest = {};
        }
        const auto value = static_cast<std::uint32_t>(IntegerReading::StrToIntDef(segment, 0));
        // The shift count is taken modulo 32, so a fifth segment lands at 24 again.
        sum += value << (static_cast<unsigned>(shift) & 31u);
        shift -= 8;
    }
    return sum;
}

QString IpAddress::IntToIp(std::uint32_t AIpValue)
{
    return QStringLiteral("%1.%2.%3.%4")
        .arg(AIpValue >> 24)
        .arg((AIpValue >> 16) & 255u)
        .arg((AIpValue >> 8) & 255u)
        .arg(AIpValue & 255u);
}

bool IpAddress::CheckIpAdr(const QString &IpAdr)
{
    if (IpAdr.isEmpty()) return false;
    for (QChar c : IpAdr)
        if (!isDigit(c) && c != u'.') return false;

    bool result = true;
    if (IpAdr.size() > 15) result = false;

    // Dot positions are 1-based; entry 0 stands for the place before the first character.
    // Only nine dots and positions up to 255 can be recorded: a longer text or one with
    // more dots is refused here and not examined further.
    std::array<qsizetype, 10> DotPos{};
    DotPos.fill(100);
    DotPos[0] = 0;
    int DotCount = 0;
    if (IpAdr.size() > 255) return false;
    for (qsizetype i = 0; i < IpAdr.size(); ++i) {
        if (IpAdr[i] != u'.') continue;
        ++DotCount;
        if (DotCount > 9) return false;
        DotPos[DotCount] = i + 1;
    }
    if (DotCount > 3) result = false;

    const QStringView text(IpAdr);
    if (DotCount == 0) {
        if (segmentAbove255(text)) result = false;
        return result;
    }
    for (int k = 1; k <= DotCount; ++k) {
        const qsizetype from = DotPos[k - 1]; // 0-based index of the segment's first character
        const qsizetype len = DotPos[k] - 1 - from;
        if (len > 0 && segmentAbove255(text.sliced(from, len))) result = false;
    }
    const qsizetype lastDot = DotPos[DotCount];
    if (lastDot < IpAdr.size() && segmentAbove255(text.sliced(lastDot))) result = false;
    if (IpAdr.contains(QLatin1String(".."))) result = false;
    return result;
}

QChar IpAddress::KeyFilter(QChar key)
{
    const char16_t u = key.unicode();
    if (u == 8 || u == u'.' || (u >= u'0' && u <= u'9')) return key;
    return QChar(0);
}

void IpAddress::IpRange(const QString &RangeLinie, QString &startText, QString &endText)
{
    const qsizetype p = RangeLinie.indexOf(u'-'); // 0-based; -1 when there is none
    if (p < 0) {
        startText.clear();
        endText = RangeLinie.mid(1);
        return;
    }
    startText = RangeLinie.left(p);
    endText = RangeLinie.mid(p + 2);
}

std::uint32_t IpAddress::GetStartAdr(const QString &rangeEntry)
{
    const qsizetype p = rangeEntry.indexOf(QLatin1String(" - "));
    return IpToInt(p < 0 ? rangeEntry : rangeEntry.left(p));
}

std::uint32_t IpAddress::GetSlutAdr(const QString &rangeEntry)
{
    const qsizetype p = rangeEntry.indexOf(QLatin1String(" - "));
    return IpToInt(p < 0 ? rangeEntry.mid(2) : rangeEntry.mid(p + 3));
}

QString IpAddress::RangeEntry(const QString &start, const QString &end)
{
    return start + QLatin1String(" - ") + end;
}
