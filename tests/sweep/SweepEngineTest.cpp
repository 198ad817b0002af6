// The sweep engine without a window: a scripted socket stack, a clock that skips the
// pauses, and a scripted resolver.
#include "platform/ESocketError.h"
#include "platform/IPv4Address.h"
#include "platform/StopSignal.h"
#include "support/FakeClock.h"
#include "support/FakeResolver.h"
#include "support/FakeSocketStack.h"
#include "support/IcmpPackets.h"
#include "sweep/SweepEngine.h"

#include <QTest>
#include <QSet>
#include <gtest/gtest.h>

#include <map>
#include <thread>

namespace {

using packets::Addr;
using Verdict = SweepOutcome::Verdict;

class SweepEngineTest : public ::testing::Test {
protected:
    struct Result {
        std::vector<SweepOutcome> outcomes;
        bool cancelled = false;
        int finished = 0;
        int batches = 0;
        SweepProgress progress;
    };

    void SetUp() override
    {
        stack.onSend = [this](const FakeSocketStack::Sent &s) { answer(s); };
    }

    // Alive addresses answer `delay` ms after each request (a table may set another
    // delay per address); unreachable ones get a host-unreachable about the request
    // from a router; failing ones break the socket's next receive; the rest are silent.
    void answer(const FakeSocketStack::Sent &s)
    {
        if (alive.contains(s.address)) {
            const auto it = delays.find(s.address);
            stack.Arrive(it == delays.end() ? 3 : it->second, ReplyTo(s.bytes, s.address));
        } else if (unreachable.contains(s.address)) {
            stack.Arrive(2, packets::ErrorAbout(Addr("192.0.2.254"), kLocal, 3, 1, AsSent(s.bytes, s.address)));
        } else if (failing.contains(s.address)) {
            stack.ArriveError(1, 10051);
        }
        if (onSend) onSend(s);
    }
    static QByteArray ReplyTo(const QByteArray &request, std::uint32_t from)
    {
        return packets::IPv4(from, kLocal, packets::Icmp(0, 0, request.mid(4, 4), request.mid(8)));
    }
    static QByteArray AsSent(const QByteArray &request, std::uint32_t to)
    {
        return packets::IPv4(kLocal, to, request, 128, {}, 1, 0);
    }

    static SweepPlan Plan(const QStringList &ranges, SweepPlan::Pacing mode = SweepPlan::Pacing::Paced)
    {
        SweepPlan plan;
        plan.Addresses.AddEntries(ranges);
        plan.TimeOutMs = 300;
        plan.Mode = mode;
        plan.EchoData = QByteArray(24, ' ');
        return plan;
    }

    Result Sweep(SweepPlan plan, const std::function<void(SweepEngine &)> &started = {})
    {
        Result r;
        SweepEngine engine(std::move(plan), stack, clock, resolver);
        QObject::connect(&engine, &SweepEngine::OutcomesReady, [&](const QList<SweepOutcome> &batch) {
            ++r.batches;
            r.outcomes.insert(r.outcomes.end(), batch.begin(), batch.end());
        });
        QObject::connect(&engine, &SweepEngine::ProgressChanged, [&](const SweepProgress &p) { r.progress = p; });
        QObject::connect(&engine, &SweepEngine::Finished, [&](bool cancelled) {
            ++r.finished;
            r.cancelled = cancelled;
        });
        engine_ = &engine;
        engine.Start();
        if (started) started(engine);
        engine.Wait();
        engine_ = nullptr;
        EXPECT_FALSE(engine.Running());
        return r;
    }

    static QStringList Texts(const std::vector<SweepOutcome> &outcomes)
    {
        QStringList out;
        for (const SweepOutcome &o : outcomes) {
            QString line = IPv4Address::ToText(o.Address);
            switch (o.Result) {
            case Verdict::Answered: line += " answered"; break;
            case Verdict::Silent: line += " silent"; break;
            case Verdict::Failed: line += " failed: " + o.Error; break;
            }
            if (!o.Name.isEmpty()) line += " " + o.Name;
            out.append(line);
        }
        return out;
    }
    QStringList SentTo() const
    {
        QStringList out;
        for (const auto &s : stack.sent) out.append(IPv4Address::ToText(s.address));
        return out;
    }

