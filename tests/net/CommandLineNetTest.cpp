// The built program's command line end to end, inside a private network namespace:
// `kelvara sweep` run as a process without any display variable, its output in every
// format read back, the filters, the exit statuses, wrong targets and file lines,
// SIGINT and SIGTERM during a paced sweep, the records of `--settings`, the sweep
// history of two sweeps read back with `kelvara changes` and `kelvara history`, and the
// one line that says the right to open ICMP sockets is missing. Sweeps of targets run
// with --no-history: the program folder is the build folder, and no test leaves a
// history there.
#include "NetLab.h"

#include "cli/Rfc4180.h"
#include "support/Isolation.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

const std::string kProgram = KELVARA_BUILD_DIR "/kelvara";

// One run of the program: its exit status (128 + the signal when one ended it),
// standard output and standard error.
struct Ran {
    int status = -1;
    std::string out;
    std::string err;
    bool lineBeforeEnd = false; // a whole result line was read while the program ran
};

struct RunOptions {
    std::string input;         // standard input
    int signalAfterFirstLine = 0; // sent once the first line of output has come
    uid_t user = 0;            // 0: stay root
};

// The environment without any display: the command line must not need one.
std::vector<std::string> HeadlessEnvironment()
{
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM") continue;
        env.push_back(entry);
    }
    return env;
}

