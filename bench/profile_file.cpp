// The settings file with a long range list: every key is its own access to the file,
// so writing n ranges rewrites the file n times. These show what that costs.
#include "platform/ProfileFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QString rangeEntry(int i)
{
    return QStringLiteral("10.%1.%2.1 - 10.%1.%2.254").arg((i >> 8) & 0xFF).arg(i & 0xFF);
}

void writeRanges(ProfileFile &ini, int n)
{
    ini.EraseSection(QStringLiteral("IpRange"));
    for (int i = 1; i <= n; ++i) ini.WriteString(QStringLiteral("IpRange"), u'R' + QString::number(i), rangeEntry(i));
}

} // namespace

static void ProfileWriteRangesKeyByKey(benchmark::State &state)
{
    const int n = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        ProfileFile ini(dir.filePath(QStringLiteral("Kelvara.ini")));
        ini.WriteString(QStringLiteral("config"), QStringLiteral("WriteLog"), QStringLiteral("1"));
        state.ResumeTiming();
        writeRanges(ini, n);
    }
    state.counters["keys/s"] = benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ProfileWriteRangesKeyByKey)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

static void ProfileWriteRangesAsOneSection(benchmark::State &state)
{
    const int n = int(state.range(0));
    std::vector<ProfileFile::KeyValue> values;
    for (int i = 1; i <= n; ++i) values.emplace_back(u'R' + QString::number(i), rangeEntry(i));
    QTemporaryDir dir;
    ProfileFile ini(dir.filePath(QStringLiteral("Kelvara.ini")));
    ini.WriteString(QStringLiteral("config"), QStringLiteral("WriteLog"), QStringLiteral("1"));
    for (auto _ : state) {
        values[0].second = QString::number(state.iterations()); // a real change each time
        ini.WriteSection(QStringLiteral("IpRange"), values);
    }
}
BENCHMARK(ProfileWriteRangesAsOneSection)->Arg(10000)->Unit(benchmark::kMillisecond);

static void ProfileReadRangeSection(benchmark::State &state)
{
    const int n = int(state.range(0));
    QTemporaryDir dir;
    ProfileFile ini(dir.filePath(QStringLiteral("Kelvara.ini")));
    QFile f(ini.FileName());
    (void)f.open(QIODevice::WriteOnly);
    f.write("[config]\r\nWriteLog=1\r\n[IpRange]\r\n");
    for (int i = 1; i <= n; ++i) f.write(QStringLiteral("R%1=%2\r\n").arg(i).arg(rangeEntry(i)).toUtf8());
    f.close();
    for (auto _ : state) benchmark::DoNotOptimize(ini.ReadSectionValues(QStringLiteral("IpRange")));
}
BENCHMARK(ProfileReadRangeSection)->Arg(10000)->Unit(benchmark::kMillisecond);

static void ProfileReadOneValueOfLargeFile(benchmark::State &state)
{
    QTemporaryDir dir;
    ProfileFile ini(dir.filePath(QStringLiteral("Kelvara.ini")));
    QFile f(ini.FileName());
    (void)f.open(QIODevice::WriteOnly);
    f.write("[IpRange]\r\n");
    for (int i = 1; i <= 10000; ++i) f.write(QStringLiteral("R%1=%2\r\n").arg(i).arg(rangeEntry(i)).toUtf8());
    f.write("[Import]\r\nImportFile=no\r\n");
    f.close();
    for (auto _ : state) benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("Import"), QStringLiteral("ImportFile"), QString()));
}
BENCHMARK(ProfileReadOneValueOfLargeFile)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