    static inline const std::uint32_t kLocal = Addr("192.0.2.100");
    FakeClock clock;
    FakeSocketStack stack{clock};
    FakeResolver resolver;
    QSet<std::uint32_t> alive, unreachable, failing;
    std::map<std::uint32_t, std::uint64_t> delays;
    std::function<void(const FakeSocketStack::Sent &)> onSend;
    SweepEngine *engine_ = nullptr;
};

TEST_F(SweepEngineTest, PacedProbesOneAtATimeWithThePauseAfterEveryCompletedProbe)
{
    alive = {Addr("192.0.2.1"), Addr("192.0.2.3")};
    unreachable = {Addr("192.0.2.5")};
    failing = {Addr("192.0.2.4")};
    // Before each request the previous address has ended: one request in flight at most.
    std::size_t outstandingAtSend = 0;
    onSend = [&](const FakeSocketStack::Sent &) { outstandingAtSend = std::max(outstandingAtSend, stack.sent.size()); };
    const std::uint64_t before = clock.now;

    const Result r = Sweep(Plan({"192.0.2.1 - 192.0.2.5", "192.0.2.9 - 192.0.2.8", "192.0.2.1 - 192.0.2.1"}));

    EXPECT_EQ(Texts(r.outcomes), (QStringList{"192.0.2.1 answered", "192.0.2.2 silent",
                                              "192.0.2.3 answered",
                                              "192.0.2.4 failed: Socket Error # 10051 Network is unreachable.",
                                              "192.0.2.5 silent", "192.0.2.1 answered"}));
    EXPECT_EQ(SentTo(), (QStringList{"192.0.2.1", "192.0.2.2", "192.0.2.3", "192.0.2.4", "192.0.2.5", "192.0.2.1"}));
    for (std::size_t i = 0; i < r.outcomes.size(); ++i) EXPECT_EQ(r.outcomes[i].Index, i);
    EXPECT_EQ(r.finished, 1);
    EXPECT_FALSE(r.cancelled);
    // Five completed probes get the pause; the failed one does not. The silent one waits
    // out its time-out.
    EXPECT_EQ(clock.slept, 5u * 2000u);
    EXPECT_EQ(clock.now - before, 5u * 2000u + 300u + 3u * 3u + 1u + 2u);
    EXPECT_DOUBLE_EQ(r.outcomes[0].RoundTripMs, 3.0);
    EXPECT_EQ(r.progress.Total, 6u);
    EXPECT_EQ(r.progress.Done, 6u);
    EXPECT_EQ(r.progress.Answered, 3u);
    EXPECT_EQ(stack.liveSockets, 0) << "the socket closes with the sweep";
}

TEST_F(SweepEngineTest, RequestsCarryOurIdentifierNewSequenceNumbersAndTheEchoData)
{
    Sweep(Plan({"198.51.100.1 - 198.51.100.3"}));
    ASSERT_EQ(stack.sent.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const QByteArray &req = stack.sent[i].bytes;
        ASSERT_EQ(req.size(), 16 + 24);
        EXPECT_EQ(std::uint8_t(req[0]), 8);
        EXPECT_EQ(req.mid(4, 2), packets::Le16(0xABCD));
        EXPECT_EQ(req.mid(6, 2), packets::Le16(std::uint16_t(3489 + i)));
        EXPECT_EQ(req.mid(16), QByteArray(24, ' '));
        EXPECT_EQ(packets::InternetChecksum(req), 0) << "a valid checksum sums to zero";
    }
    EXPECT_EQ(stack.opens.size(), 1u) << "one socket for the whole sweep";
    EXPECT_EQ(stack.ttls, std::vector<int>{128});
}

TEST_F(SweepEngineTest, NamesOnlyTheAnsweringHostsAndUsesTheErrorTextWhereThereIsNone)
{
    alive = {Addr("192.0.2.1"), Addr("192.0.2.2")};
    resolver.names[Addr("192.0.2.1")] = "gw.example.net";
    SweepPlan plan = Plan({"192.0.2.1 - 192.0.2.3"});
    plan.ReverseDns = true;
    const Result r = Sweep(plan);
    EXPECT_EQ(Texts(r.outcomes), (QStringList{"192.0.2.1 answered gw.example.net",
                                              "192.0.2.2 answered Authoritative Answer Host not found.",
                                              "192.0.2.3 silent"}));
    EXPECT_EQ(resolver.asked, (std::vector<std::uint32_t>{Addr("192.0.2.1"), Addr("192.0.2.2")}));
}

TEST_F(SweepEngineTest, SendErrorsAndAnUnopenableSocketFailTheirAddresses)
{
    alive = {Addr("192.0.2.1"), Addr("192.0.2.2")};
    stack.failSend = [](std::uint32_t address) { return address == Addr("192.0.2.2") ? 10065 : 0; };
    Result r = Sweep(Plan({"192.0.2.1 - 192.0.2.3"}));
    EXPECT_EQ(Texts(r.outcomes), (QStringList{"192.0.2.1 answered",
                                              "192.0.2.2 failed: Socket Error # 10065 No route to host.",
                                              "192.0.2.3 silent"}));
    EXPECT_EQ(clock.slept, 2u * 2000u) << "no pause after the failed send";

    stack.Reset();
    stack.openError = 10013;
    r = Sweep(Plan({"192.0.2.1 - 192.0.2.2"}));
    EXPECT_EQ(Texts(r.outcomes), (QStringList{"192.0.2.1 failed: Socket Error # 10013 Access denied.",
                                              "192.0.2.2 failed: Socket Error # 10013 Access denied."}));
}

TEST_F(SweepEngineTest, CancelDuringAProbeEndsTheSweepAfterItWithoutThePause)
{
    alive = {Addr("198.51.100.1"), Addr("198.51.100.2"), Addr("198.51.100.3")};
    onSend = [this](const FakeSocketStack::Sent &s) {
        if (s.address == Addr("198.51.100.2")) engine_->Cancel();
    };
    const Result r = Sweep(Plan({"198.51.100.1 - 198.51.100.6"}));
    EXPECT_EQ(Texts(r.outcomes), (QStringList{"198.51.100.1 answered", "198.51.100.2 answered"}))
        << "the probe in progress ends at its reply";
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(clock.slept, 2000u) << "the pause after the cancelled probe is skipped";
    EXPECT_EQ(stack.sent.size(), 2u);
}

TEST_F(SweepEngineTest, CancelDuringAPauseEndsItAtOnce)
{
    alive = {Addr("198.51.100.1"), Addr("198.51.100.2")};
    clock.realPauses = true;
    clock.onSleep = [this](std::uint32_t) {
        // Cancel from another thread while the pause runs.
        std::thread([engine = engine_] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            engine->Cancel();
        }).detach();
    };
    const Result r = Sweep(Plan({"198.51.100.1 - 198.51.100.2"}));
    EXPECT_EQ(Texts(r.outcomes), QStringList{"198.51.100.1 answered"});
    EXPECT_TRUE(r.cancelled);
    EXPECT_LT(clock.slept, 2000u) << "the pause did not run its length";
}

