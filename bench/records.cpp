// What the program keeps and reads, at sizes a long-lived installation reaches: an
// activity log that has grown to a million lines, a settings file with 10,000 ranges,
// an import file of 100,000 lines.
#include "platform/TStringList.h"
#include "records/ImportLine.h"
#include "records/LogText.h"
#include "records/Settings.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString rangeEntry(int i)
{
    return QStringLiteral("10.%1.%2.1 - 10.%1.%2.254").arg((i >> 8) & 0xFF).arg(i & 0xFF);
}

TStringList millionLineLog()
{
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    QDateTime moment(QDate(2024, 3, 5), QTime(9, 0));
    TStringList log;
    log.Lines.reserve(1000000);
    for (int i = 0; log.Lines.size() < 1000000; ++i) {
        moment = moment.addSecs(2);
        log.Lines.append(LogText::EventLine(moment, locale, QStringLiteral("Ping 10.0.%1.%2").arg(i >> 8 & 0xFF).arg(i & 0xFF)));
        log.Lines.append(LogText::EventLine(moment, locale, QStringLiteral("No Answer")));
    }
    return log;
}

} // namespace

static void LogSaveMillionLines(benchmark::State &state)
{
    QTemporaryDir dir;
    const TStringList log = millionLineLog();
    const QString path = dir.filePath(QStringLiteral("KelvaraLog.txt"));
    for (auto _ : state) log.SaveToFile(path);
}
BENCHMARK(LogSaveMillionLines)->Unit(benchmark::kMillisecond);

static void LogLoadMillionLines(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KelvaraLog.txt"));
    millionLineLog().SaveToFile(path);
    for (auto _ : state) {
        TStringList log;
        log.LoadFromFile(path);
        benchmark::DoNotOptimize(log.Lines.size());
    }
}
BENCHMARK(LogLoadMillionLines)->Unit(benchmark::kMillisecond);

static void LogEventLine(benchmark::State &state)
{
    const QLocale locale = QLocale::system();
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 0, 1));
    for (auto _ : state) benchmark::DoNotOptimize(LogText::EventLine(moment, locale, QStringLiteral("Answer")));
}
BENCHMARK(LogEventLine);

static void SettingsWriteTenThousandRanges(benchmark::State &state)
{
    QTemporaryDir dir;
    Settings settings;
    for (int i = 1; i <= 10000; ++i) settings.IpRanges.append(rangeEntry(i));
    settings.ResFile = QStringLiteral("/tmp/result.txt");
    for (auto _ : state) {
        settings.ImportFile = QString::number(state.iterations()); // a real change each time
        settings.Write(dir.path() + u'/');
    }
}
BENCHMARK(SettingsWriteTenThousandRanges)->Unit(benchmark::kMillisecond);

static void SettingsReadTenThousandRanges(benchmark::State &state)
{
    QTemporaryDir dir;
    Settings settings;
    for (int i = 1; i <= 10000; ++i) settings.IpRanges.append(rangeEntry(i));
    settings.Write(dir.path() + u'/');
    for (auto _ : state) benchmark::DoNotOptimize(Settings::Read(dir.path() + u'/'));
}
BENCHMARK(SettingsReadTenThousandRanges)->Unit(benchmark::kMillisecond);

static void ImportReadHundredThousandLines(benchmark::State &state)
{
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines.append(i % 2 ? QStringLiteral("10.%1.%2.0/24").arg(i >> 8 & 0xFF).arg(i & 0xFF)
                           : QStringLiteral("10.%1.%2.9-10.%1.%2.1").arg(i >> 8 & 0xFF).arg(i & 0xFF));
    for (auto _ : state) {
        QStringList entries;
        for (const QString &line : lines) entries.append(ImportLine::Read(line).Entry());
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(ImportReadHundredThousandLines)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
