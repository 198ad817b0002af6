// `kelvara sweep --settings FOLDER`: the saved ranges swept with the saved options, and
// the records it leaves, compared line for line (time stamps aside) with those the
// window's sweep of the same settings leaves over the same scripted network.
#include "FakeNetwork.h"
#include "MemoryStream.h"
#include "cli/ExitStatus.h"
#include "cli/RunCommandLine.h"
#include "cli/SavedSweep.h"
#include "platform/Application.h"
#include "support/CaseName.h"
#include "support/FormsFixture.h"
#include "support/TempDir.h"
#include "ui/Unit1.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace {

using packets::Addr;

struct Ran {
    int status = -1;
    QString out;
    QString err;
};

Ran SweepSettings(const QString &folder, const QStringList &more = {})
{
    MemoryStream out, err;
    SweepCommand::Streams streams;
    streams.Out = out.File();
    streams.Err = err.File();
    Ran r;
    r.status = RunCommandLine(QStringList{"sweep", "--settings", folder} + more, streams);
    r.out = out.Text();
    r.err = err.Text();
    return r;
}

struct Saved {
    bool fast = true;
    bool dns = true;
    bool writeLog = true;
    bool writeResult = true;
    QString timeOut = "700";
    QStringList ranges = {"192.0.2.1 - 192.0.2.3", "192.0.2.5 - 192.0.2.6", "192.0.2.1 - 192.0.2.1"};
};

QByteArray Ini(const Saved &s, const QString &resultFile)
{
    QString ini = QStringLiteral("[config]\r\nReverseDNS=%1\r\nWriteResult=%2\r\nWriteLog=%3\r\nPingTimeOut=%4\r\n"
                                 "ResFile=%5\r\nFastSweep=%6\r\nProbeRate=0\r\nRetries=1\r\n[IpRange]\r\n")
                      .arg(int(s.dns)).arg(int(s.writeResult)).arg(int(s.writeLog)).arg(s.timeOut, resultFile)
                      .arg(int(s.fast));
    for (qsizetype i = 0; i < s.ranges.size(); ++i) ini += QStringLiteral("R%1=%2\r\n").arg(i + 1).arg(s.ranges[i]);
    return ini.toUtf8();
}

const QByteArray kOldLog = "01/02/2024 10:00:00\tPing Started.\r\nan old line\r\n";

// The lines of a log without their time stamps, the folder written as "FOLDER/".
QStringList Events(const QString &logFile, const QString &folder)
{
    QStringList lines = QString::fromUtf8(TempDir::readBytes(logFile)).split(QStringLiteral("\r\n"));
    for (QString &line : lines) {
        line = line.mid(line.indexOf(u'\t') + 1);
        line.replace(folder, "FOLDER/");
    }
    return lines;
}

// The scripted network of these sweeps: .1 and .3 answer (.1 with a name), .2 is
// silent, .5 cannot be sent to, .6 is unreachable.
void Script(FakeNetwork &net)
{
    net.alive = {Addr("192.0.2.1"), Addr("192.0.2.3")};
    net.failing = {Addr("192.0.2.5")};
    net.unreachable = {Addr("192.0.2.6")};
    net.resolver.names[Addr("192.0.2.1")] = "gw,1.example";
}

struct SavedCase {
    const char *name;
    Saved saved;
};

class SettingsSweepLikeTheWindow : public FormsFixture, public ::testing::WithParamInterface<SavedCase> {
protected:
    void BeforeForms() override
    {
        TempDir::writeBytes(dir.path("Kelvara.ini"), Ini(GetParam().saved, dir.folder() + "result.txt"));
        TempDir::writeBytes(dir.path("KelvaraLog.txt"), kOldLog);
    }
};

