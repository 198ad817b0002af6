// Whole headless sweeps through the command line's entry, over a scripted network:
// what reaches standard output and standard error, the exit status, the options
// reaching the engine, and SIGINT and SIGTERM cancelling the sweep.
#include "FakeNetwork.h"
#include "MemoryStream.h"
#include "Rfc4180.h"
#include "cli/ExitStatus.h"
#include "cli/RunCommandLine.h"
#include "support/CaseName.h"
#include "support/TempDir.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <chrono>
#include <csignal>
#include <thread>
#include <gtest/gtest.h>

namespace {

using packets::Addr;

struct Ran {
    int status = -1;
    QString out;
    QString err;
};

class SweepCommandTest : public ::testing::Test {
protected:
    Ran Sweep(const QStringList &args, const QByteArray &input = {}, bool terminal = false)
    {
        MemoryStream out, err;
        InputStream in(input);
        SweepCommand::Streams streams;
        streams.Out = out.File();
        streams.Err = err.File();
        streams.In = in.File();
        streams.ErrIsTerminal = terminal;
        Ran r;
        r.status = RunCommandLine(QStringList{"sweep"} + args, streams, folder.folder());
        r.out = out.Text();
        r.err = err.Text();
        return r;
    }

    // 192.0.2.1 and .4 answer, .2 is silent, .3 cannot be sent to, .5 is unreachable.
    void Mixed()
    {
        net.alive = {Addr("192.0.2.1"), Addr("192.0.2.4")};
        net.failing = {Addr("192.0.2.3")};
        net.unreachable = {Addr("192.0.2.5")};
    }

    static QList<QJsonObject> JsonLines(const QString &text)
    {
        QList<QJsonObject> objects;
        for (const QString &line : text.split(u'\n', Qt::SkipEmptyParts)) {
            QJsonParseError error;
            const QJsonDocument doc = QJsonDocument::fromJson(line.toUtf8(), &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << line.toStdString();
            objects.append(doc.object());
        }
        return objects;
    }

    FakeNetwork net;
    TempDir folder; // the program folder, where the history goes
};

const QString kRouteError = "Socket Error # 10065 No route to host.";

TEST_F(SweepCommandTest, TextOfAMixedSweepInAddressOrder)
{
    Mixed();
    const Ran r = Sweep({"192.0.2.1-192.0.2.5"});
    EXPECT_EQ(r.out, "192.0.2.1 is alive (3.00 ms)\n"
                     "192.0.2.2 is unreachable\n"
                     "192.0.2.3 error: " + kRouteError + "\n"
                     "192.0.2.4 is alive (3.00 ms)\n"
                     "192.0.2.5 is unreachable\n");
    EXPECT_TRUE(QRegularExpression("^kelvara: 5 targets, 2 alive, 2 silent, 1 error in [0-9.]+ s\\n$")
                    .match(r.err).hasMatch())
        << r.err.toStdString();
    EXPECT_EQ(r.status, ExitStatus::kNotAllAnswered);
}

TEST_F(SweepCommandTest, CsvOfAMixedSweepWithNamesReadsBack)
{
    Mixed();
    net.resolver.names[Addr("192.0.2.1")] = "gw, \"main\" ünï";
    const Ran r = Sweep({"--format", "csv", "-n", "192.0.2.1-192.0.2.5"});
    const auto rows = ReadCsv(r.out);
    ASSERT_EQ(rows.size(), 6u) << r.out.toStdString();
    EXPECT_EQ(rows[0], QStringList({"address", "verdict", "rtt_ms", "name", "error"}));
    EXPECT_EQ(rows[1], QStringList({"192.0.2.1", "alive", "3", "gw, \"main\" ünï", ""}));
    EXPECT_EQ(rows[2], QStringList({"192.0.2.2", "silent", "", "", ""}));
    EXPECT_EQ(rows[3], QStringList({"192.0.2.3", "error", "", "", kRouteError}));
    EXPECT_EQ(rows[4], QStringList({"192.0.2.4", "alive", "3", "Authoritative Answer Host not found.", ""}));
    EXPECT_EQ(rows[5], QStringList({"192.0.2.5", "silent", "", "", ""}));
    EXPECT_TRUE(r.err.startsWith("kelvara: 5 targets, 2 alive, 2 silent, 1 error in ")) << r.err.toStdString();
}

TEST_F(SweepCommandTest, JsonOfAMixedSweepReadsBackWithItsSummary)
{
    Mixed();
    net.resolver.names[Addr("192.0.2.4")] = "quote\"back\\slash";
    const Ran r = Sweep({"--format=json", "--dns", "192.0.2.1-192.0.2.5"});
    const QList<QJsonObject> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], QJsonObject({{"address", "192.0.2.1"}, {"verdict", "alive"}, {"rtt_ms", 3},
                                     {"name", "Authoritative Answer Host not found."}}));
    EXPECT_EQ(lines[1], QJsonObject({{"address", "192.0.2.2"}, {"verdict", "silent"}}));
    EXPECT_EQ(lines[2], QJsonObject({{"address", "192.0.2.3"}, {"verdict", "error"}, {"error", kRouteError}}));
    EXPECT_EQ(lines[3], QJsonObject({{"address", "192.0.2.4"}, {"verdict", "alive"}, {"rtt_ms", 3},
                                     {"name", "quote\"back\\slash"}}));
    const QJsonObject summary = lines[5]["summary"].toObject();
    EXPECT_EQ(summary["targets"].toInt(), 5);
    EXPECT_EQ(summary["alive"].toInt(), 2);
    EXPECT_EQ(summary["silent"].toInt(), 2);
    EXPECT_EQ(summary["error"].toInt(), 1);
    EXPECT_EQ(summary["cancelled"], QJsonValue(false));
    EXPECT_TRUE(summary["elapsed_s"].isDouble());
    EXPECT_EQ(r.err, "") << "nothing but the results when all goes well";
    EXPECT_EQ(r.status, ExitStatus::kNotAllAnswered);
}

