// The sweep engine, fast and paced, with the window and without, beside fping. Run it
// through bench/engine.sh, which makes the private network namespace it needs:
// loopback up, and 198.18.0.0/20 routed into an ifb device that swallows everything.
//
//   bench/engine.sh
//
// Each case runs in a forked child, so that its peak memory is its own:
//   fast /16      127.0.0.0/16 at no rate cap, no names, through the engine alone,
//                 beside `fping -a -r0 -t500 -i0 -g 127.0.0.0/16`
//   window /16    the same /16 through the window (offscreen), with the log and the
//                 lists: peak memory, and the largest delay of a 10 ms timer
//   rate /20      the default rate (1,000 a second) on a silent /20: the measured rate
//                 and the most requests any 10 ms window holds
//   paced 5       5 loopback addresses with the real 2,000 ms pause through the
//                 window: the largest delay of a 10 ms timer, beside the same probes
//                 and pauses run on the GUI thread as the window did before
//   scripted 64K  65,536 scripted outcomes through the window: the timer again
//   history       the fast /16 with and without recording it in the sweep history
//                 (time added, database growth per sweep)
//   history100    one address's history read from 100 recorded /16 sweeps (6.5
//                 million outcomes; building them takes minutes)
//   record        the history's own pace: 65,536 outcomes recorded
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/IcmpSocket.h"
#include "platform/Resolver.h"
#include "platform/SocketStack.h"
#include "platform/TMaskEdit.h"
#include "platform/TStatusMemo.h"
#include "records/HistoryRecorder.h"
#include "records/SweepHistory.h"
#include "sweep/IdIcmpClient.h"
#include "sweep/IcmpEcho.h"
#include "sweep/SweepEngine.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Steady = std::chrono::steady_clock;

// The application object a case needs, made in the forked child that runs it.
template <class App>
struct Program {
    int argc = 1;
    char name[6] = "bench";
    char *argv[2] = {name, nullptr};
    App app{argc, argv};
};

double msSince(Steady::time_point t) { return std::chrono::duration<double, std::milli>(Steady::now() - t).count(); }

// What a child reports: a line of text; the parent adds the child's peak memory.
struct Child {
    std::string text;
    long maxRssKib = 0;
    bool ok = false;
};

Child runChild(const std::function<std::string()> &body)
{
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const std::string text = body();
        (void)::write(fds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    Child c;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) c.text.append(buffer, std::size_t(n));
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    c.maxRssKib = usage.ru_maxrss;
    c.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return c;
}

// The largest lateness of a 10 ms timer on this thread, for as long as it lives.
class TimerWatch {
public:
    TimerWatch()
    {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const auto now = Steady::now();
            worst_ = std::max(worst_, std::chrono::duration<double, std::milli>(now - last_).count() - 10.0);
            last_ = now;
        });
        last_ = Steady::now();
        timer_.start();
    }
    double WorstMs() const { return std::max(worst_, 0.0); }

private:
    QTimer timer_;
    Steady::time_point last_;
    double worst_ = 0;
};

SweepPlan fastPlan(const QString &range, int rate, int retries, int timeOutMs)
{
    SweepPlan plan;
    plan.Addresses.AddEntries({range});
    plan.Mode = SweepPlan::Pacing::Fast;
    plan.Rate = rate;
    plan.Retries = retries;
    plan.TimeOutMs = timeOutMs;
    plan.EchoData = QByteArray(24, ' ');
    return plan;
}

std::string fastSlash16()
{
    Program<QCoreApplication> program;
    const auto start = Steady::now();
    SweepEngine engine(fastPlan(QStringLiteral("127.0.0.0 - 127.0.255.255"), 0, 0, 500), SocketStack::Get(),
                       Clock::Get(), Resolver::Get());
    std::uint64_t answered = 0, total = 0;
    QObject::connect(&engine, &SweepEngine::OutcomesReady, [&](const QList<SweepOutcome> &batch) {
        for (const SweepOutcome &o : batch) answered += o.Answered() ? 1 : 0;
        total += std::uint64_t(batch.size());
    });
    QEventLoop loop;
    QObject::connect(&engine, &SweepEngine::Finished, &loop, &QEventLoop::quit);
    engine.Start();
    loop.exec();
    char line[256];
    std::snprintf(line, sizeof line, "%.0f %llu %llu", msSince(start), (unsigned long long)answered,
                  (unsigned long long)total);
    return line;
}

