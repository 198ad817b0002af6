// Real ICMP inside private network namespaces: the program's echo probe against a
// live loopback, a live neighbour, a silent link, a failing ARP and refusing routes,
// once with the raw socket (root) and once as the ordinary user nobody through the
// unprivileged ICMP socket.
#include "NetLab.h"

#include "support/CaseName.h"
#include "sweep/TReplyStatus.h"

#include <csignal>
#include <ctime>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

enum class User { Root, Nobody };

struct ProbeCase {
    const char *name;
    const char *host;
    int timeout;
    int bytes;
    TReplyStatusTypes kind;
    const char *msg;
    const char *from;
};

void PrintTo(const ProbeCase &c, std::ostream *os) { *os << c.name; }

const ProbeCase kVerdicts[] = {
    {"loopback answers", "127.0.0.1", 2000, 24, rsEcho, "Echo", "127.0.0.1"},
    {"live neighbour answers", "198.51.100.2", 2000, 24, rsEcho, "Echo", "198.51.100.2"},
    {"silent address times out", "192.0.2.99", 300, 0, rsTimeOut, "Timeout", "0.0.0.0"},
    {"failed ARP ends early as unreachable", "198.51.100.99", 6000, 0, rsErrorUnreachable,
     "host unreachable;", "198.51.100.1"},
};

struct RouteCase {
    const char *name;
    const char *host;
    int code;
    const char *messageStart;
};

void PrintTo(const RouteCase &c, std::ostream *os) { *os << c.name; }

const RouteCase kRoutes[] = {
    {"unreachable route", "203.0.113.5", 10065, "Socket Error # 10065\r\nNo route to host."},
    {"no route at all", "203.0.113.200", 10051, "Socket Error # 10051\r\nNetwork is unreachable."},
    {"blackhole route", "203.0.113.70", 10022, "Socket Error # 10022\r\nInvalid argument"},
    {"prohibit route", "203.0.113.130", 10013, "Socket Error # 10013\r\nAccess denied"},
};

// Builds the lab, becomes the user, runs `probe`.
Isolation::Report RunAs(User user, const std::function<void(const Isolation::Child &)> &probe)
{
    return Isolation::Run([&](Isolation::Child &child) {
        const pid_t neighbour = netlab::Build(child);
        if (user == User::Nobody) {
            child.WriteFile("/proc/sys/net/ipv4/ping_group_range", "65534 65534");
            netlab::BecomeNobody(child);
        }
        child.Put("socket", netlab::SocketKind());
        probe(child);
        Isolation::Child::Stop(neighbour, SIGKILL);
    });
}

#define SKIP_OR_FAIL_ON(report)                                                                   \
    do {                                                                                          \
        if (!(report).skipped.empty()) GTEST_SKIP() << (report).skipped;                          \
        ASSERT_EQ((report).failure, "");                                                          \
        ASSERT_FALSE((report).Has("exception")) << (report)["exception"];                         \
    } while (0)

std::string ExpectedSocket(User user) { return user == User::Root ? "raw" : "datagram"; }

} // namespace

class Verdict : public ::testing::TestWithParam<std::tuple<User, ProbeCase>> {};

TEST_P(Verdict, SameForRawAndDatagramSocket)
{
    const User user = std::get<0>(GetParam());
    const ProbeCase &c = std::get<1>(GetParam());
    const Isolation::Report r =
        RunAs(user, [&](const Isolation::Child &child) { netlab::Probe(child, c.host, c.timeout); });
    SKIP_OR_FAIL_ON(r);

    EXPECT_EQ(r["socket"], ExpectedSocket(user));
    EXPECT_FALSE(r.Has("error.code")) << r["error.message"];
    EXPECT_EQ(r["bytes"], std::to_string(c.bytes));
    EXPECT_EQ(r["kind"], std::to_string(int(c.kind)));
    EXPECT_EQ(r["msg"], c.msg);
    EXPECT_EQ(r["from"], c.from);
    EXPECT_EQ(r["seq"], "3489");
    const long elapsed = std::stol(r["elapsed"]);
    if (c.kind == rsTimeOut) {
        // The clock counts whole milliseconds, so the wait may end within the last one.
        EXPECT_GE(elapsed, c.timeout - 1) << "the wait runs its whole time-out";
    } else {
        EXPECT_LT(elapsed, c.timeout) << "ends before the time-out";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EchoProbe, Verdict, ::testing::Combine(::testing::Values(User::Root, User::Nobody), ::testing::ValuesIn(kVerdicts)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param) == User::Root ? "Root_" : "Nobody_") +
               CaseName(std::get<1>(info.param).name);
    });