std::vector<char *> Pointers(std::vector<std::string> &strings)
{
    std::vector<char *> p;
    for (std::string &s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Looks without reaping, so that the exit status is still there to collect.
bool StillRunning(pid_t pid)
{
    siginfo_t info{};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

Ran RunProgram(std::vector<std::string> args, const RunOptions &options = {})
{
    args.insert(args.begin(), kProgram);
    std::vector<std::string> env = HeadlessEnvironment();
    std::vector<char *> argv = Pointers(args), envp = Pointers(env);
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC)) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        if (options.user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(options.user) != 0 ||
                                  ::setuid(options.user) != 0))
            ::_exit(126);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    (void)!::write(in[1], options.input.data(), options.input.size());
    ::close(in[1]);

    Ran r;
    bool signalled = false;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (::poll(fds, 2, 30'000) <= 0) {
            ::kill(pid, SIGKILL); // hung: the test fails on what it has
            break;
        }
        for (pollfd &f : fds) {
            if (f.fd < 0 || !(f.revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = ::read(f.fd, buffer, sizeof buffer);
            if (n <= 0) {
                ::close(f.fd);
                f.fd = -1;
                --open;
                continue;
            }
            (f.fd == out[0] ? r.out : r.err).append(buffer, std::size_t(n));
        }
        if (!signalled && r.out.find('\n') != std::string::npos) {
            r.lineBeforeEnd = StillRunning(pid);
            if (options.signalAfterFirstLine) ::kill(pid, options.signalAfterFirstLine);
            signalled = true;
        }
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    return r;
}

// Puts a run into the report under `prefix`.
void Report(const Isolation::Child &child, const std::string &prefix, const Ran &r)
{
    child.Put(prefix + ".status", std::to_string(r.status));
    child.Put(prefix + ".out", r.out);
    child.Put(prefix + ".err", r.err);
    child.Put(prefix + ".streamed", r.lineBeforeEnd ? "yes" : "no");
}

QStringList Lines(const std::string &text) { return QString::fromStdString(text).split(u'\n', Qt::SkipEmptyParts); }

QList<QJsonObject> JsonLines(const std::string &text)
{
    QList<QJsonObject> objects;
    for (const QString &line : Lines(text)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
        EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
        objects.append(doc.object());
    }
    return objects;
}

#define SKIP_OR_FAIL(report)                                                                                          \
    if (!(report).skipped.empty()) GTEST_SKIP() << (report).skipped;                                                 \
    ASSERT_EQ((report).failure, "");                                                                                 \
    ASSERT_FALSE((report).Has("exception")) << (report)["exception"]

// The lab's four kinds of address: loopback answers, an address on the silent ifb link
// stays silent, one behind an unreachable route cannot be sent to, the veth
// neighbour answers.
const std::vector<std::string> kLabTargets = {"127.0.0.1", "192.0.2.99", "203.0.113.5", "198.51.100.2"};
const QString kRouteError = "Socket Error # 10065 No route to host.";

TEST(CommandLineNet, EveryFormatReadsBack)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        netlab::Build(child);
        for (const char *format : {"text", "csv", "json"}) {
            std::vector<std::string> args = {"sweep", "--no-history", "-t", "300", "--format", format};
            args.insert(args.end(), kLabTargets.begin(), kLabTargets.end());
            Report(child, format, RunProgram(args));
        }
    });
    SKIP_OR_FAIL(r);

    EXPECT_EQ(r["text.status"], "1") << r["text.err"];
    const QStringList text = Lines(r["text.out"]);
    ASSERT_EQ(text.size(), 4) << r["text.out"];
    EXPECT_TRUE(text[0].startsWith("127.0.0.1 is alive (")) << text[0].toStdString();
    EXPECT_TRUE(text[0].endsWith(" ms)"));
    EXPECT_EQ(text[1], "192.0.2.99 is unreachable");
    EXPECT_EQ(text[2], "203.0.113.5 error: " + kRouteError);
    EXPECT_TRUE(text[3].startsWith("198.51.100.2 is alive (")) << text[3].toStdString();
    EXPECT_TRUE(QString::fromStdString(r["text.err"]).startsWith("kelvara: 4 targets, 2 alive, 1 silent, 1 error in "))
        << r["text.err"];

    EXPECT_EQ(r["csv.status"], "1") << r["csv.err"];
    const auto rows = ReadCsv(QString::fromStdString(r["csv.out"]));
    ASSERT_EQ(rows.size(), 5u) << r["csv.out"];
    EXPECT_EQ(rows[0], QStringList({"address", "verdict", "rtt_ms", "name", "error"}));
    EXPECT_EQ(rows[1][0], "127.0.0.1");
    EXPECT_EQ(rows[1][1], "alive");
    EXPECT_GT(rows[1][2].toDouble(), 0.0);
    EXPECT_EQ(rows[2], QStringList({"192.0.2.99", "silent", "", "", ""}));
    EXPECT_EQ(rows[3], QStringList({"203.0.113.5", "error", "", "", kRouteError}));
    EXPECT_EQ(rows[4][1], "alive");

    EXPECT_EQ(r["json.status"], "1") << r["json.err"];
    EXPECT_EQ(r["json.err"], "");
    const QList<QJsonObject> json = JsonLines(r["json.out"]);
    ASSERT_EQ(json.size(), 5) << r["json.out"];
    EXPECT_EQ(json[0]["verdict"].toString(), "alive");
    EXPECT_GT(json[0]["rtt_ms"].toDouble(), 0.0);
    EXPECT_EQ(json[1], QJsonObject({{"address", "192.0.2.99"}, {"verdict", "silent"}}));
    EXPECT_EQ(json[2], QJsonObject({{"address", "203.0.113.5"}, {"verdict", "error"}, {"error", kRouteError}}));
    EXPECT_EQ(json[3]["address"].toString(), "198.51.100.2");
    const QJsonObject summary = json[4]["summary"].toObject();
    EXPECT_EQ(summary["targets"].toInt(), 4);
    EXPECT_EQ(summary["alive"].toInt(), 2);
    EXPECT_EQ(summary["silent"].toInt(), 1);
    EXPECT_EQ(summary["error"].toInt(), 1);
    EXPECT_EQ(summary["cancelled"], QJsonValue(false));
}

TEST(CommandLineNet, NamesFromTheResolver)
{
    Isolation::Options options;
    options.mountNamespace = true;
    const Isolation::Report r = Isolation::Run(
        [](Isolation::Child &child) {
            netlab::Build(child);
            const netlab::HostsFile hosts(child, "127.0.0.1 localhost\n198.51.100.2 neighbour.example.org\n");
            Report(child, "json", RunProgram({"sweep", "--no-history", "-n", "--format", "json", "127.0.0.1", "198.51.100.2"}));
        },
        options);
    SKIP_OR_FAIL(r);
    EXPECT_EQ(r["json.status"], "0") << r["json.err"];
    const QList<QJsonObject> json = JsonLines(r["json.out"]);
    ASSERT_EQ(json.size(), 3) << r["json.out"];
    EXPECT_EQ(json[0]["name"].toString(), "localhost");
    EXPECT_EQ(json[1]["name"].toString(), "neighbour.example.org");
}

