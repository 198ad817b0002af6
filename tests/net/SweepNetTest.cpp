// Whole sweeps with the real echo client, inside a private network namespace:
// loopback answers, an address on a silent ifb link does not, an address behind an
// unreachable route fails with a socket error, a veth neighbour answers, and names
// come from a hosts file bind-mounted in a private mount namespace.
#include "NetLab.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/TMaskEdit.h"
#include "platform/TMemo.h"
#include "platform/TStatusMemo.h"
#include "support/FormsFixture.h"
#include "support/Isolation.h"
#include "ui/Unit1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <atomic>
#include <chrono>

namespace {

// Real time, but the pause after each probe is only counted, so a sweep of a few
// addresses takes a few hundred milliseconds.
class NoPauseClock final : public Clock {
public:
    std::uint64_t Ticks64() override { return real.Ticks64(); }
    std::uint32_t ProcessId() override { return real.ProcessId(); }
    void Sleep(std::uint32_t milliseconds) override { paused += milliseconds; }
    std::atomic<std::uint64_t> paused{0};
    SystemClock real;
};

std::string Events()
{
    std::string out;
    for (const QString &line : Form1->Status->Lines.Lines) {
        const qsizetype tab = line.indexOf(u'\t');
        out += (tab > 0 ? line.mid(tab + 1) : line).toStdString() + "|";
    }
    return out;
}

// Starts a sweep in the window and lets the event loop run until it has ended.
void Sweep()
{
    Application::Get().Guard([] { Form1->ScanBtnClick(); });
    if (!QTest::qWaitFor([] { return !Form1->Scanning; }, 60'000)) Form1->CancelBtnClick();
}

std::string Joined(const QStringList &lines) { return lines.join(u'|').toStdString(); }

class SweepNetTest : public FormsFixture {};

TEST_F(SweepNetTest, LoopbackSilentUnreachableAndNeighbourWithNames)
{
    Isolation::Options options;
    options.mountNamespace = true;
    const QString folder = dir.folder();
    const Isolation::Report r = Isolation::Run(
        [&](Isolation::Child &child) {
            child.Setup("ip link set lo up");
            netlab::Build(child);
            const netlab::HostsFile hosts(child, "127.0.0.1 localhost\n198.51.100.2 neighbour.example.org\n");

            NoPauseClock clock;
            Clock::Set(&clock);
            Form1->TimeOutEdt->SetText("400");
            Form1->WriteResultChk->setChecked(true);
            Form1->ResultFileEdt->setText(folder + "result.txt");
            Form1->IpRangeLst->addItems({"127.0.0.1 - 127.0.0.1", "192.0.2.99 - 192.0.2.99",
                                         "203.0.113.5 - 203.0.113.5", "198.51.100.2 - 198.51.100.2",
                                         "127.0.0.1 - 127.0.0.1"});
            Sweep();
            Clock::Set(nullptr);

            child.Put("answer", Joined(Form1->Answer->Lines()));
            child.Put("noanswer", Joined(Form1->NoAnswer->Lines()));
            child.Put("log", Events());
            child.Put("paused", std::to_string(clock.paused));
            child.Put("result", TempDir::readBytes(folder + "result.txt").toStdString());
            child.Put("ip2ping", TempDir::readBytes(folder + "ip2ping.txt").toStdString());
        },
        options);
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(dialogs.Errors(), QStringList());
    EXPECT_EQ(r["answer"], "127.0.0.1 - localhost|198.51.100.2 - neighbour.example.org|127.0.0.1 - localhost");
    EXPECT_EQ(r["noanswer"], "192.0.2.99|203.0.113.5 - Error|203.0.113.5");
    EXPECT_EQ(r["log"], "Ping 127.0.0.1|Answer|DNS Lookup 127.0.0.1|localhost|"
                        "Ping 192.0.2.99|No Answer|"
                        "Ping 203.0.113.5|Socket Error # 10065 No route to host.|No Answer|"
                        "Ping 198.51.100.2|Answer|DNS Lookup 198.51.100.2|neighbour.example.org|"
                        "Ping 127.0.0.1|Answer|DNS Lookup 127.0.0.1|localhost|"
                        "Done| |");
    EXPECT_EQ(r["paused"], "8000") << "a pause after each completed probe, none after the failed one";
    EXPECT_EQ(r["result"], "127.0.0.1,localhost\r\n198.51.100.2,neighbour.example.org\r\n127.0.0.1,localhost\r\n");
    EXPECT_EQ(r["ip2ping"], "127.0.0.1\r\n192.0.2.99\r\n203.0.113.5\r\n198.51.100.2\r\n127.0.0.1\r\n");
}

TEST_F(SweepNetTest, TheRealPauseFollowsEveryProbe)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        child.Setup("ip link set lo up");
        Form1->DNSchk->setChecked(false);
        Form1->IpRangeLst->addItems({"127.0.0.1 - 127.0.0.2"});
        const auto start = std::chrono::steady_clock::now();
        Sweep();
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
        child.Put("ms", std::to_string(ms));
        child.Put("answer", Joined(Form1->Answer->Lines()));
    });
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r["answer"], "127.0.0.1|127.0.0.2");
    EXPECT_GE(std::stoll(r["ms"]), 4000) << "two probes, each followed by 2,000 ms";
}

} // namespace
