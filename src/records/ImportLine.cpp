#include "records/ImportLine.h"

#include "addresses/IpAddress.h"
#include "addresses/SubnetMask.h"

#include <utility>

QString ImportLine::Reading::Entry() const { return IpAddress::RangeEntry(Start, End); }

ImportLine::Reading ImportLine::Read(const QString &line)
{
    Reading r = Split(line);
    Check(r);
    return r;
}

ImportLine::Reading ImportLine::Split(const QString &line)
{
    Reading r;
    if (line.contains(u'/')) {
        r.Network = true;
        const std::optional<SubnetMask::Range> range = SubnetMask::CalculateRange(line);
        if (!range) return r; // wrong format: the address fields keep what they held
        r.Start = range->Start;
        r.End = range->End;
    } else {
        // Without a "-" the start is empty and the end is the whole line.
        const qsizetype dash = line.indexOf(u'-');
        r.Start = dash < 0 ? QString() : line.first(dash);
        r.End = line.sliced(dash + 1);
    }
    r.HasAddresses = true;
    return r;
}

void ImportLine::Check(Reading &r)
{
    if (!r.HasAddresses) return;
    // The end is looked at only when the start passed: its check may raise.
    if (!IpAddress::CheckIpAdr(r.Start) || !IpAddress::CheckIpAdr(r.End)) return;
    if (IpAddress::IpToInt(r.Start) > IpAddress::IpToInt(r.End)) std::swap(r.Start, r.End);
    r.Valid = true;
}

QString ImportLine::LineNumberText(int lineNumber)
{
    return QStringLiteral("Wrong format in Line Number: ") + QString::number(lineNumber);
}

QString ImportLine::LineText(const QString &line)
{
    const QString shown = line.size() > MaxShownLength ? line.first(MaxShownLength) + QStringLiteral("...") : line;
    return QStringLiteral("Text: \"") + shown + u'"';
}
