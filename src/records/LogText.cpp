#include "records/LogText.h"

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
