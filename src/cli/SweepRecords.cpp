#include "cli/SweepRecords.h"

#include "cli/SavedSweep.h"
#include "platform/Clock.h"
#include "platform/IPv4Address.h"
#include "sweep/SweepAddressList.h"
#include "sweep/SweepResults.h"

#include <QFileInfo>

SweepRecords::SweepRecords(const SavedSweep &saved) : saved_(saved), stamps_(QLocale::system()) {}

QString SweepRecords::LogFileName(const QString &programFolder) { return programFolder + QStringLiteral("KelvaraLog.txt"); }

QString SweepRecords::AddressListFileName(const QString &programFolder)
{
    return programFolder + QStringLiteral("ip2ping.txt");
}

void SweepRecords::Begin(const SweepAddressList &addresses)
{
    const QString logFile = LogFileName(saved_.Folder());
    if (QFileInfo::exists(logFile)) log_.LoadFromFile(logFile);
    if (saved_.Stored().WriteLog)
        log_.Lines.append(LogText::HeaderBlock(Clock::Get().Now(), QLocale::system(), saved_.Header()));
    addresses.SaveToFile(AddressListFileName(saved_.Folder()));
}

void SweepRecords::Add(const QList<SweepOutcome> &outcomes)
{
    // Outcomes carry engine-clock times; they become wall-clock times counted back from
    // now, as the window's log has them.
    const qint64 nowMs = Clock::Get().Now().toMSecsSinceEpoch();
    const std::uint64_t nowMicros = Clock::Get().Micros();
    const bool names = saved_.Stored().ReverseDNS;
    for (const SweepOutcome &o : outcomes) {
        for (const LogText::TimedEvent &e : LogText::SweepEvents(o, names)) {
            const qint64 agoMs = e.At <= nowMicros ? qint64((nowMicros - e.At) / 1000u) : 0;
            log_.Lines.append(stamps_.Text(nowMs - agoMs) + u'\t' + e.Text);
        }
        if (saved_.WritesResult()) results_ += SweepResults::ResultLines(o, names);
    }
}

void SweepRecords::event(const QString &text)
{
    log_.Lines.append(LogText::EventLine(Clock::Get().Now(), QLocale::system(), text));
}

void SweepRecords::End(bool cancelled, std::span<const SweepHistory::ChangeEntry> changes)
{
    if (cancelled) event(QStringLiteral("Ping Canceled by user"));
    for (const SweepHistory::ChangeEntry &c : changes) {
        if (c.Kind == SweepHistory::Change::New) event(QStringLiteral("New host ") + IPv4Address::ToText(c.Address));
        else if (c.Kind == SweepHistory::Change::Gone) event(QStringLiteral("Host gone ") + IPv4Address::ToText(c.Address));
    }
    event(QStringLiteral("Done"));
    log_.Lines.append(QStringLiteral(" "));
    log_.SaveToFile(LogFileName(saved_.Folder()));
    if (!saved_.WritesResult()) return;
    TStringList result;
    result.Lines = results_;
    result.SaveToFile(saved_.Stored().ResFile);
}
