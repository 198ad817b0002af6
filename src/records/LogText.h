#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

struct SweepOutcome;

// The texts of the activity log. The moment and the locale come in as arguments, so
// that what a line looks like does not depend on when or where it is written.
class LogText {
public:
    // What the header block reports about a sweep's configuration.
    struct HeaderFacts {
        bool DnsLookup = false;
        QString TimeOut;          // the time-out field's text
        bool WriteResult = false;
        QString ResultFileName;
        QStringList Ranges;       // the range entries in list order
    };

    // The locale's short date, then a blank and its long time, except at exactly
    // midnight, which is written as the date alone.
    static QString DateTimeText(const QDateTime &moment, const QLocale &locale);
    // The date-time text, a TAB and the event.
    static QString EventLine(const QDateTime &moment, const QLocale &locale, const QString &event);
    // The block written at the start of a sweep when logging is enabled.
    static QStringList HeaderBlock(const QDateTime &moment, const QLocale &locale, const HeaderFacts &facts);
    // One event line's text and the engine-clock moment (microseconds) it happened at.
    struct TimedEvent {
        std::uint64_t At = 0;
        QString Text;
    };
    // The events of one address of a sweep, in order: "Ping " and the address; then
    // "Answer" (and, with names looked up, "DNS Lookup " and the address, then the name
    // text), or "No Answer", after the error of a probe that failed.
    static std::vector<TimedEvent> SweepEvents(const SweepOutcome &outcome, bool reverseDns);

    // Date-time texts for many lines in a row: the text of one second is made once,
    // unless the time format shows milliseconds. Moments come as milliseconds since
    // the epoch, so that a line of a second already seen costs no time-zone lookup.
    class StampCache {
    public:
        explicit StampCache(const QLocale &locale);
        QString Text(qint64 msecsSinceEpoch);

    private:
        QLocale locale_;
        bool perSecond_ = true;
        qint64 second_ = -1;
        QString text_;
    };

    // The locale's long time format without its time-zone field: the log states the
    // local time the user reads on the clock, not the zone it is in.
    static QString LongTimeFormat(const QLocale &locale);
};