struct FilterCase {
    const char *name;
    QStringList args;
    QStringList shown;
};

class SweepCommandFilter : public SweepCommandTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(SweepCommandFilter, ShowsItsAddressesAndSummarisesAll)
{
    Mixed();
    const Ran r = Sweep(GetParam().args + QStringList{"--format", "json", "192.0.2.1-192.0.2.5"});
    QList<QJsonObject> lines = JsonLines(r.out);
    ASSERT_FALSE(lines.isEmpty());
    const QJsonObject summary = lines.takeLast()["summary"].toObject();
    QStringList shown;
    for (const QJsonObject &o : lines) shown.append(o["address"].toString());
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(summary["targets"].toInt(), 5);
    EXPECT_EQ(summary["alive"].toInt(), 2);
    EXPECT_EQ(r.status, ExitStatus::kNotAllAnswered);
}

INSTANTIATE_TEST_SUITE_P(
    SweepCommand, SweepCommandFilter,
    ::testing::Values(FilterCase{"everything", {}, {"192.0.2.1", "192.0.2.2", "192.0.2.3", "192.0.2.4", "192.0.2.5"}},
                      FilterCase{"alive", {"-a"}, {"192.0.2.1", "192.0.2.4"}},
                      FilterCase{"long alive", {"--alive"}, {"192.0.2.1", "192.0.2.4"}},
                      FilterCase{"unreachable", {"-u"}, {"192.0.2.2", "192.0.2.3", "192.0.2.5"}},
                      FilterCase{"long unreachable", {"--unreachable"}, {"192.0.2.2", "192.0.2.3", "192.0.2.5"}}),
    ByCaseName());

TEST_F(SweepCommandTest, EveryAddressAnsweringExitsWithZero)
{
    net.alive = {Addr("198.51.100.1"), Addr("198.51.100.2"), Addr("203.0.113.7")};
    const Ran r = Sweep({"198.51.100.0/30", "203.0.113.7"});
    EXPECT_EQ(r.status, ExitStatus::kAllAnswered);
    EXPECT_EQ(r.out.count(u'\n'), 3);
    EXPECT_EQ(net.SentTo(), QStringList({"198.51.100.1", "198.51.100.2", "203.0.113.7"}));
}

