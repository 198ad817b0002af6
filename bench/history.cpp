// `kelvara history ADDRESS` against a history kept a long time: 100 recorded sweeps of
// the /16 127.0.0.0 - 127.0.255.255 (6,553,600 outcomes), written through SweepHistory
// itself so that the database is the program's own, then
//   build/<preset>/kelvara history 127.0.1.2 --settings FOLDER
// timed from the process's start to its exit: one run to warm the page cache, then the
// median of 5. Prints the figure, the goal (under 50 ms) and the database's size.
//   bench_history [FOLDER]
// A FOLDER that already holds such a history is reused (building one takes minutes);
// without FOLDER a temporary folder is made for the run and removed afterwards.
#include "records/SweepHistory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int kSweeps = 100;
constexpr std::uint32_t kFirst = 0x7F000000; // 127.0.0.0
constexpr std::uint32_t kCount = 65536;
constexpr std::uint32_t kBatch = 8192; // about what the recorder writes per transaction
constexpr int kRuns = 5;
constexpr double kGoalMs = 50;
const char kAsked[] = "127.0.1.2";

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Most hosts answer; a few are silent, a different few in every sweep, and one in
// 1,024 cannot be sent to. Sweeps an hour apart, the last an hour ago.
void build(const QString &fileName)
{
    SweepHistory history(fileName);
    const QDateTime now = QDateTime::currentDateTime();
    const Clock::time_point start = Clock::now();
    std::vector<SweepOutcome> batch(kBatch);
    for (int s = 0; s < kSweeps; ++s) {
        const QDateTime started = now.addSecs(-3600 * (kSweeps - s));
        const qint64 id = history.BeginSweep(started, {QStringLiteral("127.0.0.0 - 127.0.255.255")},
                                             QStringLiteral("timeout=1000 dns=0 fast=1 rate=0 retries=1"));
        std::vector<SweepHistory::ChangeEntry> changes;
        for (std::uint32_t from = 0; from < kCount; from += kBatch) {
            for (std::uint32_t k = 0; k < kBatch; ++k) {
                const std::uint32_t i = from + k;
                SweepOutcome &o = batch[k];
                o = SweepOutcome();
                o.Index = i;
                o.Address = kFirst + i;
                if (i % 1024 == 1023) {
                    o.Result = SweepOutcome::Verdict::Failed;
                    o.Error = QStringLiteral("Socket Error # 10065 No route to host.");
                } else if ((i * 7 + std::uint32_t(s) * 13) % 23 == 0) {
                    o.Result = SweepOutcome::Verdict::Silent;
                } else {
                    o.Result = SweepOutcome::Verdict::Answered;
                    o.RoundTripMs = 0.02 + double(i % 97) / 1000.0;
                }
            }
            const auto found = history.Record(id, batch);
            changes.insert(changes.end(), found.begin(), found.end());
        }
        for (SweepHistory::ChangeEntry &c : changes) c.At = started;
        history.EndSweep(id, started.addSecs(90), false, changes);
        std::fprintf(stderr, "\r  sweep %3d of %d recorded, %zu changes, %.0f s so far", s + 1, kSweeps, changes.size(),
                     secondsSince(start));
        std::fflush(stderr);
    }
    std::fprintf(stderr, "\n");
}

// One run of the program; its wall time in milliseconds, its output in `out`.
double timedRun(const std::string &program, const std::string &folder, std::string &out)
{
    char outName[] = "/tmp/kelvara-bench-out-XXXXXX";
    const int outFd = ::mkstemp(outName);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> args = {program, "history", kAsked, "--settings", folder};
    std::vector<char *> argv;
    for (std::string &a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const Clock::time_point start = Clock::now();
    pid_t pid = 0;
    int status = 0;
    const bool started = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) == 0;
    if (started) ::waitpid(pid, &status, 0);
    const double ms = secondsSince(start) * 1000.0;
    posix_spawn_file_actions_destroy(&actions);

    out.clear();
    ::lseek(outFd, 0, SEEK_SET);
    char buffer[65536];
    for (ssize_t n; (n = ::read(outFd, buffer, sizeof buffer)) > 0;) out.append(buffer, std::size_t(n));
    ::close(outFd);
    ::unlink(outName);
    if (!started || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s did not run to status 0\n", program.c_str());
        return -1;
    }
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString program = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../kelvara"));
    if (!QFileInfo(program).isExecutable()) {
        std::fprintf(stderr, "build %s first\n", qPrintable(program));
        return 1;
    }
    QTemporaryDir temporary;
    QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    if (!folder.endsWith(u'/')) folder += u'/';
    QDir().mkpath(folder);
    const QString fileName = SweepHistory::FileName(folder);

    try {
        qint64 sweeps = 0;
        if (QFileInfo(fileName).size() > 0) sweeps = SweepHistory(fileName).SweepCount();
        if (sweeps >= kSweeps) {
            std::printf("Reusing the history in %s (%lld sweeps)\n", qPrintable(fileName), static_cast<long long>(sweeps));
        } else if (sweeps == 0) {
            std::printf("Recording %d sweeps of 127.0.0.0/16 (%u outcomes) in %s\n", kSweeps, kSweeps * kCount,
                        qPrintable(fileName));
            std::fflush(stdout);
            const Clock::time_point start = Clock::now();
            build(fileName);
            std::printf("  recorded in %.0f s\n", secondsSince(start));
        } else {
            std::fprintf(stderr, "%s holds %lld sweeps: give an empty folder or one with a whole history\n",
                         qPrintable(fileName), static_cast<long long>(sweeps));
            return 1;
        }
    } catch (const SweepHistory::Unusable &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Why()));
        return 1;
    }

    qint64 bytes = 0;
    for (const char *suffix : {"", "-wal", "-shm"}) bytes += QFileInfo(fileName + QLatin1String(suffix)).size();

    const std::string programPath = program.toStdString(), folderPath = folder.toStdString();
    std::string out;
    if (timedRun(programPath, folderPath, out) < 0) return 1;
    const long lines = long(std::count(out.begin(), out.end(), '\n'));
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i) {
        const double ms = timedRun(programPath, folderPath, out);
        if (ms < 0) return 1;
        runs.push_back(ms);
    }
    std::printf("kelvara history %s --settings FOLDER: %ld outcomes printed\n", kAsked, lines);
    std::printf("  runs (ms):");
    for (double ms : runs) std::printf(" %.1f", ms);
    std::sort(runs.begin(), runs.end());
    const double median = runs[kRuns / 2];
    std::printf("\n  median %.1f ms, process start to exit (goal: under %.0f ms: %s)\n", median, kGoalMs,
                median < kGoalMs ? "met" : "missed");
    std::printf("  database: %.1f MB (%lld bytes)\n", double(bytes) / (1024.0 * 1024.0), static_cast<long long>(bytes));
    return 0;
}
