// The whole sweep through the main window, with a scripted socket stack, a clock that
// skips the pause after every probe and a scripted resolver.
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Resolver.h"
#include "platform/SocketStack.h"
#include "platform/TMaskEdit.h"
#include "platform/TMemo.h"
#include "platform/TStatusMemo.h"
#include "support/FakeClock.h"
#include "support/FakeResolver.h"
#include "support/FakeSocketStack.h"
#include "support/FormsFixture.h"
#include "support/IcmpPackets.h"
#include "sweep/IdIcmpClient.h"
#include "sweep/SweepEngine.h"
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/Unit3.h"
#include "ui/Unit4.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <future>
#include <deque>
#include <memory>
#include <mutex>

namespace {

using packets::Addr;

class SweepTest : public FormsFixture {
protected:
    void BeforeForms() override
    {
        Clock::Set(&clock);
        SocketStack::Set(&stack);
        Resolver::Set(&resolver);
        stack.onSend = [this](const FakeSocketStack::Sent &s) { answer(s); };
        guiQueueTimer.setInterval(1);
        QObject::connect(&guiQueueTimer, &QTimer::timeout, [] { runGuiQueue(); });
        guiQueueTimer.start();
    }
    void TearDown() override
    {
        FormsFixture::TearDown();
        Resolver::Set(nullptr);
        SocketStack::Set(nullptr);
        Clock::Set(nullptr);
    }

    // Alive addresses answer 3 ms after the request; failing ones end the wait with
    // a socket error; the rest stay silent.
    void answer(const FakeSocketStack::Sent &s)
    {
        const QString to = IpAddress(s.address);
        if (alive.contains(to)) {
            const QByteArray &req = s.bytes;
            stack.Arrive(3, packets::IPv4(s.address, Addr("192.0.2.1"),
                                          packets::Icmp(0, 0, req.mid(4, 4), req.mid(8))));
        } else if (failing.contains(to)) {
            stack.ArriveError(1, 10051);
        }
        if (onProbe) onProbe(to);
    }
    static QString IpAddress(std::uint32_t a)
    {
        return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 255).arg((a >> 8) & 255).arg(a & 255);
    }

    // The log's lines without their date-time text.
    static QStringList LogEvents()
    {
        QStringList out;
        for (const QString &line : Form1->Status->Lines.Lines) {
            const qsizetype tab = line.indexOf(u'\t');
            out.append(tab > 0 ? line.mid(tab + 1) : line);
        }
        return out;
    }
    QStringList sentTo() const
    {
        QStringList out;
        for (const auto &s : stack.sent) out.append(IpAddress(s.address));
        return out;
    }
    // Clicks "Start &Ping" and lets the event loop run until the sweep has ended.
    static void sweep()
    {
        Application::Get().Guard([] { Form1->ScanBtnClick(); });
        finishSweep();
    }
    static void finishSweep()
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !Form1->Scanning; }, 30'000)) << "the sweep ends";
    }
    // Runs `what` on the GUI thread and waits for it, from the engine's thread: the
    // engine goes on only once the window has handled it, as a user's click would be.
    // (Handed over through a mutex rather than Qt's event queue, so that the thread
    // sanitizer sees the handover.)
    static void onGuiThread(const std::function<void()> &what)
    {
        const auto handled = std::make_shared<std::promise<void>>();
        std::future<void> done = handled->get_future();
        {
            const std::lock_guard lock(guiMutex);
            guiQueue.emplace_back(what, handled);
        }
        done.wait();
    }
    // Runs on the GUI thread, from a timer, what the engine's thread asked for.
    static void runGuiQueue()
    {
        std::deque<std::pair<std::function<void()>, std::shared_ptr<std::promise<void>>>> due;
        {
            const std::lock_guard lock(guiMutex);
            due.swap(guiQueue);
        }
        for (auto &[what, handled] : due) {
            what();
            handled->set_value();
        }
    }
    static inline std::mutex guiMutex;
    static inline std::deque<std::pair<std::function<void()>, std::shared_ptr<std::promise<void>>>> guiQueue;
    QTimer guiQueueTimer;

    FakeClock clock;
    FakeSocketStack stack{clock};
    FakeResolver resolver;
    QSet<QString> alive, failing;
    std::function<void(const QString &)> onProbe;
};

