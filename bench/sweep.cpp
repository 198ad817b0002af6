// The sweep as a whole: how soon a /8 sweep sends its first probe and what its address
// list costs (beside nmap listing the same /8), the overhead of the probe loop over
// its fixed pause, and start-up with a large activity log.
//
//   build/default/bench/bench_sweep                       all of it (about a minute)
//   build/default/bench/bench_sweep --benchmark_filter=Slash8
//
// Nothing here sends a packet anywhere but to 127.0.0.0/8: the /8 sweep runs over a
// socket stack that sends nothing.
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/IcmpSocket.h"
#include "platform/SocketStack.h"
#include "platform/TMaskEdit.h"
#include "platform/TStatusMemo.h"
#include "sweep/IdIcmpClient.h"
#include "sweep/SweepEngine.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Steady = std::chrono::steady_clock;

// Real time; the pause after a probe is skipped.
class NoPauseClock final : public Clock {
public:
    std::uint64_t Ticks64() override { return real.Ticks64(); }
    std::uint32_t ProcessId() override { return real.ProcessId(); }
    void Sleep(std::uint32_t) override {}
    SystemClock real;
};

// A socket that sends nothing and never has anything to read.
class SilentSocket final : public IcmpSocket {
public:
    explicit SilentSocket(std::uint16_t id) : id_(id) {}
    Kind SocketKind() const override { return Kind::Raw; }
    std::uint16_t Identifier() const override { return id_; }
    void SetTimeToLive(int) override {}
    std::size_t SendTo(std::span<const std::uint8_t> datagram, std::uint32_t) override { return datagram.size(); }
    bool WaitReadable(int) override { return false; }
    std::size_t ReceiveFrom(std::span<std::uint8_t>, std::uint32_t &) override { return 0; }

private:
    std::uint16_t id_;
};

// Notes the moment of the first probe and asks the sweep to stop after it.
class FirstProbeStack final : public SocketStack {
public:
    QString ResolveHost(const QString &host) override { return host; }
    std::unique_ptr<IcmpSocket> OpenIcmp(int, std::uint16_t identifier) override
    {
        // On the engine's thread, which Form1 started after setting its engine.
        firstProbe = Steady::now();
        Form1->Engine()->Cancel();
        return std::make_unique<SilentSocket>(identifier);
    }
    Steady::time_point firstProbe;
};

struct Program {
    explicit Program(const QString &folder)
    {
        Application::Get().SetProgramFolder(folder);
        Form1 = new TForm1;
    }
    ~Program()
    {
        delete Form1;
        Form1 = nullptr;
        Application::Get().Reset();
    }
};

void ClickToFirstProbeSlash8(benchmark::State &state)
{
    QTemporaryDir dir;
    NoPauseClock clock;
    FirstProbeStack stack;
    Clock::Set(&clock);
    SocketStack::Set(&stack);
    Program program(dir.path() + u'/');
    Form1->IpRangeLst->addItem(QStringLiteral("10.0.0.0 - 10.255.255.255"));
    for (auto _ : state) {
        const auto click = Steady::now();
        Form1->ScanBtnClick();
        Form1->Engine()->Wait();
        state.SetIterationTime(std::chrono::duration<double>(stack.firstProbe - click).count());
    }
    state.counters["addresses"] = double(Form1->IPsList().Count());
    state.counters["list_bytes"] = double(Form1->IPsList().MemoryBytes());
    SocketStack::Set(nullptr);
    Clock::Set(nullptr);
}
BENCHMARK(ClickToFirstProbeSlash8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// nmap listing the same /8 without sending anything (-sL -n), for comparison.
void PeerNmapListSlash8(benchmark::State &state)
{
    for (auto _ : state) {
        const auto start = Steady::now();
        const pid_t pid = fork();
        if (pid == 0) {
            const int devnull = ::open("/dev/null", O_WRONLY);
            ::dup2(devnull, 1);
            ::dup2(devnull, 2);
            execlp("nmap", "nmap", "-sL", "-n", "10.0.0.0/8", static_cast<char *>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("nmap did not run (install nmap)");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(Steady::now() - start).count());
        state.counters["max_rss_kib"] = double(usage.ru_maxrss);
    }
}
BENCHMARK(PeerNmapListSlash8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// 20 answering loopback addresses with the real 2,000 ms pause; reported as the
// sweep's time over 20 x (2,000 ms + the median round trip).
void SweepOverheadLoopback(benchmark::State &state)
{
    QTemporaryDir dir;
    Program program(dir.path() + u'/');
    Form1->IpRangeLst->addItem(QStringLiteral("127.0.0.1 - 127.0.0.20"));
    Form1->TimeOutEdt->SetText(QStringLiteral("1000"));
    // No name lookups: they would ask the system's resolver, which may ask the network.
    Form1->DNSchk->setChecked(false);
    // The round trip alone, measured with the same client.
    std::vector<double> rtts;
    TIdIcmpClient probe(nullptr);
    probe.SetPacketSize(24);
    probe.SetReceiveTimeout(1000);
    probe.SetHost(QStringLiteral("127.0.0.1"));
    for (int i = 0; i < 101; ++i) {
        const auto t = Steady::now();
        probe.Ping(QString(255, u' '));
        rtts.push_back(std::chrono::duration<double, std::milli>(Steady::now() - t).count());
    }
    std::nth_element(rtts.begin(), rtts.begin() + 50, rtts.end());
    const double rtt = rtts[50];
    for (auto _ : state) {
        const auto start = Steady::now();
        Form1->ScanBtnClick();
        Form1->Engine()->Wait();
        const double ms = std::chrono::duration<double, std::milli>(Steady::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        state.counters["answered"] = Form1->ResultFile->count();
        state.counters["rtt_ms"] = rtt;
        state.counters["overhead_ratio"] = ms / (20.0 * (2000.0 + rtt));
    }
}
BENCHMARK(SweepOverheadLoopback)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// Start-up (the main window's creation) with a 1,000,000-line activity log beside it.
void StartUpWithMillionLineLog(benchmark::State &state)
{
    QTemporaryDir dir;
    {
        TStringList log;
        log.Lines.reserve(1000000);
        for (int i = 0; i < 1000000; ++i)
            log.Lines.append(QStringLiteral("17/12/2026 10:%1:%2\tPing 192.0.2.%3").arg(i / 60000 % 60).arg(i / 1000 % 60).arg(i % 256));
        log.SaveToFile(dir.filePath(QStringLiteral("KelvaraLog.txt")));
    }
    for (auto _ : state) {
        const auto start = Steady::now();
        Program program(dir.path() + u'/');
        state.SetIterationTime(std::chrono::duration<double>(Steady::now() - start).count());
        state.counters["log_lines"] = double(Form1->Status->Lines.Lines.size());
    }
}
BENCHMARK(StartUpWithMillionLineLog)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
