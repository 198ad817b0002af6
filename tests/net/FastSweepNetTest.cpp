// Fast sweeps through the engine with the real socket stack, clock and resolver,
// inside a private network namespace: loopback answers at no rate cap, a network
// routed into a silent ifb link gets no false answer, and forged replies (another
// identifier, another source, a sequence number never sent, duplicates, and a reply
// after its address's deadline) change no verdict.
#include "NetLab.h"

#include "platform/Clock.h"
#include "platform/IPv4Address.h"
#include "platform/Resolver.h"
#include "platform/SocketStack.h"
#include "support/IcmpPackets.h"
#include "support/Isolation.h"
#include "sweep/SweepEngine.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>

namespace {

using packets::Addr;

struct Verdicts {
    std::string answered, silent, failed;
    bool cancelled = false;
};

Verdicts Sweep(SweepPlan plan)
{
    Verdicts v;
    SweepEngine engine(std::move(plan), SocketStack::Get(), Clock::Get(), Resolver::Get());
    QObject::connect(&engine, &SweepEngine::OutcomesReady, [&](const QList<SweepOutcome> &batch) {
        for (const SweepOutcome &o : batch) {
            std::string &list = o.Result == SweepOutcome::Verdict::Answered ? v.answered
                                : o.Result == SweepOutcome::Verdict::Silent ? v.silent
                                                                            : v.failed;
            list += IPv4Address::ToText(o.Address).toStdString() + " ";
            if (o.Result == SweepOutcome::Verdict::Failed) list += "(" + o.Error.toStdString() + ") ";
        }
    });
    QObject::connect(&engine, &SweepEngine::Finished, [&](bool cancelled) { v.cancelled = cancelled; });
    engine.Start();
    engine.Wait();
    return v;
}

SweepPlan FastPlan(const QStringList &ranges, int rate, int retries, int timeOutMs)
{
    SweepPlan plan;
    plan.Addresses.AddEntries(ranges);
    plan.Mode = SweepPlan::Pacing::Fast;
    plan.Rate = rate;
    plan.Retries = retries;
    plan.TimeOutMs = timeOutMs;
    plan.EchoData = QByteArray(24, ' ');
    return plan;
}

std::string Range(const char *prefix, int first, int last)
{
    std::string out;
    for (int i = first; i <= last; ++i) out += prefix + std::to_string(i) + " ";
    return out;
}

void Put(const Isolation::Child &child, const Verdicts &v)
{
    child.Put("answered", v.answered);
    child.Put("silent", v.silent);
    child.Put("failed", v.failed);
    child.Put("cancelled", v.cancelled ? "yes" : "no");
}

TEST(FastSweepNet, LoopbackAnswersAndASilentNetworkStaysSilent)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        child.Setup("ip link set lo up");
        child.Setup("ip link add ifb0 type ifb && ip addr add 192.0.2.1/32 dev ifb0 && ip link set ifb0 up");
        child.Setup("ip route add 198.18.0.0/24 dev ifb0");
        const Verdicts loopback = Sweep(FastPlan({"127.0.0.1 - 127.0.0.254"}, 0, 0, 1000));
        child.Put("loopback.answered", loopback.answered);
        child.Put("loopback.other", loopback.silent + loopback.failed);
        Put(child, Sweep(FastPlan({"198.18.0.1 - 198.18.0.200"}, 0, 1, 300)));
    });
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    ASSERT_EQ(r.failure, "");
    EXPECT_EQ(r["loopback.answered"], Range("127.0.0.", 1, 254));
    EXPECT_EQ(r["loopback.other"], "");
    EXPECT_EQ(r["answered"], "") << "no false answer";
    EXPECT_EQ(r["silent"], Range("198.18.0.", 1, 200));
    EXPECT_EQ(r["failed"], "");
}

// Forged ICMP datagrams, IP header included, delivered to this host through loopback.
class Forger {
public:
    Forger() : fd_(::socket(AF_INET, SOCK_RAW, IPPROTO_RAW)) {}
    ~Forger()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    bool Ready() const { return fd_ >= 0; }
    void Reply(std::uint32_t from, std::uint16_t id, std::uint16_t seq) const
    {
        const QByteArray datagram =
            packets::IPv4(from, Addr("127.0.0.1"), packets::Echo(0, id, seq, 0, QByteArray(24, ' ')));
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_addr.s_addr = htonl(Addr("127.0.0.1"));
        ::sendto(fd_, datagram.constData(), std::size_t(datagram.size()), 0, reinterpret_cast<sockaddr *>(&to),
                 sizeof to);
    }

private:
    int fd_;
};

TEST(FastSweepNet, ForgedRepliesChangeNoVerdict)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        child.Setup("ip link set lo up");
        child.Setup("ip link add ifb0 type ifb && ip addr add 192.0.2.1/32 dev ifb0 && ip link set ifb0 up");
        child.Setup("ip route add 198.18.0.0/24 dev ifb0");
        // Forged sources arrive on loopback; let them in.
        child.WriteFile("/proc/sys/net/ipv4/conf/all/rp_filter", "0");
        child.WriteFile("/proc/sys/net/ipv4/conf/lo/rp_filter", "0");
        child.WriteFile("/proc/sys/net/ipv4/conf/lo/accept_local", "1");
        const Forger forger;
        if (!forger.Ready()) child.Skip("no raw socket for forging replies");
        child.Put("socket", netlab::SocketKind());

        // 127.0.0.2 first (it answers), then 30 silent addresses, 100 requests a second:
        // address k gets sequence 3489 + k about k * 10 ms after the start, and its
        // deadline 300 ms after that. Our raw socket's identifier is the process id.
        const std::uint16_t id = std::uint16_t(::getpid());
        std::atomic<bool> done{false};
        std::thread forging([&] {
            const auto start = std::chrono::steady_clock::now();
            for (int k = 0; k <= 30 && !done; ++k) {
                std::this_thread::sleep_until(start + std::chrono::milliseconds(10 * k + 5));
                const std::uint16_t seq = std::uint16_t(3489 + k);
                const std::uint32_t target = k == 0 ? Addr("127.0.0.2") : Addr("198.18.0.0") + std::uint32_t(k);
                forger.Reply(target, std::uint16_t(id ^ 0x5A5A), seq);          // another identifier
                forger.Reply(Addr("198.18.0.250"), id, seq);                     // another source
                forger.Reply(target, id, std::uint16_t(seq + 20000));            // never sent
                if (k == 0) {
                    forger.Reply(target, id, seq);                               // duplicates of a true reply
                    forger.Reply(target, id, seq);
                }
            }
            // After the first silent address's deadline, while the sweep still runs.
            std::this_thread::sleep_until(start + std::chrono::milliseconds(10 + 300 + 80));
            forger.Reply(Addr("198.18.0.1"), id, 3490);
        });
        const Verdicts v = Sweep(FastPlan({"127.0.0.2 - 127.0.0.2", "198.18.0.1 - 198.18.0.30"}, 100, 0, 300));
        done = true;
        forging.join();
        Put(child, v);
    });
    if (!r.skipped.empty()) GTEST_SKIP() << r.skipped;
    ASSERT_EQ(r.failure, "");
    if (r["socket"] != "raw") GTEST_SKIP() << "the forged replies need the raw socket's identifier";
    EXPECT_EQ(r["answered"], "127.0.0.2 ");
    EXPECT_EQ(r["silent"], Range("198.18.0.", 1, 30));
    EXPECT_EQ(r["failed"], "");
}

} // namespace