TEST_F(SweepTest, SortsAddressesLogsEveryStepAndWritesTheAddressList)
{
    alive = {"192.0.2.1", "192.0.2.3"};
    failing = {"192.0.2.4"};
    resolver.names[Addr("192.0.2.1")] = "gw.example.net";
    Form1->WriteLogChk->setChecked(true);
    Form1->TimeOutEdt->SetText("300");
    PutRanges({"192.0.2.1 - 192.0.2.4", "192.0.2.9 - 192.0.2.8"});
    const std::uint64_t before = clock.now;

    sweep();

    EXPECT_EQ(dialogs.Errors(), QStringList());
    EXPECT_EQ(Form1->Answer->Lines(),
              (QStringList{"192.0.2.1 - gw.example.net", "192.0.2.3 - Authoritative Answer Host not found."}));
    EXPECT_EQ(Form1->NoAnswer->Lines(), (QStringList{"192.0.2.2", "192.0.2.4 - Error", "192.0.2.4"}));
    QStringList results;
    for (int i = 0; i < Form1->ResultFile->count(); ++i) results.append(Form1->ResultFile->item(i)->text());
    EXPECT_EQ(results, (QStringList{"192.0.2.1,gw.example.net", "192.0.2.3,Authoritative Answer Host not found."}));
    EXPECT_EQ(LogEvents(),
              (QStringList{"Ping Started.", "Configuration:", "\tDNS Lookup enabled", "\tPing Time-Out 300 milliseconds",
                           "IP Ranges:", "\t192.0.2.1 - 192.0.2.4", "\t192.0.2.9 - 192.0.2.8",
                           "Ping 192.0.2.1", "Answer", "DNS Lookup 192.0.2.1", "gw.example.net",
                           "Ping 192.0.2.2", "No Answer",
                           "Ping 192.0.2.3", "Answer", "DNS Lookup 192.0.2.3", "Authoritative Answer Host not found.",
                           "Ping 192.0.2.4", "Socket Error # 10051 Network is unreachable.", "No Answer",
                           "Done", " "}));
    // Every event line but the header's own and the final blank carries a time stamp.
    EXPECT_TRUE(Form1->Status->Lines.Lines.first().endsWith("\tPing Started."));
    EXPECT_EQ(Form1->Status->Lines.Lines.last(), " ");
    EXPECT_EQ(TempDir::readBytes(dir.path("ip2ping.txt")),
              QByteArray("192.0.2.1\r\n192.0.2.2\r\n192.0.2.3\r\n192.0.2.4\r\n"));
    EXPECT_EQ(TStringList::Decode(TempDir::readBytes(dir.path("KelvaraLog.txt"))), Form1->Status->Lines.Lines);
    // The echo client got the sweep's settings; the pause follows every completed probe only.
    // Every request carries 24 bytes of echo data; the pause follows every completed
    // probe only.
    for (const auto &sent : stack.sent) EXPECT_EQ(sent.bytes.size(), 16 + 24);
    EXPECT_EQ(clock.slept, 3u * 2000u);
    EXPECT_GE(clock.now - before, 3u * 2000u + 300u);
    EXPECT_FALSE(Form1->Scanning);
    EXPECT_TRUE(Form1->ScanBtn->isEnabled());
    EXPECT_EQ(Form1->ProgressBar->value(), 0);
    EXPECT_EQ(Application::Get().ScreenCursor(), Application::crDefault);
}

TEST_F(SweepTest, WithoutDnsLookupAndLogOptionTheLinesAreBareAndNoHeaderIsWritten)
{
    alive = {"10.0.0.1"};
    Form1->DNSchk->setChecked(false);
    PutRanges({"10 - 10.0.0.2", "10.0.0.1 - 10.0.0.1"});
    sweep();
    EXPECT_EQ(sentTo(), (QStringList{"10.0.0.0", "10.0.0.1", "10.0.0.2", "10.0.0.1"}));
    EXPECT_EQ(Form1->Answer->Lines(), (QStringList{"10.0.0.1", "10.0.0.1"}));
    EXPECT_EQ(Form1->ResultFile->count(), 2);
    EXPECT_EQ(Form1->ResultFile->item(0)->text(), "10.0.0.1");
    EXPECT_EQ(LogEvents().first(), "Ping 10.0.0.0");
    EXPECT_TRUE(resolver.asked.empty());
}