TEST_F(SweepEngineTest, ACancelAtTheLastProbeLeavesNothingUnprobed)
{
    onSend = [this](const FakeSocketStack::Sent &s) {
        if (s.address == Addr("192.0.2.2")) engine_->Cancel();
    };
    const Result r = Sweep(Plan({"192.0.2.1 - 192.0.2.2"}));
    EXPECT_EQ(r.outcomes.size(), 2u);
    EXPECT_FALSE(r.cancelled);
}

TEST_F(SweepEngineTest, AnEmptyPlanEndsAtOnce)
{
    const Result r = Sweep(Plan({"192.0.2.9 - 192.0.2.8"}));
    EXPECT_TRUE(r.outcomes.empty());
    EXPECT_EQ(r.finished, 1);
    EXPECT_FALSE(r.cancelled);
    EXPECT_TRUE(stack.opens.empty());
}

TEST_F(SweepEngineTest, OutcomesArriveInBatchesThroughTheEventLoop)
{
    alive = {Addr("192.0.2.1")};
    SweepEngine engine(Plan({"192.0.2.1 - 192.0.2.3"}), stack, clock, resolver);
    int finished = 0;
    std::size_t outcomes = 0;
    QObject::connect(&engine, &SweepEngine::OutcomesReady,
                     [&](const QList<SweepOutcome> &batch) { outcomes += std::size_t(batch.size()); });
    QObject::connect(&engine, &SweepEngine::Finished, [&](bool) { ++finished; });
    engine.Start();
    EXPECT_TRUE(engine.Running());
    EXPECT_TRUE(QTest::qWaitFor([&] { return finished > 0; }, 10'000));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(outcomes, 3u);
    EXPECT_FALSE(engine.Running());
}

TEST(StopSignalTest, EndsARealPauseAtOnce)
{
    StopSignal stop;
    SystemClock clock;
    std::thread raiser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        stop.Raise();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(clock.Pause(60'000, stop));
    raiser.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
    EXPECT_FALSE(clock.Pause(60'000, stop)) << "raised before: no pause at all";
}

} // namespace
