#include "records/Settings.h"

#include "platform/IntegerReading.h"
#include "platform/ProfileFile.h"

#include <QFileInfo>

namespace {
const QString kConfig = QStringLiteral("config");
const QString kIpRange = QStringLiteral("IpRange");
const QString kImport = QStringLiteral("Import");

QString boolText(bool value) { return value ? QStringLiteral("1") : QStringLiteral("0"); }
} // namespace

QString Settings::FileName(const QString &programFolder) { return programFolder + QStringLiteral("Kelvara.ini"); }

bool Settings::BoolValue(const QString &text, bool defaultValue)
{
    return IntegerReading::StrToIntDef(text, defaultValue ? 1 : 0) != 0;
}

int Settings::BoundedValue(const QString &text, int low, int high, int defaultValue)
{
    const std::optional<int> value = IntegerReading::TryStrToInt(text);
    return value && *value >= low && *value <= high ? *value : defaultValue;
}

std::optional<Settings> Settings::Read(const QString &programFolder)
{
    const QString fileName = FileName(programFolder);
    if (!QFileInfo(fileName).isFile()) return std::nullopt;
    const ProfileFile ini(fileName);
    Settings s;
    s.ReverseDNS = BoolValue(ini.ReadString(kConfig, QStringLiteral("ReverseDNS"), QString()), true);
    s.WriteResult = BoolValue(ini.ReadString(kConfig, QStringLiteral("WriteResult"), QString()), true);
    s.ResFile = ini.ReadString(kConfig, QStringLiteral("ResFile"), programFolder + QStringLiteral("Kelvara.log"));
    s.WriteLog = BoolValue(ini.ReadString(kConfig, QStringLiteral("WriteLog"), QString()), false);
    s.PingTimeOut = ini.ReadString(kConfig, QStringLiteral("PingTimeOut"), QStringLiteral("5000"));
    // Key names do not matter: every key of the section is one entry, in file order.
    for (const ProfileFile::KeyValue &kv : ini.ReadSectionValues(kIpRange)) s.IpRanges.append(kv.second);
    s.ImportFile = ini.ReadString(kImport, QStringLiteral("ImportFile"), QStringLiteral("no"));
    const QString fast = ini.ReadString(kConfig, QStringLiteral("FastSweep"), QString());
    s.FastSweep = fast == QStringLiteral("1");
    s.ProbeRate = BoundedValue(ini.ReadString(kConfig, QStringLiteral("ProbeRate"), QString()), 0, kMaxProbeRate, 1000);
    s.Retries = BoundedValue(ini.ReadString(kConfig, QStringLiteral("Retries"), QString()), 0, kMaxRetries, 1);
    s.History = BoundedValue(ini.ReadString(kConfig, QStringLiteral("History"), QString()), 0, 1, 1) == 1;
    s.HistoryDays =
        BoundedValue(ini.ReadString(kConfig, QStringLiteral("HistoryDays"), QString()), 0, kMaxHistoryDays, 90);
    return s;
}

void Settings::Write(const QString &programFolder) const
{
    ProfileFile ini(FileName(programFolder));
    ini.WriteString(kConfig, QStringLiteral("ReverseDNS"), boolText(ReverseDNS));
    ini.WriteString(kConfig, QStringLiteral("WriteResult"), boolText(WriteResult));
    ini.WriteString(kConfig, QStringLiteral("WriteLog"), boolText(WriteLog));
    ini.WriteString(kConfig, QStringLiteral("PingTimeOut"), PingTimeOut);
    if (!ResFile.isEmpty()) ini.WriteString(kConfig, QStringLiteral("ResFile"), ResFile);
    std::vector<ProfileFile::KeyValue> ranges;
    ranges.reserve(std::size_t(IpRanges.size()));
    for (qsizetype i = 0; i < IpRanges.size(); ++i)
        ranges.emplace_back(u'R' + QString::number(i + 1), IpRanges[i]);
    ini.WriteSection(kIpRange, ranges);
    ini.WriteString(kImport, QStringLiteral("ImportFile"), ImportFile.isEmpty() ? QStringLiteral("no") : ImportFile);
    ini.WriteString(kConfig, QStringLiteral("FastSweep"), boolText(FastSweep));
    ini.WriteString(kConfig, QStringLiteral("ProbeRate"), QString::number(ProbeRate));
    ini.WriteString(kConfig, QStringLiteral("Retries"), QString::number(Retries));
    ini.WriteString(kConfig, QStringLiteral("History"), boolText(History));
    ini.WriteString(kConfig, QStringLiteral("HistoryDays"), QString::number(HistoryDays));
}