TEST_P(SettingsSweepLikeTheWindow, WritesTheSameRecords)
{
    const Saved &saved = GetParam().saved;
    FakeNetwork net;
    Script(net);
    Application::Get().Guard([] { Form1->ScanBtnClick(); });
    ASSERT_TRUE(QTest::qWaitFor([] { return !Form1->Scanning; }, 60'000)) << "the window's sweep ends";
    const std::string windowErrors = dialogs.Errors().join("; ").toStdString();
    const QStringList windowRequests = net.SentTo();
    net.stack.sent.clear();

    TempDir other;
    TempDir::writeBytes(other.path("Kelvara.ini"), Ini(saved, other.folder() + "result.txt"));
    TempDir::writeBytes(other.path("KelvaraLog.txt"), kOldLog);
    const Ran r = SweepSettings(other.folder());
    EXPECT_EQ(r.status, ExitStatus::kNotAllAnswered) << r.err.toStdString();

    EXPECT_EQ(net.SentTo(), windowRequests);
    EXPECT_EQ(Events(other.path("KelvaraLog.txt"), other.folder()), Events(dir.path("KelvaraLog.txt"), dir.folder()))
        << "the window reported: " << windowErrors;
    EXPECT_EQ(TempDir::readBytes(other.path("ip2ping.txt")), TempDir::readBytes(dir.path("ip2ping.txt")));
    EXPECT_EQ(QFileInfo::exists(other.path("result.txt")), saved.writeResult);
    EXPECT_EQ(TempDir::readBytes(other.path("result.txt")), TempDir::readBytes(dir.path("result.txt")));
    EXPECT_EQ(r.out.count(u'\n'), TempDir::readBytes(dir.path("ip2ping.txt")).count('\n'))
        << "and the results on standard output";
}

INSTANTIATE_TEST_SUITE_P(
    SettingsSweep, SettingsSweepLikeTheWindow,
    ::testing::Values(SavedCase{"fast with names log and result", Saved{}},
                      SavedCase{"paced", Saved{false, true, true, true, "700", Saved{}.ranges}},
                      SavedCase{"without names", Saved{true, false, true, true, "700", Saved{}.ranges}},
                      SavedCase{"without header", Saved{true, true, false, true, "700", Saved{}.ranges}},
                      SavedCase{"without result file", Saved{true, true, true, false, "700", Saved{}.ranges}},
                      SavedCase{"time-out as the field shows it", Saved{true, true, true, true, " 7 00ms0", Saved{}.ranges}},
                      SavedCase{"an entry ending below its start gives no address",
                                Saved{true, true, true, true, "700", {"192.0.2.3 - 192.0.2.1", "192.0.2.1 - 192.0.2.2"}}}),
    ByCaseName());

TEST(SettingsSweep, TheRecordsLineForLine)
{
    FakeNetwork net;
    Script(net);
    TempDir dir;
    TempDir::writeBytes(dir.path("Kelvara.ini"), Ini(Saved{}, dir.folder() + "result.txt"));
    TempDir::writeBytes(dir.path("KelvaraLog.txt"), kOldLog);
    TempDir::writeBytes(dir.path("result.txt"), "an earlier result\r\n");
    const Ran r = SweepSettings(dir.folder());
    EXPECT_EQ(r.status, ExitStatus::kNotAllAnswered);
    EXPECT_EQ(Events(dir.path("KelvaraLog.txt"), dir.folder()),
              QStringList({"Ping Started.", "an old line",
                           "Ping Started.", "Configuration:", "DNS Lookup enabled", "Ping Time-Out 700 milliseconds",
                           "Save Result in File FOLDER/result.txt", "IP Ranges:", "192.0.2.1 - 192.0.2.3",
                           "192.0.2.5 - 192.0.2.6", "192.0.2.1 - 192.0.2.1",
                           "Ping 192.0.2.1", "Answer", "DNS Lookup 192.0.2.1", "gw,1.example",
                           "Ping 192.0.2.2", "No Answer",
                           "Ping 192.0.2.3", "Answer", "DNS Lookup 192.0.2.3", "Authoritative Answer Host not found.",
                           "Ping 192.0.2.5", "Socket Error # 10065 No route to host.", "No Answer",
                           "Ping 192.0.2.6", "No Answer",
                           "Ping 192.0.2.1", "Answer", "DNS Lookup 192.0.2.1", "gw,1.example",
                           "Done", " ", ""}));
    EXPECT_EQ(TempDir::readBytes(dir.path("ip2ping.txt")),
              "192.0.2.1\r\n192.0.2.2\r\n192.0.2.3\r\n192.0.2.5\r\n192.0.2.6\r\n192.0.2.1\r\n");
    EXPECT_EQ(TempDir::readBytes(dir.path("result.txt")),
              "192.0.2.1,gw,1.example\r\n192.0.2.3,Authoritative Answer Host not found.\r\n192.0.2.1,gw,1.example\r\n")
        << "an existing result file is replaced without a question";
}

TEST(SettingsSweep, OutputOptionsApply)
{
    FakeNetwork net;
    Script(net);
    TempDir dir;
    TempDir::writeBytes(dir.path("Kelvara.ini"), Ini(Saved{}, dir.folder() + "result.txt"));
    const Ran r = SweepSettings(dir.folder(), {"-a", "--format", "json"});
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_EQ(lines[0], "{\"address\":\"192.0.2.1\",\"verdict\":\"alive\",\"rtt_ms\":3,\"name\":\"gw,1.example\"}");
    const QJsonObject summary = QJsonDocument::fromJson(lines[3].toUtf8()).object()["summary"].toObject();
    EXPECT_EQ(summary["targets"].toInt(), 6);
    EXPECT_EQ(summary["alive"].toInt(), 3);
}

TEST(SettingsSweep, ACancelIsLoggedAsTheWindowLogsIt)
{
    FakeNetwork net;
    net.alive = {Addr("192.0.2.1"), Addr("192.0.2.2"), Addr("192.0.2.3")};
    net.clock.realPauses = true;
    net.onSend = [&](const FakeSocketStack::Sent &) {
        if (net.stack.sent.size() == 1) std::raise(SIGINT);
    };
    TempDir dir;
    Saved saved;
    saved.fast = false;
    saved.dns = false;
    saved.writeLog = false;
    saved.ranges = {"192.0.2.1 - 192.0.2.3"};
    TempDir::writeBytes(dir.path("Kelvara.ini"), Ini(saved, dir.folder() + "result.txt"));
    const Ran r = SweepSettings(dir.folder());
    EXPECT_EQ(r.status, 130);
    EXPECT_EQ(Events(dir.path("KelvaraLog.txt"), dir.folder()),
              QStringList({"Ping 192.0.2.1", "Answer", "Ping Canceled by user", "Done", " ", ""}));
    EXPECT_EQ(TempDir::readBytes(dir.path("result.txt")), "192.0.2.1\r\n");
    EXPECT_TRUE(r.err.contains(", cancelled")) << r.err.toStdString();
}

TEST(SettingsSweep, TheHostsTheHistoryFindsNewOrGoneAreLoggedBeforeDoneAsTheWindowLogsThem)
{
    FakeNetwork net;
    TempDir dir;
    Saved saved;
    saved.dns = false;
    saved.writeLog = false;
    saved.writeResult = false;
    saved.ranges = {"192.0.2.1 - 192.0.2.3"};
    TempDir::writeBytes(dir.path("Kelvara.ini"), Ini(saved, dir.folder() + "result.txt"));
    net.alive = {Addr("192.0.2.1"), Addr("192.0.2.2")};
    SweepSettings(dir.folder());
    net.alive = {Addr("192.0.2.2"), Addr("192.0.2.3")};
    const Ran r = SweepSettings(dir.folder(), {"--changes"});
    EXPECT_EQ(r.out, "192.0.2.1 is unreachable gone\n192.0.2.2 is alive (3.00 ms)\n192.0.2.3 is alive (3.00 ms) new\n");
    const QStringList events = Events(dir.path("KelvaraLog.txt"), dir.folder());
    EXPECT_EQ(events.mid(events.size() - 5), QStringList({"Host gone 192.0.2.1", "New host 192.0.2.3", "Done", " ", ""}));
    EXPECT_EQ(events.count("Done"), 2) << "both sweeps logged";
}

struct RefusedCase {
    const char *name;
    QByteArray ini; // "FOLDER/" stands for the folder; empty: no settings file
    const char *error;
};

class SettingsSweepRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(SettingsSweepRefused, WritesNothingAndEndsWithThree)
{
    FakeNetwork net;
    TempDir dir;
    if (!GetParam().ini.isEmpty())
        TempDir::writeBytes(dir.path("Kelvara.ini"), QByteArray(GetParam().ini).replace("FOLDER/", dir.folder().toUtf8()));
    const Ran r = SweepSettings(dir.folder());
    EXPECT_EQ(r.status, ExitStatus::kBadUsage);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(GetParam().error))) << r.err.toStdString();
    EXPECT_EQ(r.err.count(u'\n'), 1);
    EXPECT_FALSE(QFileInfo::exists(dir.path("KelvaraLog.txt")));
    EXPECT_FALSE(QFileInfo::exists(dir.path("ip2ping.txt")));
    EXPECT_TRUE(net.stack.sent.empty());
}