class RouteError : public ::testing::TestWithParam<std::tuple<User, RouteCase>> {};

TEST_P(RouteError, RaisesTheSocketError)
{
    const User user = std::get<0>(GetParam());
    const RouteCase &c = std::get<1>(GetParam());
    const Isolation::Report r = RunAs(user, [&](const Isolation::Child &child) { netlab::Probe(child, c.host, 500); });
    SKIP_OR_FAIL_ON(r);

    EXPECT_EQ(r["socket"], ExpectedSocket(user));
    EXPECT_EQ(r["error.code"], std::to_string(c.code));
    EXPECT_EQ(r["error.message"].rfind(c.messageStart, 0), 0u) << r["error.message"];
}

INSTANTIATE_TEST_SUITE_P(
    EchoProbe, RouteError, ::testing::Combine(::testing::Values(User::Root, User::Nobody), ::testing::ValuesIn(kRoutes)),
    [](const auto &info) {
        return std::string(std::get<0>(info.param) == User::Root ? "Root_" : "Nobody_") +
               CaseName(std::get<1>(info.param).name);
    });

TEST(EchoProbe, WithBothSocketsRefusedTheProbeFailsWithAccessDenied)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        // A fresh namespace allows the ICMP datagram socket to no group ("1 0").
        child.WriteFile("/proc/sys/net/ipv4/ping_group_range", "1 0");
        netlab::BecomeNobody(child);
        netlab::Probe(child, "127.0.0.1", 500);
    });
    SKIP_OR_FAIL_ON(r);
    EXPECT_EQ(r["error.code"], "10013");
    EXPECT_EQ(r["error.message"], "Socket Error # 10013\r\nAccess denied.");
}

// Another program pings 127.0.0.1 with 1,000-byte packets every 2 ms throughout; a
// raw socket sees all of it. The probes still give the right verdicts.
TEST(EchoProbe, StaysRightWhileAnotherProgramFloodsLoopbackWithLargePings)
{
    const Isolation::Report r = Isolation::Run([](Isolation::Child &child) {
        const std::string log = "/tmp/kelvara-flood-" + std::to_string(::getpid()) + ".txt";
        const pid_t flood = child.Spawn({"ping", "-n", "-q", "-s", "1000", "-i", "0.002", "-c", "5000", "-w", "20",
                                         "127.0.0.1"},
                                        log);
        const timespec settle{0, 300'000'000};
        ::nanosleep(&settle, nullptr); // let the flood get going
        child.Put("socket", netlab::SocketKind());
        for (int i = 0; i < 3; ++i) netlab::Probe(child, "127.0.0.1", 1000, "live" + std::to_string(i) + ".");
        child.Setup("ip link add ifb0 type ifb && ip addr add 192.0.2.1/24 dev ifb0 && ip link set ifb0 up");
        netlab::Probe(child, "192.0.2.99", 400, "silent.");
        Isolation::Child::Stop(flood, SIGINT); // ping prints its summary on SIGINT
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        child.Put("flood", text.str());
        std::remove(log.c_str());
    });
    SKIP_OR_FAIL_ON(r);
    ASSERT_EQ(r["socket"], "raw");
    unsigned long transmitted = 0;
    std::sscanf(r["flood"].c_str() + std::min(r["flood"].find("---\n"), r["flood"].size()), "---\n%lu", &transmitted);
    EXPECT_GT(transmitted, 100u) << "the flood ran: " << r["flood"];
    for (int i = 0; i < 3; ++i) {
        const std::string p = "live" + std::to_string(i) + ".";
        EXPECT_FALSE(r.Has(p + "error.code")) << r[p + "error.message"];
        EXPECT_EQ(r[p + "bytes"], "24") << p;
        EXPECT_EQ(r[p + "kind"], std::to_string(int(rsEcho))) << p;
    }
    EXPECT_FALSE(r.Has("silent.error.code")) << r["silent.error.message"];
    EXPECT_EQ(r["silent.bytes"], "0");
    EXPECT_EQ(r["silent.kind"], std::to_string(int(rsTimeOut)));
    EXPECT_GE(std::stol(r["silent.elapsed"]), 400 - 1) << "foreign datagrams do not shorten the wait";
}
