// The window's line stores: the activity log grows by one line per step of a sweep and
// may hold a million lines when loaded, saved and appended to; the reply lists grow by
// one line per probed address.
#include "platform/TMemo.h"
#include "platform/TStatusMemo.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdlib>

static void StatusAppendMillion(benchmark::State &state)
{
    const QString line = QStringLiteral("17.12.2025 10:00:00  Ping 192.168.100.200");
    for (auto _ : state) {
        TStatusMemo status;
        for (int i = 0; i < 1000000; ++i) status.Lines.Lines.append(line);
        benchmark::DoNotOptimize(status.Lines.Lines.size());
    }
}
BENCHMARK(StatusAppendMillion)->Unit(benchmark::kMillisecond);

static void StatusSaveAndLoadMillion(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("KelvaraLog.txt"));
    TStatusMemo status;
    for (int i = 0; i < 1000000; ++i) status.Lines.Lines.append(QStringLiteral("17.12.2025 10:00:00  Ping 10.0.%1").arg(i));
    for (auto _ : state) {
        status.Lines.SaveToFile(file);
        status.Clear();
        status.Lines.LoadFromFile(file);
    }
}
BENCHMARK(StatusSaveAndLoadMillion)->Unit(benchmark::kMillisecond);

static void ReplyListAdd(benchmark::State &state)
{
    for (auto _ : state) {
        TMemo memo;
        for (int i = 0; i < state.range(0); ++i) memo.Add(QStringLiteral("192.168.%1.%2").arg(i / 256).arg(i % 256));
        benchmark::DoNotOptimize(memo.Count());
    }
}
BENCHMARK(ReplyListAdd)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