// The fast /16, recorded in a history at `file` when one is given: the time until the
// last outcome is reported, and until the history has it all.
std::string recordedSlash16(const QString &file)
{
    Program<QCoreApplication> program;
    const auto start = Steady::now();
    SweepEngine engine(fastPlan(QStringLiteral("127.0.0.0 - 127.0.255.255"), 0, 0, 500), SocketStack::Get(),
                       Clock::Get(), Resolver::Get());
    std::unique_ptr<HistoryRecorder> recorder;
    if (!file.isEmpty()) {
        recorder = std::make_unique<HistoryRecorder>(
            HistoryRecorder::Sweep{file, QDateTime::currentDateTime(), {QStringLiteral("127.0.0.0/16")}, QString()});
    }
    std::uint64_t answered = 0;
    QObject::connect(&engine, &SweepEngine::OutcomesReady, [&](const QList<SweepOutcome> &batch) {
        for (const SweepOutcome &o : batch) answered += o.Answered() ? 1 : 0;
        if (recorder) recorder->Add(batch);
    });
    QEventLoop loop;
    QObject::connect(&engine, &SweepEngine::Finished, &loop, &QEventLoop::quit);
    engine.Start();
    loop.exec();
    if (recorder) {
        recorder->Finish(QDateTime::currentDateTime(), false, 0);
        recorder->Wait();
    }
    char line[256];
    std::snprintf(line, sizeof line, "%.0f %llu %s", msSince(start), (unsigned long long)answered,
                  recorder && !recorder->Problem().isEmpty() ? "problem" : "ok");
    return line;
}

// 100 recorded /16 sweeps, then one address's history: the time of the read.
std::string historyOf100Sweeps(const QString &file)
{
    Program<QCoreApplication> program;
    const auto build = Steady::now();
    {
        SweepHistory history(file);
        std::vector<SweepOutcome> outcomes(65536);
        for (int sweep = 0; sweep < 100; ++sweep) {
            for (std::uint32_t i = 0; i < 65536; ++i) {
                SweepOutcome &o = outcomes[i];
                o.Index = i;
                o.Address = 0x7F000000u + i;
                o.Result = (i + std::uint32_t(sweep)) % 7 ? SweepOutcome::Verdict::Answered : SweepOutcome::Verdict::Silent;
                o.RoundTripMs = 0.05;
            }
            const qint64 id = history.BeginSweep(QDateTime::currentDateTime().addSecs(sweep - 100),
                                                 {QStringLiteral("127.0.0.0/16")}, QString());
            const auto changes = history.Record(id, outcomes);
            history.EndSweep(id, QDateTime::currentDateTime(), false, changes);
        }
    }
    const double buildMs = msSince(build);
    const auto start = Steady::now();
    SweepHistory history(file);
    const std::size_t n = history.History(0x7F000102u).size();
    const double readMs = msSince(start);
    char line[256];
    std::snprintf(line, sizeof line, "%.1f %zu %.0f %lld", readMs, n, buildMs,
                  (long long)QFileInfo(file).size() + QFileInfo(file + "-wal").size());
    return line;
}

std::string fpingSlash16()
{
    const auto start = Steady::now();
    FILE *out = ::popen("fping -a -r0 -t500 -i0 -g 127.0.0.0/16 2>/dev/null", "r");
    if (!out) return "0 0";
    int lines = 0;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, out)) ++lines;
    ::pclose(out);
    char line[128];
    std::snprintf(line, sizeof line, "%.0f %d", msSince(start), lines);
    return line;
}

// A main window in a temporary program folder, offscreen.
struct Window {
    QTemporaryDir dir;
    Window()
    {
        Application::Get().SetProgramFolder(dir.path() + u'/');
        Form1 = new TForm1;
        Form1->DNSchk->setChecked(false);
    }
    ~Window()
    {
        delete Form1;
        Form1 = nullptr;
    }
    // Starts the sweep and runs the event loop until it ends; the wall time in ms.
    static double Sweep()
    {
        const auto start = Steady::now();
        Form1->ScanBtnClick();
        while (Form1->Scanning) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return msSince(start);
    }
};