INSTANTIATE_TEST_SUITE_P(
    SettingsSweep, SettingsSweepRefused,
    ::testing::Values(
        RefusedCase{"no settings file", "", "no settings file"},
        RefusedCase{"no ranges", "[config]\nWriteResult=0\n", "no IP ranges"},
        RefusedCase{"result asked for without a name", "[config]\nWriteResult=1\nResFile=\n[IpRange]\nR1=192.0.2.1 - 192.0.2.1\n",
                    "No Result Filename"},
        RefusedCase{"time-out without digits", "[config]\nWriteResult=0\nPingTimeOut=abc\n[IpRange]\nR1=192.0.2.1 - 192.0.2.1\n",
                    "PingTimeOut"},
        RefusedCase{"too many addresses", "[config]\nWriteResult=0\n[IpRange]\nR1=0.0.0.0 - 1.0.0.1\n",
                    "Too many addresses"}),
    ByCaseName());

TEST(SettingsSweep, AResultFileThatCannotBeWrittenIsFourAfterTheLogIsSaved)
{
    FakeNetwork net;
    net.alive = {Addr("192.0.2.1")};
    TempDir dir;
    Saved saved;
    saved.ranges = {"192.0.2.1 - 192.0.2.1"};
    TempDir::writeBytes(dir.path("Kelvara.ini"), Ini(saved, dir.folder() + "missing/result.txt"));
    const Ran r = SweepSettings(dir.folder());
    EXPECT_EQ(r.status, ExitStatus::kSystemFailure);
    EXPECT_TRUE(r.err.contains("missing/result.txt")) << r.err.toStdString();
    EXPECT_EQ(Events(dir.path("KelvaraLog.txt"), dir.folder()).mid(Events(dir.path("KelvaraLog.txt"), dir.folder()).size() - 3),
              QStringList({"Done", " ", ""}));
}