TEST_F(SweepTest, CancelDuringAddressKEndsTheSweepAfterIt)
{
    PutRanges({"198.51.100.1 - 198.51.100.6"});
    onProbe = [](const QString &address) {
        // The click is handled while address 2 is being probed.
        if (address == "198.51.100.2") onGuiThread([] { Form1->CancelBtn->click(); });
    };
    sweep();
    EXPECT_EQ(sentTo(), (QStringList{"198.51.100.1", "198.51.100.2"}));
    const QStringList log = LogEvents();
    EXPECT_EQ(log.mid(log.size() - 5),
              (QStringList{"Ping 198.51.100.2", "No Answer", "Ping Canceled by user", "Done", " "}));
    EXPECT_EQ(log.count("Ping Canceled by user"), 1);
    EXPECT_EQ(Form1->NoAnswer->Lines(), (QStringList{"198.51.100.1", "198.51.100.2"}));
    EXPECT_TRUE(Form1->CancelPingSendt) << "the flag stays set until the next sweep";
    EXPECT_EQ(clock.slept, 2000u) << "no pause after the cancelled probe";

    onProbe = nullptr;
    stack.sent.clear();
    sweep();
    EXPECT_EQ(stack.sent.size(), 6u) << "the next sweep clears the flag";
}

TEST_F(SweepTest, TheWindowRunsDuringThePauseAndACancelEndsThePause)
{
    // Real pauses: the GUI thread's timers fire while the engine waits its 2,000 ms.
    clock.realPauses = true;
    alive = {"192.0.2.1", "192.0.2.2"};
    Form1->DNSchk->setChecked(false);
    PutRanges({"192.0.2.1 - 192.0.2.2"});
    int ticks = 0;
    QTimer timer;
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        // Cancel once the window has been seen running during the pause.
        if (++ticks == 20) Form1->CancelBtn->click();
    });
    timer.start();
    sweep();
    EXPECT_GE(ticks, 20);
    EXPECT_EQ(sentTo(), QStringList{"192.0.2.1"});
    EXPECT_LT(clock.slept, 2000u) << "the cancel ended the pause";
    const QStringList log = LogEvents();
    EXPECT_EQ(log.mid(log.size() - 4), (QStringList{"Answer", "Ping Canceled by user", "Done", " "}));
}

TEST_F(SweepTest, SweepingStateWhileTheEngineRuns)
{
    PutRanges({"192.0.2.1 - 192.0.2.2"});
    Application::Get().Guard([] { Form1->ScanBtnClick(); });
    // The click handler has returned; the engine probes on its own thread.
    EXPECT_TRUE(Form1->Scanning);
    EXPECT_TRUE(Form1->CancelBtn->isEnabled());
    for (QWidget *w : std::initializer_list<QWidget *>{Form1->ScanBtn, Form1->AddNetBtn, Form1->ImportBtn,
                                                       Form1->DNSchk, Form1->TimeOutEdt})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_EQ(Application::Get().ScreenCursor(), Application::crAppStart);
    // A second click queued before the buttons changed starts nothing.
    Form1->ScanBtnClick();
    finishSweep();
    EXPECT_EQ(stack.sent.size(), 2u);
    EXPECT_FALSE(Form1->CancelBtn->isEnabled());
    EXPECT_EQ(Application::Get().ScreenCursor(), Application::crDefault);
}

TEST_F(SweepTest, RefusalsBeforeAnythingHappens)
{
    PutRanges({"10.0.0.0 - 10.255.255.255", "192.0.2.1 - 192.0.2.1"});
    sweep();
    EXPECT_EQ(dialogs.Errors(), QStringList{"Too many addresses in the IP ranges: 16777217 (at most 16777216)."});

    Form1->IpRangeLst->clear();
    PutRanges({"192.0.2.1 - 192.0.2.1"});
    Form1->WriteResultChk->setChecked(true);
    Form1->ResultFileEdt->clear();
    sweep();
    EXPECT_EQ(dialogs.Errors().last(), "No Result Filename");

    EXPECT_TRUE(Form1->Status->Lines.Lines.isEmpty()) << "nothing logged";
    EXPECT_TRUE(stack.sent.empty());
    EXPECT_FALSE(QFileInfo::exists(dir.path("ip2ping.txt")));
    EXPECT_FALSE(Form1->Scanning);
}