TEST_F(SweepCommandTest, AnAddressGivenTwiceIsProbedTwice)
{
    net.alive = {Addr("192.0.2.1")};
    const Ran r = Sweep({"192.0.2.1", "192.0.2.1-192.0.2.2"});
    EXPECT_EQ(r.out, "192.0.2.1 is alive (3.00 ms)\n192.0.2.1 is alive (3.00 ms)\n192.0.2.2 is unreachable\n");
}

TEST_F(SweepCommandTest, WrongTargetsAndFileLinesAreReportedAndTheSweepGoesOn)
{
    net.alive = {Addr("192.0.2.1"), Addr("192.0.2.7"), Addr("192.0.2.8"), Addr("192.0.2.9")};
    TempDir dir;
    const QString file = dir.path("targets.txt");
    TempDir::writeBytes(file, "192.0.2.7\n192.0.2.999\n\n192.0.2.8\n");
    const Ran r = Sweep({"192.0.2.1", "bogus", "-f", file, "--file", "-"}, "nonsense\r\n192.0.2.9\r\n");
    EXPECT_EQ(r.out, "192.0.2.1 is alive (3.00 ms)\n192.0.2.7 is alive (3.00 ms)\n"
                     "192.0.2.8 is alive (3.00 ms)\n192.0.2.9 is alive (3.00 ms)\n");
    const QStringList err = r.err.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(err.size(), 4) << r.err.toStdString();
    EXPECT_EQ(err[0], "kelvara: wrong target \"bogus\"");
    EXPECT_EQ(err[1], file + ":2: wrong format: \"192.0.2.999\"");
    EXPECT_EQ(err[2], "<stdin>:1: wrong format: \"nonsense\"");
    EXPECT_TRUE(err[3].startsWith("kelvara: 4 targets, 4 alive, 0 silent, 0 errors in "));
    EXPECT_EQ(r.status, ExitStatus::kNotAllAnswered) << "every address answered, but a target was wrong";
}

struct UsageCase {
    const char *name;
    QStringList args;
    const char *error;
};

class SweepCommandRefusal : public SweepCommandTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(SweepCommandRefusal, SendsNothingAndEndsWithThree)
{
    TempDir dir;
    TempDir::writeBytes(dir.path("wrong.txt"), "wrong\n\n192.0.2.1 - 192.0.2.2\n");
    QStringList args = GetParam().args;
    args.replaceInStrings("DIR/", dir.folder());
    const Ran r = Sweep(args);
    EXPECT_EQ(r.status, ExitStatus::kBadUsage);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().error))) << r.err.toStdString();
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(net.stack.opens.empty()) << "no socket opened";
    EXPECT_TRUE(net.stack.sent.empty());
}

INSTANTIATE_TEST_SUITE_P(
    SweepCommand, SweepCommandRefusal,
    ::testing::Values(UsageCase{"only wrong targets", {"bogus", "192.0.2.256"}, "kelvara: no target could be read"},
                      UsageCase{"only wrong file lines", {"-f", "DIR/wrong.txt"}, "wrong.txt:3: wrong format"},
                      UsageCase{"empty standard input", {"-f", "-"}, "no target could be read"},
                      UsageCase{"missing file", {"192.0.2.1", "-f", "DIR/missing.txt"}, "missing.txt"},
                      UsageCase{"too many addresses", {"0.0.0.0/7"}, "too many addresses: 33554430"},
                      UsageCase{"too many in all", {"10.0.0.0/8", "192.0.2.1-192.0.2.3"}, "too many addresses"}),
    ByCaseName());

TEST_F(SweepCommandTest, NoRightToOpenIcmpSocketsIsOneLineNamingBothRemedies)
{
    net.stack.openError = 10013;
    const Ran r = Sweep({"192.0.2.0/24"});
    EXPECT_EQ(r.status, ExitStatus::kSystemFailure);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("kelvara: no right to open ICMP sockets."));
    EXPECT_TRUE(r.err.contains("sudo sysctl -w net.ipv4.ping_group_range=\"0 2147483647\""));
    EXPECT_TRUE(r.err.contains("sudo setcap cap_net_raw+ep /")) << "names the program's path";
    EXPECT_TRUE(net.stack.sent.empty());
}