std::string windowSlash16()
{
    Program<QApplication> program;
    Window window;
    Form1->IpRangeLst->addItem(QStringLiteral("127.0.0.0 - 127.0.255.255"));
    Form1->FastSweepChk->setChecked(true);
    Form1->ProbeRate = 0;
    Form1->Retries = 0;
    Form1->TimeOutEdt->SetText(QStringLiteral("500"));
    Form1->UpdBtn();
    TimerWatch watch;
    const double ms = Window::Sweep();
    char line[256];
    std::snprintf(line, sizeof line, "%.0f %zu %.1f %lld", ms, Form1->Results().AnsweredCount(), watch.WorstMs(),
                  (long long)Form1->Status->Lines.Lines.size());
    return line;
}

// The real stack, noting when each request leaves.
class TimedSocket final : public IcmpSocket {
public:
    TimedSocket(std::unique_ptr<IcmpSocket> inner, std::vector<Steady::time_point> &sends)
        : inner_(std::move(inner)), sends_(sends)
    {
    }
    Kind SocketKind() const override { return inner_->SocketKind(); }
    std::uint16_t Identifier() const override { return inner_->Identifier(); }
    void SetTimeToLive(int ttl) override { inner_->SetTimeToLive(ttl); }
    std::size_t SendTo(std::span<const std::uint8_t> datagram, std::uint32_t address) override
    {
        sends_.push_back(Steady::now());
        return inner_->SendTo(datagram, address);
    }
    bool WaitReadable(int ms) override { return inner_->WaitReadable(ms); }
    std::size_t ReceiveFrom(std::span<std::uint8_t> buffer, std::uint32_t &sender) override
    {
        return inner_->ReceiveFrom(buffer, sender);
    }

private:
    std::unique_ptr<IcmpSocket> inner_;
    std::vector<Steady::time_point> &sends_;
};

class TimedStack final : public SocketStack {
public:
    QString ResolveHost(const QString &host) override { return real.ResolveHost(host); }
    std::unique_ptr<IcmpSocket> OpenIcmp(int protocol, std::uint16_t id) override
    {
        return std::make_unique<TimedSocket>(real.OpenIcmp(protocol, id), sends);
    }
    PosixSocketStack real;
    std::vector<Steady::time_point> sends; // written by the engine's thread, read after it ends
};

std::string rateSlash20()
{
    Program<QCoreApplication> program;
    TimedStack stack;
    SweepEngine engine(fastPlan(QStringLiteral("198.18.0.0 - 198.18.15.255"), 1000, 0, 500), stack, Clock::Get(),
                       Resolver::Get());
    std::uint64_t answered = 0;
    QObject::connect(&engine, &SweepEngine::OutcomesReady, [&](const QList<SweepOutcome> &batch) {
        for (const SweepOutcome &o : batch) answered += o.Answered() ? 1 : 0;
    });
    engine.Start();
    engine.Wait();
    const auto &s = stack.sends;
    const double seconds = std::chrono::duration<double>(s.back() - s.front()).count();
    const double rate = double(s.size() - 1) / seconds;
    std::size_t most = 0;
    for (std::size_t i = 0, j = 0; i < s.size(); ++i) {
        while (s[i] - s[j] >= std::chrono::milliseconds(10)) ++j;
        most = std::max(most, i - j + 1);
    }
    char line[256];
    std::snprintf(line, sizeof line, "%zu %.1f %zu %llu", s.size(), rate, most, (unsigned long long)answered);
    return line;
}

std::string paced5()
{
    Program<QApplication> program;
    double before = 0;
    {
        // As the window did it: probe, pause and pump on the GUI thread.
        TimerWatch watch;
        TIdIcmpClient client(nullptr);
        client.SetPacketSize(24);
        client.SetReceiveTimeout(4000);
        SystemClock clock;
        for (int i = 1; i <= 5; ++i) {
            QCoreApplication::processEvents();
            client.SetHost(QStringLiteral("127.0.0.%1").arg(i));
            client.Ping(QString(255, u' '));
            clock.Sleep(2000);
        }
        QCoreApplication::processEvents();
        before = watch.WorstMs();
    }
    Window window;
    Form1->IpRangeLst->addItem(QStringLiteral("127.0.0.1 - 127.0.0.5"));
    Form1->UpdBtn();
    TimerWatch watch;
    const double ms = Window::Sweep();
    char line[256];
    std::snprintf(line, sizeof line, "%.0f %zu %.1f %.1f", ms, Form1->Results().AnsweredCount(), watch.WorstMs(),
                  before);
    return line;
}