TEST(CommandLineNet, FiltersAndExitStatuses)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        netlab::Build(child);
        std::vector<std::string> alive = {"sweep", "--no-history", "-t", "300", "-a"},
                                 others = {"sweep", "--no-history", "-t", "300", "-u"};
        alive.insert(alive.end(), kLabTargets.begin(), kLabTargets.end());
        others.insert(others.end(), kLabTargets.begin(), kLabTargets.end());
        Report(child, "alive", RunProgram(alive));
        Report(child, "others", RunProgram(others));
        Report(child, "all", RunProgram({"sweep", "--no-history", "127.0.0.1-127.0.0.5", "127.0.0.0/29"}));
        Report(child, "usage", RunProgram({"sweep", "--fast", "127.0.0.1"}));
        Report(child, "command", RunProgram({"ping", "127.0.0.1"}));
        Report(child, "none", RunProgram({"sweep", "bogus", "127.0.0.256"}));
        Report(child, "help", RunProgram({"--help"}));
        Report(child, "version", RunProgram({"--version"}));
        // Without a command the window starts, and that still needs a display.
        Report(child, "window", RunProgram({}));
    });
    SKIP_OR_FAIL(r);

    const QStringList alive = Lines(r["alive.out"]);
    ASSERT_EQ(alive.size(), 2) << r["alive.out"];
    EXPECT_TRUE(alive[0].startsWith("127.0.0.1 is alive"));
    EXPECT_TRUE(alive[1].startsWith("198.51.100.2 is alive"));
    EXPECT_EQ(r["alive.status"], "1");
    EXPECT_EQ(Lines(r["others.out"]), QStringList({"192.0.2.99 is unreachable", "203.0.113.5 error: " + kRouteError}));
    EXPECT_EQ(r["others.status"], "1");

    EXPECT_EQ(r["all.status"], "0") << r["all.err"];
    EXPECT_EQ(Lines(r["all.out"]).size(), 11);

    for (const char *run : {"usage", "command", "none"}) {
        EXPECT_EQ(r[std::string(run) + ".status"], "3") << run;
        EXPECT_EQ(r[std::string(run) + ".out"], "") << run;
    }
    EXPECT_EQ(Lines(r["usage.err"]).size(), 1) << r["usage.err"];
    EXPECT_EQ(Lines(r["command.err"]).size(), 1) << r["command.err"];
    EXPECT_EQ(Lines(r["none.err"]),
              QStringList({"kelvara: wrong target \"bogus\"", "kelvara: wrong target \"127.0.0.256\"",
                           "kelvara: no target could be read"}));

    EXPECT_EQ(r["help.status"], "0");
    EXPECT_NE(r["help.out"].find("kelvara sweep [OPTIONS] [TARGET...]"), std::string::npos);
    EXPECT_NE(r["help.out"].find("Program folder (Kelvara.ini, KelvaraLog.txt, ip2ping.txt, Kelvara.db): " KELVARA_BUILD_DIR
                                 "/"),
              std::string::npos)
        << r["help.out"];
    EXPECT_EQ(r["version.status"], "0");
    EXPECT_EQ(r["version.out"].rfind("kelvara ", 0), 0u);
    EXPECT_EQ(r["window.status"], "1");
    EXPECT_NE(r["window.err"].find("no display available"), std::string::npos) << r["window.err"];
}

