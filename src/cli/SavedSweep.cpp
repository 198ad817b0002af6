#include "cli/SavedSweep.h"

#include "cli/CommandError.h"
#include "cli/ExitStatus.h"
#include "platform/EConvertError.h"
#include "platform/IntegerReading.h"

namespace {

constexpr qsizetype kTimeOutFieldChars = 5;
// The window's echo data, 255 blanks, cut to its packet size of 24.
constexpr int kEchoBytes = 24;

CommandError badUsage(const QString &message) { return CommandError(message, ExitStatus::kBadUsage); }

} // namespace

QString SavedSweep::TimeOutFieldText(const QString &stored)
{
    QString kept;
    for (QChar c : stored) {
        if (c != u' ' && (c < u'0' || c > u'9')) continue;
        kept.append(c);
        if (kept.size() == kTimeOutFieldChars) break;
    }
    qsizetype first = 0;
    while (first < kept.size() && kept[first] == u' ') ++first;
    return kept.mid(first);
}

SavedSweep SavedSweep::Read(const QString &programFolder)
{
    const std::optional<Settings> stored = Settings::Read(programFolder);
    if (!stored) throw badUsage(QStringLiteral("no settings file %1").arg(Settings::FileName(programFolder)));
    SavedSweep s;
    s.folder_ = programFolder;
    s.stored_ = *stored;
    if (s.stored_.IpRanges.isEmpty())
        throw badUsage(QStringLiteral("no IP ranges in %1").arg(Settings::FileName(programFolder)));
    if (s.stored_.WriteResult && s.stored_.ResFile.isEmpty())
        throw badUsage(QStringLiteral("No Result Filename: %1 asks for a result file (WriteResult) but names none "
                                      "(ResFile)").arg(Settings::FileName(programFolder)));
    const std::uint64_t total = SweepAddressList::CountOf(s.stored_.IpRanges);
    if (total > SweepAddressList::MaxAddresses)
        throw badUsage(QStringLiteral("Too many addresses in the IP ranges: %1 (at most 16777216).").arg(total));
    s.timeOutText_ = TimeOutFieldText(s.stored_.PingTimeOut);
    QString digits = s.timeOutText_;
    digits.remove(u' ');
    try {
        s.timeOutMs_ = IntegerReading::StrToInt(digits);
    } catch (const EConvertError &e) {
        throw badUsage(QStringLiteral("the saved time-out (PingTimeOut): %1").arg(e.Message()));
    }
    return s;
}

SweepPlan SavedSweep::Plan() const
{
    SweepPlan plan;
    plan.Addresses.AddEntries(stored_.IpRanges);
    plan.TimeOutMs = timeOutMs_;
    plan.ReverseDns = stored_.ReverseDNS;
    plan.Mode = stored_.FastSweep ? SweepPlan::Pacing::Fast : SweepPlan::Pacing::Paced;
    plan.Rate = stored_.ProbeRate;
    plan.Retries = stored_.Retries;
    plan.EchoData = QByteArray(kEchoBytes, ' ');
    return plan;
}

LogText::HeaderFacts SavedSweep::Header() const
{
    LogText::HeaderFacts facts;
    facts.DnsLookup = stored_.ReverseDNS;
    facts.TimeOut = timeOutText_;
    facts.WriteResult = stored_.WriteResult;
    facts.ResultFileName = stored_.ResFile;
    facts.Ranges = stored_.IpRanges;
    return facts;
}
