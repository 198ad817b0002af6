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

#include <algorithm>
#include <atomic>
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
    std::atomic<bool> pausing{false};
    clock.onSleep = [&](std::uint32_t) { pausing = true; };
    const Result r = Sweep(Plan({"198.51.100.1 - 198.51.100.2"}), [&](SweepEngine &engine) {
        // From this thread, once the engine's thread is in its pause.
        while (!pausing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        engine.Cancel();
    });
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

// ---- Fast sweeps: many requests in flight, sent at a capped rate from one socket.

SweepPlan FastPlan(const QStringList &ranges, int rate, int retries, int timeOutMs = 100)
{
    SweepPlan plan;
    plan.Addresses.AddEntries(ranges);
    plan.TimeOutMs = timeOutMs;
    plan.Mode = SweepPlan::Pacing::Fast;
    plan.Rate = rate;
    plan.Retries = retries;
    plan.EchoData = QByteArray(24, ' ');
    return plan;
}

struct RateCase {
    const char *name;
    int rate;
    int addresses;
    std::uint64_t firstToLastMs; // from the first request to the last
    int mostIn10Ms;              // the most requests any 10 ms may hold
};

class FastSweepRate : public SweepEngineTest, public ::testing::WithParamInterface<RateCase> {};

TEST_P(FastSweepRate, RequestsLeaveAtTheRateWithASmallBurst)
{
    const RateCase &c = GetParam();
    std::vector<std::uint64_t> at;
    onSend = [&](const FakeSocketStack::Sent &) { at.push_back(clock.now); };
    const Result r = Sweep(FastPlan({QString("198.18.0.1 - 198.18.%1.%2").arg(c.addresses / 256).arg(c.addresses % 256)},
                                    c.rate, 0));
    ASSERT_EQ(at.size(), std::size_t(c.addresses));
    EXPECT_EQ(at.back() - at.front(), c.firstToLastMs);
    int most = 0;
    for (std::size_t i = 0, j = 0; i < at.size(); ++i) {
        while (at[i] - at[j] >= 10) ++j;
        most = std::max(most, int(i - j + 1));
    }
    EXPECT_LE(most, c.mostIn10Ms);
    EXPECT_EQ(r.outcomes.size(), std::size_t(c.addresses));
    EXPECT_EQ(clock.slept, 0u) << "no pause";
}

INSTANTIATE_TEST_SUITE_P(
    Engine, FastSweepRate,
    ::testing::Values(RateCase{"OneAMillisecond", 1000, 500, 499, 10},
                      RateCase{"FiveAMillisecond", 5000, 1000, 200, 50},
                      RateCase{"TwoASecond", 2, 5, 2000, 1},
                      RateCase{"NoCap", 0, 1000, 0, 1000}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(SweepEngineTest, FastSweepKeepsAtMostTheCapInFlightAndWrapsSequenceNumbers)
{
    // 70,000 addresses at no rate cap: more than the sequence numbers can tell apart at
    // once, so sending must hold back and numbers come round again. Every third
    // address answers late in its wait.
    const QStringList ranges{"198.18.0.0 - 198.19.17.111"};
    std::vector<std::uint32_t> all;
    SweepPlan plan = FastPlan(ranges, 0, 0, 1000);
    for (std::uint64_t i = 0; i < plan.Addresses.Count(); ++i) {
        all.push_back(plan.Addresses.At(i));
        if (i % 3 == 0) alive.insert(plan.Addresses.At(i));
    }
    ASSERT_EQ(all.size(), 70000u);
    for (const std::uint32_t a : alive) delays[a] = 900;
    const Result r = Sweep(plan);

    ASSERT_EQ(r.outcomes.size(), all.size());
    int wrong = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        wrong += r.outcomes[i].Address != all[i];
        wrong += r.outcomes[i].Answered() != (i % 3 == 0);
    }
    EXPECT_EQ(wrong, 0);
    // The most requests in flight at once, from when each address was probed to its end.
    std::vector<std::pair<std::uint64_t, int>> events;
    for (const SweepOutcome &o : r.outcomes) {
        events.emplace_back(o.ProbedAt, +1);
        events.emplace_back(o.EndedAt, -1);
    }
    std::sort(events.begin(), events.end());
    int now = 0, most = 0;
    for (const auto &[at, step] : events) most = std::max(most, now += step);
    EXPECT_EQ(most, SweepPlan::kMaxInFlight);
    EXPECT_EQ(stack.sent.size(), all.size());
}

TEST_F(SweepEngineTest, RetriesGoOnlyToSilentAddressesAndAnyRequestsReplyCountsUntilTheLastDeadline)
{
    const std::uint32_t silent = Addr("192.0.2.1"), second = Addr("192.0.2.2"), lateFirst = Addr("192.0.2.3"),
                        tooLate = Addr("192.0.2.4"), prompt = Addr("192.0.2.5");
    std::map<std::uint32_t, int> requests;
    stack.onSend = [&](const FakeSocketStack::Sent &s) {
        const int n = ++requests[s.address];
        if (s.address == second && n == 2) stack.Arrive(10, ReplyTo(s.bytes, s.address));
        // The reply to the first request comes after its own time-out, while the retry waits.
        if (s.address == lateFirst && n == 1) stack.Arrive(150, ReplyTo(s.bytes, s.address));
        // After the address's last deadline: it changes nothing.
        if (s.address == tooLate && n == 1) stack.Arrive(450, ReplyTo(s.bytes, s.address));
        if (s.address == prompt) stack.Arrive(5, ReplyTo(s.bytes, s.address));
    };
    const Result r = Sweep(FastPlan({"192.0.2.1 - 192.0.2.5"}, 0, 2));
    EXPECT_EQ(Texts(r.outcomes), (QStringList{"192.0.2.1 silent", "192.0.2.2 answered", "192.0.2.3 answered",
                                              "192.0.2.4 silent", "192.0.2.5 answered"}));
    EXPECT_EQ(requests[silent], 3);
    EXPECT_EQ(requests[second], 2);
    EXPECT_EQ(requests[lateFirst], 2);
    EXPECT_EQ(requests[tooLate], 3);
    EXPECT_EQ(requests[prompt], 1);
    EXPECT_EQ(r.outcomes[0].EndedAt - r.outcomes[0].ProbedAt, 300'000u) << "three time-outs of 100 ms";
    EXPECT_DOUBLE_EQ(r.outcomes[2].RoundTripMs, 150.0) << "timed from the request it answers";
    EXPECT_DOUBLE_EQ(r.outcomes[1].RoundTripMs, 10.0);
}

TEST_F(SweepEngineTest, ForeignSpoofedDuplicateAndUnaskedRepliesChangeNoVerdict)
{
    const std::uint32_t a = Addr("203.0.113.1"), b = Addr("203.0.113.2"), c = Addr("203.0.113.3");
    stack.onSend = [&](const FakeSocketStack::Sent &s) {
        const QByteArray &req = s.bytes;
        if (s.address == a) {
            // Our identifier and sequence number, but from another host.
            stack.Arrive(1, ReplyTo(req, b));
            // Another program's reply: another identifier.
            QByteArray other = req;
            other[4] = char(other[4] ^ 0x5A);
            stack.Arrive(2, ReplyTo(other, a));
            // A reply to a sequence number that was never sent.
            QByteArray unasked = req;
            unasked[7] = char(unasked[7] ^ 0x40);
            stack.Arrive(3, ReplyTo(unasked, a));
            // An ICMP error that quotes someone else's request.
            stack.Arrive(4, packets::ErrorAbout(Addr("192.0.2.254"), kLocal, 3, 1, AsSent(other, a)));
        }
        if (s.address == c) {
            // The real reply, twice, and a third time after the address has ended.
            stack.Arrive(5, ReplyTo(req, c));
            stack.Arrive(6, ReplyTo(req, c));
            stack.Arrive(500, ReplyTo(req, c));
        }
    };
    const Result r = Sweep(FastPlan({"203.0.113.1 - 203.0.113.3", "203.0.113.2 - 203.0.113.2"}, 0, 1, 100));
    EXPECT_EQ(Texts(r.outcomes), (QStringList{"203.0.113.1 silent", "203.0.113.2 silent", "203.0.113.3 answered",
                                              "203.0.113.2 silent"}));
}

TEST_F(SweepEngineTest, AnErrorQuotingOurRequestEndsTheAddressAtOnceWithoutRetries)
{
    unreachable = {Addr("192.0.2.7")};
    const Result r = Sweep(FastPlan({"192.0.2.7 - 192.0.2.7"}, 1000, 3, 1000));
    EXPECT_EQ(Texts(r.outcomes), QStringList{"192.0.2.7 silent"});
    EXPECT_EQ(stack.sent.size(), 1u);
    EXPECT_EQ(r.outcomes[0].EndedAt - r.outcomes[0].ProbedAt, 2000u);
}

TEST_F(SweepEngineTest, ASendRefusedForWantOfBufferSpaceIsTriedAgain)
{
    alive = {Addr("192.0.2.1"), Addr("192.0.2.2")};
    std::map<std::uint32_t, int> refusals;
    stack.failSend = [&](std::uint32_t address) {
        if (address == Addr("192.0.2.2") && refusals[address] < 3) return ++refusals[address], 10055;
        if (address == Addr("192.0.2.1") && refusals[address] < 1) return ++refusals[address], 10035;
        return 0;
    };
    const Result r = Sweep(FastPlan({"192.0.2.1 - 192.0.2.2"}, 0, 0));
    EXPECT_EQ(Texts(r.outcomes), (QStringList{"192.0.2.1 answered", "192.0.2.2 answered"}));
    EXPECT_EQ(stack.sent.size(), 2u);
    EXPECT_EQ(refusals[Addr("192.0.2.2")], 3);
}

TEST_F(SweepEngineTest, CancelInAFastSweepSendsNothingNewAndLetsRequestsInFlightEnd)
{
    alive = {Addr("192.0.2.1"), Addr("192.0.2.2"), Addr("192.0.2.3")};
    for (const std::uint32_t a : alive) delays[a] = 50;
    onSend = [this](const FakeSocketStack::Sent &s) {
        if (s.address == Addr("192.0.2.3")) engine_->Cancel();
    };
    // One request a millisecond: three are out when the cancel comes.
    const Result r = Sweep(FastPlan({"192.0.2.1 - 192.0.2.9"}, 1000, 1));
    EXPECT_EQ(Texts(r.outcomes), (QStringList{"192.0.2.1 answered", "192.0.2.2 answered", "192.0.2.3 answered"}));
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(stack.sent.size(), 3u);
}

TEST_F(SweepEngineTest, FastSweepNamesHostsInThePoolAndReportsInAddressOrder)
{
    // Later addresses answer first; their outcomes still come in address order.
    for (int i = 1; i <= 40; ++i) {
        const std::uint32_t a = Addr("192.0.2.0") + std::uint32_t(i);
        alive.insert(a);
        delays[a] = std::uint64_t(200 - 4 * i);
        if (i % 2) resolver.names[a] = QString("host%1.example").arg(i);
    }
    SweepPlan plan = FastPlan({"192.0.2.1 - 192.0.2.40"}, 0, 0, 1000);
    plan.ReverseDns = true;
    const Result r = Sweep(plan);
    ASSERT_EQ(r.outcomes.size(), 40u);
    for (int i = 1; i <= 40; ++i) {
        const SweepOutcome &o = r.outcomes[std::size_t(i - 1)];
        EXPECT_EQ(o.Address, Addr("192.0.2.0") + std::uint32_t(i));
        EXPECT_EQ(o.Name, i % 2 ? QString("host%1.example").arg(i) : QString("Authoritative Answer Host not found."));
    }
    EXPECT_EQ(resolver.asked.size(), 40u);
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