TEST(CommandLineNet, WrongTargetsAndFileLinesAreReported)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        char folder[] = "/tmp/kelvara-cli-XXXXXX";
        if (!::mkdtemp(folder)) child.Skip("cannot make a temporary folder");
        const std::string file = std::string(folder) + "/targets.txt";
        FILE *f = std::fopen(file.c_str(), "w");
        std::fputs("127.0.0.2\r\n127.0.0.300\r\n\r\n127.0.0.3-127.0.0.4\r\n", f);
        std::fclose(f);
        RunOptions stdinTargets;
        stdinTargets.input = "127.0.0.9\nnonsense\n";
        Report(child, "run", RunProgram({"sweep", "--no-history", "127.0.0.1", "no.such.host", "-f", file, "-f", "-"}, stdinTargets));
        Report(child, "missing", RunProgram({"sweep", "-f", std::string(folder) + "/missing.txt"}));
        child.Put("file", file);
        std::remove(file.c_str());
        ::rmdir(folder);
    });
    SKIP_OR_FAIL(r);
    EXPECT_EQ(Lines(r["run.out"]).size(), 5) << r["run.out"];
    for (const char *address : {"127.0.0.1 ", "127.0.0.2 ", "127.0.0.3 ", "127.0.0.4 ", "127.0.0.9 "})
        EXPECT_NE(r["run.out"].find(address), std::string::npos) << address;
    const QStringList err = Lines(r["run.err"]);
    ASSERT_EQ(err.size(), 4) << r["run.err"];
    EXPECT_EQ(err[0], "kelvara: wrong target \"no.such.host\"");
    EXPECT_EQ(err[1], QString::fromStdString(r["file"]) + ":2: wrong format: \"127.0.0.300\"");
    EXPECT_EQ(err[2], "<stdin>:2: wrong format: \"nonsense\"");
    EXPECT_TRUE(err[3].startsWith("kelvara: 5 targets, 5 alive, 0 silent, 0 errors in "));
    EXPECT_EQ(r["run.status"], "1") << "every address answered, but lines were wrong";
    EXPECT_EQ(r["missing.status"], "3");
    EXPECT_NE(r["missing.err"].find("missing.txt"), std::string::npos) << r["missing.err"];
}

struct SignalCase {
    const char *name;
    int signal;
    const char *status;
};

class CommandLineSignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(CommandLineSignal, StopsAPacedSweepAndReportsWhatIsKnown)
{
    const int signalNumber = GetParam().signal;
    const Isolation::Report r = Isolation::Run([&](Isolation::Child &child) {
        RunOptions options;
        options.signalAfterFirstLine = signalNumber;
        Report(child, "run", RunProgram({"sweep", "--no-history", "--paced", "--format", "json", "127.0.0.1-127.0.0.5"}, options));
    });
    SKIP_OR_FAIL(r);
    EXPECT_EQ(r["run.status"], GetParam().status) << r["run.err"];
    EXPECT_EQ(r["run.streamed"], "yes") << "the first result came while the sweep still ran";
    const QList<QJsonObject> json = JsonLines(r["run.out"]);
    ASSERT_EQ(json.size(), 2) << "one address, then the summary: " << r["run.out"];
    EXPECT_EQ(json[0]["address"].toString(), "127.0.0.1");
    const QJsonObject summary = json[1]["summary"].toObject();
    EXPECT_EQ(summary["cancelled"], QJsonValue(true));
    EXPECT_EQ(summary["targets"].toInt(), 5);
    EXPECT_EQ(summary["alive"].toInt(), 1);
}