TEST_F(SweepTest, ASlashEightIsTakenAndListedWhole)
{
    PutRanges({"10.0.0.0 - 10.255.255.255"});
    onProbe = [](const QString &) { onGuiThread([] { Form1->CancelBtnClick(); }); };
    sweep();
    EXPECT_EQ(Form1->IPsList().Count(), 16777216u);
    // "10." and three octets and CR LF per line: 7 fixed characters, and the octets'
    // digits (658 over 0..255) in three places.
    EXPECT_EQ(QFileInfo(dir.path("ip2ping.txt")).size(), 16777216LL * 7 + 3LL * 658 * 65536);
    EXPECT_EQ(stack.sent.size(), 1u);
}

TEST_F(SweepTest, EmptyTimeOutEndsInTheConversionErrorAfterTheHeader)
{
    Form1->WriteLogChk->setChecked(true);
    Form1->TimeOutEdt->SetText("");
    PutRanges({"192.0.2.1 - 192.0.2.1"});
    Form1->UpdBtn();
    sweep();
    EXPECT_EQ(dialogs.Errors(), QStringList{"'' is not a valid integer value"});
    EXPECT_EQ(LogEvents().first(), "Ping Started.");
    EXPECT_FALSE(Form1->Scanning);
    EXPECT_TRUE(Form1->ScanBtn->isEnabled());
    EXPECT_TRUE(stack.sent.empty());
}

TEST_F(SweepTest, TimeOutWithBlanksBetweenDigitsIsReadWithoutThem)
{
    Form1->TimeOutEdt->SetText("1 2");
    PutRanges({"192.0.2.1 - 192.0.2.1"});
    sweep();
    EXPECT_EQ(Form1->PingTimeOutValue(), 12);
    EXPECT_EQ(stack.waits.front(), 12);
    EXPECT_EQ(Form1->Engine()->Plan().TimeOutMs, 12);
}

TEST_F(SweepTest, UnwritableAddressListReportsAndReturnsToIdle)
{
    // A folder where the address list should be makes the file impossible to write.
    ASSERT_TRUE(QDir(dir.folder()).mkdir("ip2ping.txt"));
    PutRanges({"192.0.2.1 - 192.0.2.2"});
    sweep();
    ASSERT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_TRUE(dialogs.Errors().first().contains("ip2ping.txt"));
    EXPECT_TRUE(stack.sent.empty()) << "no probe before the list is written";
    EXPECT_FALSE(Form1->Scanning);
    EXPECT_TRUE(Form1->ScanBtn->isEnabled());
    EXPECT_FALSE(Form1->CancelBtn->isEnabled());
    EXPECT_EQ(Form1->ProgressBar->value(), 0);
    EXPECT_EQ(Application::Get().ScreenCursor(), Application::crDefault);
}

TEST_F(SweepTest, ResultFileIsWrittenAtTheEnd)
{
    alive = {"192.0.2.7"};
    Form1->DNSchk->setChecked(false);
    Form1->WriteResultChk->setChecked(true);
    Form1->ResultFileEdt->setText(dir.path("result.txt"));
    PutRanges({"192.0.2.6 - 192.0.2.8"});
    sweep();
    EXPECT_EQ(TempDir::readBytes(dir.path("result.txt")), QByteArray("192.0.2.7\r\n"));
}

TEST_F(SweepTest, ProgressBarFollowsTheProbes)
{
    PutRanges({"192.0.2.1 - 192.0.2.3"});
    QList<int> seen;
    QObject::connect(Form1->ProgressBar, &QProgressBar::valueChanged, [&](int v) { seen.append(v); });
    sweep();
    EXPECT_EQ(Form1->ProgressBar->maximum(), 2);
    EXPECT_EQ(Form1->ProgressBar->value(), 0);
    ASSERT_GE(seen.size(), 2);
    EXPECT_EQ(seen.last(), 0) << "back to 0 at the end";
    EXPECT_EQ(*std::max_element(seen.begin(), seen.end()), 2);
}

TEST_F(SweepTest, IPExistsTellsWhetherTheAddressAnswered)
{
    alive = {"192.0.2.2"};
    PutRanges({"192.0.2.1 - 192.0.2.3"});
    sweep();
    EXPECT_TRUE(Form1->IPExists("192.0.2.2"));
    EXPECT_FALSE(Form1->IPExists("192.0.2.1"));
    EXPECT_FALSE(Form1->IPExists("192.0.2.9"));
    EXPECT_EQ(Form1->Results().Count(), 3u);
    EXPECT_EQ(Form1->Results().AnsweredCount(), 1u);
}