TEST_F(SweepCommandTest, AnotherSocketFailureIsOneLineAndFour)
{
    net.stack.openError = 10047;
    const Ran r = Sweep({"192.0.2.1"});
    EXPECT_EQ(r.status, ExitStatus::kSystemFailure);
    EXPECT_EQ(r.err.count(u'\n'), 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.startsWith("kelvara: cannot open an ICMP socket: Socket Error # 10047 ")) << r.err.toStdString();
}

TEST_F(SweepCommandTest, RetriesAndPacingReachTheEngine)
{
    struct Case {
        QStringList args;
        int requests;     // to the silent 192.0.2.2
        std::uint64_t slept; // pauses after probes
    };
    for (const Case &c : {Case{{}, 2, 0}, Case{{"--retries", "0"}, 1, 0}, Case{{"--retries", "3"}, 4, 0},
                          Case{{"--paced"}, 1, 2u * 2000u}}) {
        net.stack.sent.clear();
        net.clock.slept = 0;
        net.alive = {Addr("192.0.2.1")};
        const Ran r = Sweep(c.args + QStringList{"192.0.2.1-192.0.2.2"});
        EXPECT_EQ(net.SentTo().count("192.0.2.2"), c.requests) << c.args.join(' ').toStdString();
        EXPECT_EQ(net.clock.slept, c.slept) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.out, "192.0.2.1 is alive (3.00 ms)\n192.0.2.2 is unreachable\n");
    }
}

TEST_F(SweepCommandTest, TimeOutAndRateReachTheEngine)
{
    // The fake clock moves only as the engine waits, so the elapsed time tells how long
    // it waited: a silent address its time-out, five requests at 10 a second 400 ms.
    struct Case {
        QStringList args;
        bool allAlive;
        double elapsed;
    };
    for (const Case &c : {Case{{"-t", "700", "--retries", "0", "192.0.2.2"}, false, 0.7},
                          Case{{"-t", "700", "--retries", "2", "192.0.2.2"}, false, 2.1},
                          Case{{"--rate", "10", "192.0.2.1-192.0.2.5"}, true, 0.403},
                          Case{{"--rate", "0", "192.0.2.1-192.0.2.5"}, true, 0.003}}) {
        net.alive.clear();
        if (c.allAlive) {
            for (const char *a : {"192.0.2.1", "192.0.2.2", "192.0.2.3", "192.0.2.4", "192.0.2.5"})
                net.alive.insert(Addr(a));
        }
        const Ran r = Sweep(c.args + QStringList{"--format", "json"});
        const QJsonObject summary = JsonLines(r.out).last()["summary"].toObject();
        EXPECT_DOUBLE_EQ(summary["elapsed_s"].toDouble(), c.elapsed) << c.args.join(' ').toStdString();
    }
}

TEST_F(SweepCommandTest, NamesAreLookedUpOnlyWhenAsked)
{
    net.alive = {Addr("192.0.2.1")};
    net.resolver.names[Addr("192.0.2.1")] = "host.example";
    EXPECT_EQ(Sweep({"192.0.2.1"}).out, "192.0.2.1 is alive (3.00 ms)\n");
    EXPECT_TRUE(net.resolver.asked.empty());
    EXPECT_EQ(Sweep({"-n", "192.0.2.1"}).out, "192.0.2.1 is alive (3.00 ms) host.example\n");
}

TEST_F(SweepCommandTest, RequestsCarryTheWindowsEchoData)
{
    net.alive = {Addr("192.0.2.1")};
    Sweep({"192.0.2.1"});
    ASSERT_EQ(net.stack.sent.size(), 1u);
    EXPECT_EQ(net.stack.sent[0].bytes.mid(16), QByteArray(24, ' '));
}