// Every request is answered at once: a socket that queues the reply to what it sends.
class EchoingSocket final : public IcmpSocket {
public:
    Kind SocketKind() const override { return Kind::Raw; }
    std::uint16_t Identifier() const override { return 0x4B4C; }
    void SetTimeToLive(int) override {}
    std::size_t SendTo(std::span<const std::uint8_t> d, std::uint32_t address) override
    {
        std::vector<std::uint8_t> reply(20 + d.size());
        reply[0] = 0x45;
        reply[9] = 1;
        for (int i = 0; i < 4; ++i) reply[12 + i] = std::uint8_t(address >> (24 - 8 * i));
        std::memcpy(reply.data() + 20, d.data(), d.size());
        reply[20] = 0; // echo reply
        replies_.push_back(std::move(reply));
        return d.size();
    }
    bool WaitReadable(int) override { return !replies_.empty(); }
    std::size_t ReceiveFrom(std::span<std::uint8_t> buffer, std::uint32_t &sender) override
    {
        if (replies_.empty()) return 0;
        const std::vector<std::uint8_t> r = std::move(replies_.front());
        replies_.pop_front();
        std::memcpy(buffer.data(), r.data(), r.size());
        sender = 0;
        return r.size();
    }

private:
    std::deque<std::vector<std::uint8_t>> replies_;
};

class EchoingStack final : public SocketStack {
public:
    QString ResolveHost(const QString &host) override { return host; }
    std::unique_ptr<IcmpSocket> OpenIcmp(int, std::uint16_t) override { return std::make_unique<EchoingSocket>(); }
};