TEST_F(SweepTest, CloseDuringASweepCancelsItThenSavesAndEnds)
{
    Form1->WriteLogChk->setChecked(true);
    PutRanges({"192.0.2.1 - 192.0.2.3"});
    bool settingsDuringSweep = true;
    onProbe = [&](const QString &address) {
        if (address == "192.0.2.1") {
            onGuiThread([] { Form1->close(); });
            settingsDuringSweep = QFileInfo::exists(dir.path("Kelvara.ini"));
        }
    };
    sweep();
    EXPECT_FALSE(settingsDuringSweep) << "nothing is saved while the probe in progress runs";
    EXPECT_EQ(stack.sent.size(), 1u) << "the close cancels the sweep";
    EXPECT_TRUE(Application::Get().Terminated()) << "and the program ends after it";
    EXPECT_TRUE(QFileInfo::exists(dir.path("Kelvara.ini")));
    const QStringList log = LogEvents();
    EXPECT_EQ(log.mid(log.size() - 3), (QStringList{"Ping Canceled by user", "Done", " "}));
    EXPECT_EQ(TStringList::Decode(TempDir::readBytes(dir.path("KelvaraLog.txt"))), Form1->Status->Lines.Lines);
}

TEST_F(SweepTest, CloseDuringASweepAsksNoQuestionAndKeepsAnExistingResultFile)
{
    Form1->WriteResultChk->setChecked(true);
    Form1->ResultFileEdt->setText(dir.path("result.txt"));
    TempDir::writeBytes(dir.path("result.txt"), "earlier");
    alive = {"192.0.2.1"};
    PutRanges({"192.0.2.1 - 192.0.2.3"});
    onProbe = [](const QString &address) {
        if (address == "192.0.2.1") onGuiThread([] { Form1->close(); });
    };
    sweep();
    EXPECT_TRUE(Application::Get().Terminated());
    EXPECT_TRUE(dialogs.Messages.empty()) << "no overwrite question while closing";
    EXPECT_EQ(TempDir::readBytes(dir.path("result.txt")), "earlier");
}