TEST(SettingsSweep, AnAddressListThatCannotBeWrittenIsFourBeforeAnyRequest)
{
    FakeNetwork net;
    TempDir dir;
    Saved saved;
    saved.ranges = {"192.0.2.1 - 192.0.2.1"};
    TempDir::writeBytes(dir.path("Kelvara.ini"), Ini(saved, dir.folder() + "result.txt"));
    QDir(dir.folder()).mkdir("ip2ping.txt"); // a folder where the file should go
    const Ran r = SweepSettings(dir.folder());
    EXPECT_EQ(r.status, ExitStatus::kSystemFailure);
    EXPECT_TRUE(r.err.contains("ip2ping.txt")) << r.err.toStdString();
    EXPECT_TRUE(net.stack.sent.empty());
}

TEST(SavedSweep, TimeOutAsTheFieldShowsIt)
{
    struct Case {
        const char *stored;
        const char *shown;
    };
    for (const Case &c : {Case{"5000", "5000"}, Case{" 7 00ms0", "7 00"}, Case{"123456", "12345"},
                          Case{"abc", ""}, Case{"  42", "42"}, Case{"4 2 ", "4 2 "}}) {
        EXPECT_EQ(SavedSweep::TimeOutFieldText(c.stored), c.shown) << c.stored;
    }
}

} // namespace