std::string scripted64k()
{
    Program<QApplication> program;
    EchoingStack stack;
    SocketStack::Set(&stack);
    Window window;
    Form1->IpRangeLst->addItem(QStringLiteral("198.51.0.0 - 198.51.255.255"));
    Form1->FastSweepChk->setChecked(true);
    Form1->ProbeRate = 0;
    Form1->UpdBtn();
    TimerWatch watch;
    const double ms = Window::Sweep();
    char line[256];
    std::snprintf(line, sizeof line, "%.0f %zu %.1f", ms, Form1->Results().AnsweredCount(), watch.WorstMs());
    SocketStack::Set(nullptr);
    return line;
}

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (!std::getenv("KELVARA_IN_NETNS")) {
        std::fputs("run bench/engine.sh: it makes the network namespace these cases need\n", stderr);
        return 1;
    }
    const std::string only = argc > 1 ? argv[1] : "";
    auto want = [&](const char *name) { return only.empty() || only == name; };

    if (want("fast")) {
        const Child k = runChild(fastSlash16);
        const Child f = runChild(fpingSlash16);
        double kms = 0, fms = 0;
        unsigned long long answered = 0, total = 0;
        int fAnswered = 0;
        std::sscanf(k.text.c_str(), "%lf %llu %llu", &kms, &answered, &total);
        std::sscanf(f.text.c_str(), "%lf %d", &fms, &fAnswered);
        std::printf("fast /16, no window     kelvara %7.0f ms %6ld MiB answered %llu of %llu\n", kms,
                    k.maxRssKib / 1024, answered, total);
        std::printf("                        fping   %7.0f ms %6ld MiB answered %d\n", fms, f.maxRssKib / 1024,
                    fAnswered);
        std::printf("                        time ratio kelvara/fping %.2f\n", fms > 0 ? kms / fms : 0.0);
    }
    if (want("window")) {
        const Child w = runChild(windowSlash16);
        double ms = 0, worst = 0;
        unsigned long long answered = 0, logLines = 0;
        std::sscanf(w.text.c_str(), "%lf %llu %lf %llu", &ms, &answered, &worst, &logLines);
        std::printf("window /16, fast        %7.0f ms %6ld MiB answered %llu, log lines %llu, worst 10 ms timer "
                    "delay %.1f ms\n",
                    ms, w.maxRssKib / 1024, answered, logLines, worst);
    }
    if (want("rate")) {
        const Child r = runChild(rateSlash20);
        unsigned long long sends = 0, most = 0, answered = 0;
        double rate = 0;
        std::sscanf(r.text.c_str(), "%llu %lf %llu %llu", &sends, &rate, &most, &answered);
        std::printf("silent /20, 1000/s      %llu requests at %.1f/s (%.2f %% off), most in 10 ms: %llu (share 10), "
                    "answered %llu\n",
                    sends, rate, 100.0 * (rate - 1000.0) / 1000.0, most, answered);
    }
    if (want("paced")) {
        const Child p = runChild(paced5);
        double ms = 0, worst = 0, before = 0;
        unsigned long long answered = 0;
        std::sscanf(p.text.c_str(), "%lf %llu %lf %lf", &ms, &answered, &worst, &before);
        std::printf("paced 5, real pause     %7.0f ms answered %llu, worst 10 ms timer delay %.1f ms "
                    "(on the GUI thread as before: %.1f ms)\n",
                    ms, answered, worst, before);
    }
    if (want("scripted")) {
        const Child s = runChild(scripted64k);
        double ms = 0, worst = 0;
        unsigned long long answered = 0;
        std::sscanf(s.text.c_str(), "%lf %llu %lf", &ms, &answered, &worst);
        std::printf("scripted 65,536         %7.0f ms %6ld MiB answered %llu, worst 10 ms timer delay %.1f ms\n", ms,
                    s.maxRssKib / 1024, answered, worst);
    }
    if (want("record")) {
        // The history's own pace: 65,536 outcomes recorded in batches of 4,096.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Kelvara.db"));
        for (int round = 0; round < 2; ++round) {
            const Child c = runChild([&] {
                Program<QCoreApplication> program;
                SweepHistory history(file);
                std::vector<SweepOutcome> outcomes(4096);
                const auto start = Steady::now();
                const qint64 id = history.BeginSweep(QDateTime::currentDateTime(), {}, QString());
                for (std::uint32_t b = 0; b < 16; ++b) {
                    for (std::uint32_t i = 0; i < 4096; ++i) {
                        outcomes[i].Index = b * 4096 + i;
                        outcomes[i].Address = 0x7F000000u + b * 4096 + i;
                        outcomes[i].Result = SweepOutcome::Verdict::Answered;
                        outcomes[i].RoundTripMs = 0.05;
                    }
                    history.Record(id, outcomes);
                }
                history.EndSweep(id, QDateTime::currentDateTime(), false, {});
                char line[64];
                std::snprintf(line, sizeof line, "%.0f", msSince(start));
                return std::string(line);
            });
            std::printf("record 65,536 outcomes  %s ms (sweep %d of the file)\n", c.text.c_str(), round + 1);
        }
    }
    if (want("history")) {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Kelvara.db"));
        double plain = 0, first = 0, second = 0;
        unsigned long long a = 0;
        std::sscanf(runChild([] { return recordedSlash16(QString()); }).text.c_str(), "%lf %llu", &plain, &a);
        std::sscanf(runChild([&] { return recordedSlash16(file); }).text.c_str(), "%lf", &first);
        const qint64 afterOne = QFileInfo(file).size() + QFileInfo(file + "-wal").size();
        std::sscanf(runChild([&] { return recordedSlash16(file); }).text.c_str(), "%lf", &second);
        const qint64 afterTwo = QFileInfo(file).size() + QFileInfo(file + "-wal").size();
        std::printf("history, fast /16       without %5.0f ms, recorded %5.0f ms (+%.1f %%), second sweep %5.0f ms "
                    "(+%.1f %%); growth per sweep %.1f MiB\n",
                    plain, first, 100.0 * (first - plain) / plain, second, 100.0 * (second - plain) / plain,
                    double(afterTwo - afterOne) / 1048576.0);
    }
    if (want("history100")) {
        QTemporaryDir dir;
        const QString big = dir.filePath(QStringLiteral("Big.db"));
        double readMs = 0, buildMs = 0;
        std::size_t n = 0;
        long long bytes = 0;
        std::sscanf(runChild([&] { return historyOf100Sweeps(big); }).text.c_str(), "%lf %zu %lf %lld", &readMs, &n,
                    &buildMs, &bytes);
        std::printf("history of one address  %.1f ms for %zu outcomes, from 100 /16 sweeps (%.0f MiB, built in %.0f s)\n",
                    readMs, n, double(bytes) / 1048576.0, buildMs / 1000.0);
    }
    return 0;
}
