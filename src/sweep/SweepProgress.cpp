#include "sweep/SweepProgress.h"

QString SweepProgress::Duration(std::uint64_t milliseconds)
{
    const std::uint64_t s = (milliseconds + 999) / 1000;
    if (s < 60) return QStringLiteral("%1 s").arg(s);
    if (s < 3600) return QStringLiteral("%1 min %2 s").arg(s / 60).arg(s % 60);
    return QStringLiteral("%1 h %2 min").arg(s / 3600).arg((s % 3600) / 60);
}

QString SweepProgress::Summary() const
{
    QString text = QStringLiteral("%1 of %2 done, %3 answered").arg(Done).arg(Total).arg(Answered);
    if (LeftMs >= 0 && Done < Total) text += QStringLiteral(", about %1 left").arg(Duration(std::uint64_t(LeftMs)));
    return text;
}
