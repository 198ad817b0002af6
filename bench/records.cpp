// What the program keeps and reads, at sizes a long-lived installation reaches: an
// activity log that has grown to a million lines, a settings file with 10,000 ranges,
// an import file of 100,000 lines.
#include "platform/Application.h"
#include "platform/Dialogs.h"
#include "platform/TStringList.h"
#include "records/ImportLine.h"
#include "records/LogText.h"
#include "records/Settings.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

#include <QApplication>
#include <QListWidget>

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Answers the overwrite question with Yes; nothing else is asked of it here.
class YesDialogs final : public Dialogs {
public:
    void ShowError(const QString &) override {}
    bool AskYesNo(const QString &, MsgType) override { return true; }
    bool ExecuteFileDialog(TFileDialog &) override { return false; }
    int ShowModal(TForm &) override { return 1; }
};

QStringList importLines()
{
    QStringList lines;
    for (int i = 0; i < 100000; ++i)
        lines.append(i % 2 ? QStringLiteral("10.%1.%2.0/24").arg(i >> 8 & 0xFF).arg(i & 0xFF)
                           : QStringLiteral("10.%1.%2.9-10.%1.%2.1").arg(i >> 8 & 0xFF).arg(i & 0xFF));
    return lines;
}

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
    const QStringList lines = importLines();
    for (auto _ : state) {
        QStringList entries;
        for (const QString &line : lines) entries.append(ImportLine::Read(line).Entry());
        benchmark::DoNotOptimize(entries.size());
    }
}
BENCHMARK(ImportReadHundredThousandLines)->Unit(benchmark::kMillisecond);

// The whole import of the main window: every line through the range dialog's fields,
// then the range list filled.
static void ImportThroughTheWindowHundredThousandLines(benchmark::State &state)
{
    YesDialogs yes;
    Dialogs::Set(&yes);
    QTemporaryDir dir;
    Application::Get().SetProgramFolder(dir.path() + u'/');
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    Form1->ImportFile = importLines();
    for (auto _ : state) {
        Form1->Import();
        benchmark::DoNotOptimize(Form1->IpRangeLst->count());
    }
    delete Form4;
    delete Form3;
    delete Form2;
    delete Form1;
    Dialogs::Set(nullptr);
}
BENCHMARK(ImportThroughTheWindowHundredThousandLines)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