TEST_F(SweepTest, TerminatingDuringASweepWaitsForItsEnd)
{
    // The engine sits in the real pause after the first probe when the end comes.
    clock.realPauses = true;
    PutRanges({"192.0.2.1 - 192.0.2.200"});
    Application::Get().Guard([] { Form1->ScanBtnClick(); });
    ASSERT_TRUE(QTest::qWaitFor([] { return Form1->Results().Count() == 1; }, 10'000));
    ASSERT_TRUE(Form1->Scanning);
    // Any other way of ending the program: the sweep is cancelled and its end written.
    EXPECT_TRUE(Application::Get().Terminate());
    EXPECT_FALSE(Form1->Scanning);
    EXPECT_EQ(stack.sent.size(), 1u);
    EXPECT_EQ(LogEvents().last(), " ");
    EXPECT_TRUE(QFileInfo::exists(dir.path("KelvaraLog.txt")));
}

TEST_F(SweepTest, FailedSaveAtShutdownAsksWhetherToQuitWithoutSaving)
{
    ASSERT_TRUE(QDir(dir.folder()).mkdir("Kelvara.ini"));
    dialogs.AnswerYesNo(false);
    EXPECT_FALSE(Application::Get().Terminate());
    ASSERT_EQ(dialogs.Errors().size(), 1u);
    EXPECT_EQ(dialogs.Errors().first(), "Unable to write to " + dir.path("Kelvara.ini"));
    EXPECT_EQ(dialogs.Messages.back().Text, "Quit without saving?");
    EXPECT_FALSE(Application::Get().Terminated()) << "No keeps the window open";

    dialogs.AnswerYesNo(true);
    EXPECT_TRUE(Application::Get().Terminate());
    EXPECT_TRUE(Application::Get().Terminated());
}

TEST_F(SweepTest, FirstStartThenRestartBringsBackSettingsRangesAndLog)
{
    // First start in an empty folder: created values, nothing loaded.
    EXPECT_TRUE(Form1->Status->Lines.Lines.isEmpty());
    EXPECT_EQ(Form1->IpRangeLst->count(), 0);
    EXPECT_EQ(Form1->TimeOutEdt->Text(), "4000");
    EXPECT_FALSE(Form1->ScanBtn->isEnabled());

    alive = {"192.0.2.5"};
    Form1->DNSchk->setChecked(false);
    Form1->TimeOutEdt->SetText("250");
    PutRanges({"192.0.2.5 - 192.0.2.6", "10 - 10.0.0.1"});
    sweep();
    const QStringList log = Form1->Status->Lines.Lines;
    ASSERT_TRUE(Application::Get().Terminate());

    // The next run of the program in the same folder.
    delete Form4;
    delete Form3;
    delete Form2;
    delete Form1;
    Application::Get().Reset();
    Application::Get().SetProgramFolder(dir.folder());
    Form1 = new TForm1;
    Form2 = new TForm2;
    Form3 = new TForm3;
    Form4 = new TForm4;
    EXPECT_EQ(RangeLines(), (QStringList{"192.0.2.5 - 192.0.2.6", "10 - 10.0.0.1"}));
    EXPECT_FALSE(Form1->DNSchk->isChecked());
    EXPECT_EQ(Form1->TimeOutEdt->Text(), "250");
    EXPECT_EQ(Form1->Status->Lines.Lines, log) << "the log saved by the sweep is loaded again";
    EXPECT_TRUE(Form1->ScanBtn->isEnabled());
    EXPECT_EQ(Form1->IdIcmpClient1->wSeqNo(), 3489) << "the echo client starts afresh";
    EXPECT_EQ(Form1->EchoData(), QString(255, u' '));
}

TEST_F(SweepTest, TheSecondSweepMarksNewAndGoneHostsAndLogsThemBeforeDone)
{
    Form1->DNSchk->setChecked(false);
    PutRanges({"192.0.2.1 - 192.0.2.4"});
    alive = {"192.0.2.1", "192.0.2.3"};
    failing = {"192.0.2.4"};
    sweep();
    EXPECT_EQ(Form1->Answer->Lines(), (QStringList{"192.0.2.1", "192.0.2.3"})) << "a first sweep marks nothing";
    // Between the sweeps 192.0.2.1 goes down and 192.0.2.2 and 192.0.2.4 come up.
    alive = {"192.0.2.2", "192.0.2.3", "192.0.2.4"};
    failing.clear();
    sweep();
    EXPECT_EQ(Form1->Answer->Lines(), (QStringList{"192.0.2.2 (new)", "192.0.2.3", "192.0.2.4 (new)"}));
    EXPECT_EQ(Form1->NoAnswer->Lines(), (QStringList{"192.0.2.1 (gone)"}));
    const QStringList log = LogEvents();
    // In address order, just before "Done".
    EXPECT_EQ(log.mid(log.size() - 5),
              (QStringList{"Host gone 192.0.2.1", "New host 192.0.2.2", "New host 192.0.2.4", "Done", " "}));
    // The result list and file stay unmarked.
    EXPECT_EQ(Form1->ResultFile->item(0)->text(), "192.0.2.2");
    EXPECT_TRUE(QFileInfo::exists(dir.path("Kelvara.db")));
    EXPECT_TRUE(dialogs.Errors().isEmpty());
}

TEST_F(SweepTest, WithHistoryOffNothingIsRecordedOrMarked)
{
    Form1->History = false;
    PutRanges({"192.0.2.1 - 192.0.2.1"});
    sweep();
    alive = {"192.0.2.1"};
    sweep();
    EXPECT_EQ(Form1->Answer->Lines().first().endsWith("(new)"), false);
    EXPECT_FALSE(QFileInfo::exists(dir.path("Kelvara.db")));
}

TEST_F(SweepTest, AForeignHistoryFileIsReportedOnceAndTheSweepGoesOn)
{
    TempDir::writeBytes(dir.path("Kelvara.db"), "not a database");
    alive = {"192.0.2.1"};
    Form1->DNSchk->setChecked(false);
    PutRanges({"192.0.2.1 - 192.0.2.2"});
    sweep();
    sweep();
    ASSERT_EQ(dialogs.Errors().size(), 1) << "once a run";
    EXPECT_TRUE(dialogs.Errors().first().contains("is not a Kelvara history database"));
    EXPECT_EQ(Form1->Answer->Lines(), QStringList{"192.0.2.1"});
    EXPECT_EQ(TempDir::readBytes(dir.path("Kelvara.db")), "not a database");
    EXPECT_EQ(LogEvents().last(), " ");
}

} // namespace