TEST_F(SweepCommandTest, ProgressLineOnlyOnATerminalAndClearedBeforeTheSummary)
{
    net.alive = {Addr("192.0.2.1"), Addr("192.0.2.2")};
    const Ran plain = Sweep({"192.0.2.1-192.0.2.2"});
    EXPECT_FALSE(plain.err.contains(u'\r'));
    const Ran terminal = Sweep({"192.0.2.1-192.0.2.2"}, {}, true);
    EXPECT_TRUE(terminal.err.startsWith("\r\033[K")) << terminal.err.toStdString();
    EXPECT_TRUE(terminal.err.contains(" done, ")) << terminal.err.toStdString();
    EXPECT_TRUE(terminal.err.contains("\r\033[Kkelvara: 2 targets, 2 alive")) << terminal.err.toStdString();
    EXPECT_EQ(terminal.out, plain.out);
}

TEST_F(SweepCommandTest, OnOneTerminalResultsNeverLandInTheProgressLine)
{
    // Standard output and standard error on the same terminal: one stream records both.
    for (const char *filter : {"-a", "-u"}) {
        net.alive = {Addr("192.0.2.1"), Addr("192.0.2.3")};
        // Each pause takes a little real time, so that outcomes come in several batches
        // with the progress drawn between them.
        net.clock.onSleep = [](std::uint32_t) { std::this_thread::sleep_for(std::chrono::milliseconds(120)); };
        MemoryStream terminal;
        InputStream in({});
        SweepCommand::Streams streams;
        streams.Out = streams.Err = terminal.File();
        streams.In = in.File();
        streams.ErrIsTerminal = streams.OutIsTerminal = true;
        RunCommandLine({"sweep", "--paced", filter, "192.0.2.1-192.0.2.4"}, streams, folder.folder());
        const QString text = terminal.Text();
        const QRegularExpression result("192\\.0\\.2\\.[0-9] (is|error)");
        for (auto it = result.globalMatch(text); it.hasNext();) {
            const qsizetype at = it.next().capturedStart();
            EXPECT_TRUE(at == 0 || text[at - 1] == u'\n' || text.mid(at - 4, 4) == "\r\033[K")
                << filter << ": a result written into the progress line: " << text.toStdString();
        }
        EXPECT_FALSE(text.contains("\r\033[K\r\033[K")) << filter << ": a line cleared for nothing: " << text.toStdString();
        EXPECT_TRUE(text.contains(" done, ")) << text.toStdString();
    }
}

struct SignalCase {
    const char *name;
    int signal;
    int status;
};

class SweepCommandSignal : public SweepCommandTest, public ::testing::WithParamInterface<SignalCase> {};

TEST_P(SweepCommandSignal, CancelsLikeTheCancelButton)
{
    // Paced, with real pauses: the signal comes with the first request, and the pause
    // after its answer ends as soon as the cancel reaches the engine.
    net.alive = {Addr("192.0.2.1"), Addr("192.0.2.2"), Addr("192.0.2.3")};
    net.clock.realPauses = true;
    const int signalNumber = GetParam().signal;
    net.onSend = [&](const FakeSocketStack::Sent &) {
        if (net.stack.sent.size() == 1) std::raise(signalNumber);
    };
    const Ran r = Sweep({"--paced", "--format", "json", "192.0.2.1-192.0.2.3"});
    EXPECT_EQ(r.status, GetParam().status);
    const QList<QJsonObject> lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2) << r.out.toStdString();
    EXPECT_EQ(lines[0]["address"].toString(), "192.0.2.1");
    const QJsonObject summary = lines[1]["summary"].toObject();
    EXPECT_EQ(summary["cancelled"], QJsonValue(true));
    EXPECT_EQ(summary["targets"].toInt(), 3);
    EXPECT_EQ(summary["alive"].toInt(), 1);
    EXPECT_EQ(net.SentTo(), QStringList{"192.0.2.1"}) << "no new request after the signal";

    struct sigaction now {};
    ::sigaction(signalNumber, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL) << "the handler is gone with the sweep";
}

INSTANTIATE_TEST_SUITE_P(SweepCommand, SweepCommandSignal,
                         ::testing::Values(SignalCase{"interrupt", SIGINT, 130}, SignalCase{"terminate", SIGTERM, 143}),
                         ByCaseName());

} // namespace