INSTANTIATE_TEST_SUITE_P(CommandLineNet, CommandLineSignal,
                         ::testing::Values(SignalCase{"Interrupt", SIGINT, "130"}, SignalCase{"Terminate", SIGTERM, "143"}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CommandLineNet, SettingsSweepWritesTheRecords)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        char made[] = "/tmp/kelvara-settings-XXXXXX";
        if (!::mkdtemp(made)) child.Skip("cannot make a temporary folder");
        const std::string folder = std::string(made) + "/";
        FILE *ini = std::fopen((folder + "Kelvara.ini").c_str(), "w");
        std::fprintf(ini,
                     "[config]\r\nReverseDNS=0\r\nWriteResult=1\r\nWriteLog=1\r\nPingTimeOut=500\r\n"
                     "ResFile=%sresult.txt\r\nFastSweep=1\r\nProbeRate=1000\r\nRetries=1\r\n"
                     "[IpRange]\r\nR1=127.0.0.1 - 127.0.0.3\r\nR2=127.0.0.5 - 127.0.0.5\r\n",
                     folder.c_str());
        std::fclose(ini);
        FILE *log = std::fopen((folder + "KelvaraLog.txt").c_str(), "w");
        std::fputs("an earlier line\r\n", log);
        std::fclose(log);
        Report(child, "run", RunProgram({"sweep", "--settings", folder}));
        child.Put("history", ::access((folder + "Kelvara.db").c_str(), F_OK) == 0 ? "yes" : "no");
        for (const char *name : {"Kelvara.db-wal", "Kelvara.db-shm", "Kelvara.db"}) std::remove((folder + name).c_str());
        for (const char *name : {"KelvaraLog.txt", "ip2ping.txt", "result.txt"}) {
            std::string text;
            if (FILE *f = std::fopen((folder + name).c_str(), "rb")) {
                char buffer[4096];
                std::size_t n = 0;
                while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
                std::fclose(f);
            }
            child.Put(name, text);
            std::remove((folder + name).c_str());
        }
        std::remove((folder + "Kelvara.ini").c_str());
        ::rmdir(made);
        child.Put("folder", folder);
    });
    SKIP_OR_FAIL(r);
    EXPECT_EQ(r["run.status"], "0") << r["run.err"];
    EXPECT_EQ(Lines(r["run.out"]).size(), 4);
    EXPECT_EQ(r["ip2ping.txt"], "127.0.0.1\r\n127.0.0.2\r\n127.0.0.3\r\n127.0.0.5\r\n");
    EXPECT_EQ(r["history"], "yes") << "recorded in the folder's history";
    EXPECT_EQ(r["result.txt"], "127.0.0.1\r\n127.0.0.2\r\n127.0.0.3\r\n127.0.0.5\r\n");
    QStringList events;
    for (const QString &line : QString::fromStdString(r["KelvaraLog.txt"]).split("\r\n"))
        events.append(line.mid(line.indexOf(u'\t') + 1));
    EXPECT_EQ(events, QStringList({"an earlier line", "Ping Started.", "Configuration:", "Ping Time-Out 500 milliseconds",
                                   "Save Result in File " + QString::fromStdString(r["folder"]) + "result.txt",
                                   "IP Ranges:", "127.0.0.1 - 127.0.0.3", "127.0.0.5 - 127.0.0.5",
                                   "Ping 127.0.0.1", "Answer", "Ping 127.0.0.2", "Answer", "Ping 127.0.0.3", "Answer",
                                   "Ping 127.0.0.5", "Answer", "Done", " ", ""}));
}

// The file's bytes, or "" when it cannot be read.
std::string ReadWhole(const std::string &path)
{
    std::string text;
    if (FILE *f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
        std::fclose(f);
    }
    return text;
}

