#include "records/LogText.h"

#include "platform/IPv4Address.h"
#include "sweep/SweepOutcome.h"

QString LogText::LongTimeFormat(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'\'') quoted = !quoted;
        if (quoted || c != u't') {
            out += c;
            continue;
        }
        // Drop the zone field with the blanks that set it apart.
        while (i + 1 < format.size() && format[i + 1] == u't') ++i;
        while (out.endsWith(u' ')) out.chop(1);
    }
    return out.trimmed();
}

QString LogText::DateTimeText(const QDateTime &moment, const QLocale &locale)
{
    const QString date = locale.toString(moment.date(), QLocale::ShortFormat);
    if (moment.time() == QTime(0, 0)) return date;
    return date + u' ' + locale.toString(moment.time(), LongTimeFormat(locale));
}

QString LogText::EventLine(const QDateTime &moment, const QLocale &locale, const QString &event)
{
    return DateTimeText(moment, locale) + u'\t' + event;
}

QStringList LogText::HeaderBlock(const QDateTime &moment, const QLocale &locale, const HeaderFacts &facts)
{
    QStringList block;
    block.reserve(6 + facts.Ranges.size());
    block.append(EventLine(moment, locale, QStringLiteral("Ping Started.")));
    block.append(QStringLiteral("Configuration:"));
    if (facts.DnsLookup) block.append(QStringLiteral("\tDNS Lookup enabled"));
    block.append(QStringLiteral("\tPing Time-Out ") + facts.TimeOut + QStringLiteral(" milliseconds"));
    if (facts.WriteResult) block.append(QStringLiteral("\tSave Result in File ") + facts.ResultFileName);
    block.append(QStringLiteral("IP Ranges:"));
    for (const QString &range : facts.Ranges) block.append(u'\t' + range);
    return block;
}

std::vector<LogText::TimedEvent> LogText::SweepEvents(const SweepOutcome &outcome, bool reverseDns)
{
    const QString address = IPv4Address::ToText(outcome.Address);
    std::vector<TimedEvent> events;
    events.reserve(4);
    events.push_back({outcome.ProbedAt, QStringLiteral("Ping ") + address});
    switch (outcome.Result) {
    case SweepOutcome::Verdict::Answered:
        events.push_back({outcome.EndedAt, QStringLiteral("Answer")});
        if (reverseDns) {
            events.push_back({outcome.EndedAt, QStringLiteral("DNS Lookup ") + address});
            events.push_back({outcome.NamedAt, outcome.Name});
        }
        break;
    case SweepOutcome::Verdict::Failed:
        events.push_back({outcome.EndedAt, outcome.Error});
        events.push_back({outcome.EndedAt, QStringLiteral("No Answer")});
        break;
    case SweepOutcome::Verdict::Silent:
        events.push_back({outcome.EndedAt, QStringLiteral("No Answer")});
        break;
    }
    return events;
}

LogText::StampCache::StampCache(const QLocale &locale) : locale_(locale)
{
    perSecond_ = !LongTimeFormat(locale).contains(u'z');
}

QString LogText::StampCache::Text(qint64 msecsSinceEpoch)
{
    const qint64 second = msecsSinceEpoch / 1000;
    // A whole second may be exactly midnight, which is written as the date alone, so it
    // never comes from the cache.
    if (!perSecond_ || msecsSinceEpoch % 1000 == 0)
        return DateTimeText(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch), locale_);
    if (second != second_ || text_.isEmpty()) {
        text_ = DateTimeText(QDateTime::fromMSecsSinceEpoch(msecsSinceEpoch), locale_);
        second_ = second;
    }
    return text_;
}