TEST(CommandLineNet, TheHistoryOfTwoSweepsTellsWhichHostWentAwayAndWhichCame)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        const pid_t neighbour = netlab::Build(child);
        const std::string there = "nsenter -t " + std::to_string(neighbour) + " -n ";
        char made[] = "/tmp/kelvara-cli-history-XXXXXX";
        if (!::mkdtemp(made)) child.Skip("cannot make a temporary folder");
        const std::string folder = std::string(made) + "/";
        FILE *ini = std::fopen((folder + "Kelvara.ini").c_str(), "w");
        std::fputs("[config]\r\nReverseDNS=0\r\nWriteResult=0\r\nPingTimeOut=500\r\nFastSweep=1\r\n"
                   "[IpRange]\r\nR1=127.0.0.1 - 127.0.0.1\r\nR2=198.51.100.2 - 198.51.100.3\r\n",
                   ini);
        std::fclose(ini);
        Report(child, "first", RunProgram({"sweep", "--settings", folder}));
        // The neighbour gives up 198.51.100.2 and takes 198.51.100.3.
        child.Setup(there + "ip addr del 198.51.100.2/24 dev v1");
        child.Setup(there + "ip addr add 198.51.100.3/24 dev v1");
        Report(child, "second", RunProgram({"sweep", "--settings", folder, "--changes", "--format", "csv"}));
        Report(child, "changes", RunProgram({"changes", "--settings", folder, "--format", "json"}));
        Report(child, "history", RunProgram({"history", "198.51.100.2", "--settings", folder, "--format", "csv"}));
        child.Put("log", ReadWhole(folder + "KelvaraLog.txt"));
        for (const char *name : {"Kelvara.db-wal", "Kelvara.db-shm", "Kelvara.db", "Kelvara.ini", "KelvaraLog.txt",
                                 "ip2ping.txt"})
            std::remove((folder + name).c_str());
        child.Put("left", ::rmdir(made) == 0 ? "nothing" : "files");
    });
    SKIP_OR_FAIL(r);
    EXPECT_EQ(r["first.status"], "1") << r["first.err"];
    EXPECT_EQ(Lines(r["first.out"]).size(), 3) << r["first.out"];
    EXPECT_TRUE(QString::fromStdString(r["first.out"]).contains("198.51.100.2 is alive")) << r["first.out"];

    EXPECT_EQ(r["second.status"], "1") << r["second.err"];
    const auto rows = ReadCsv(QString::fromStdString(r["second.out"]));
    ASSERT_EQ(rows.size(), 4u) << r["second.out"];
    EXPECT_EQ(rows[0].last(), "change");
    EXPECT_EQ((QStringList{rows[1][0], rows[1][1], rows[1][5]}), QStringList({"127.0.0.1", "alive", ""}));
    EXPECT_EQ((QStringList{rows[2][0], rows[2][5]}), QStringList({"198.51.100.2", "gone"}));
    EXPECT_NE(rows[2][1], "alive");
    EXPECT_EQ((QStringList{rows[3][0], rows[3][1], rows[3][5]}), QStringList({"198.51.100.3", "alive", "new"}));

    EXPECT_EQ(r["changes.status"], "0") << r["changes.err"];
    EXPECT_EQ(r["changes.err"], "");
    const QList<QJsonObject> changes = JsonLines(r["changes.out"]);
    ASSERT_EQ(changes.size(), 2) << r["changes.out"];
    EXPECT_EQ(changes[0]["address"].toString(), "198.51.100.2");
    EXPECT_EQ(changes[0]["change"].toString(), "gone");
    EXPECT_EQ(changes[1]["address"].toString(), "198.51.100.3");
    EXPECT_EQ(changes[1]["change"].toString(), "new");
    const QDateTime time = QDateTime::fromString(changes[0]["time"].toString(), Qt::ISODateWithMs);
    EXPECT_TRUE(time.isValid()) << r["changes.out"];

    EXPECT_EQ(r["history.status"], "0") << r["history.err"];
    const auto past = ReadCsv(QString::fromStdString(r["history.out"]));
    ASSERT_EQ(past.size(), 3u) << r["history.out"];
    EXPECT_EQ(past[0], QStringList({"time", "verdict", "rtt_ms", "name", "error"}));
    EXPECT_NE(past[1][1], "alive") << "newest first";
    EXPECT_EQ(past[2][1], "alive");
    EXPECT_EQ(QDateTime::fromString(past[1][0], Qt::ISODateWithMs), time) << "the second sweep's start";

    const QString log = QString::fromStdString(r["log"]);
    EXPECT_TRUE(log.contains("\tHost gone 198.51.100.2\r\n")) << r["log"];
    EXPECT_TRUE(log.contains("\tNew host 198.51.100.3\r\n")) << r["log"];
    EXPECT_EQ(r["left"], "nothing");
}

TEST(CommandLineNet, NoRightToOpenIcmpSocketsIsOneLine)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        // No group may open ping sockets in this namespace, and nobody has no raw ones.
        child.WriteFile("/proc/sys/net/ipv4/ping_group_range", "1 0");
        if (::geteuid() != 0) child.Skip("needs root to run the program as nobody");
        RunOptions asNobody;
        asNobody.user = 65534;
        Report(child, "run", RunProgram({"sweep", "--no-history", "127.0.0.0/24"}, asNobody));
    });
    SKIP_OR_FAIL(r);
    EXPECT_EQ(r["run.status"], "4") << r["run.err"];
    EXPECT_EQ(r["run.out"], "");
    const QStringList err = Lines(r["run.err"]);
    ASSERT_EQ(err.size(), 1) << r["run.err"];
    EXPECT_TRUE(err[0].startsWith("kelvara: no right to open ICMP sockets."));
    EXPECT_TRUE(err[0].contains("net.ipv4.ping_group_range"));
    EXPECT_TRUE(err[0].contains("setcap cap_net_raw+ep " + QString::fromStdString(kProgram)));
}

} // namespace
