// Per-probe time of the echo client on 127.0.0.1 with the program's settings (packet
// size 24, a fresh socket per probe), without the sweep's pause: one Ping, socket
// open to close, timed from outside. bench/echo_probe.sh runs it in a private network
// namespace beside fping and iputils ping.
#include "platform/SocketStack.h"
#include "sweep/IdIcmpClient.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

static double Percentile(std::vector<double> sorted, double p)
{
    std::sort(sorted.begin(), sorted.end());
    const auto at = std::size_t(p * double(sorted.size() - 1) + 0.5);
    return sorted[at];
}

static void EchoProbeLoopback(benchmark::State &state)
{
    TIdIcmpClient client(nullptr);
    client.SetPacketSize(24);
    client.SetReceiveTimeout(1000);
    client.SetProtocol(1);
    client.SetHost(QStringLiteral("127.0.0.1"));
    const QString data(255, u' ');
    std::vector<double> micros;
    micros.reserve(std::size_t(state.max_iterations));
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        client.Ping(data);
        const auto end = std::chrono::steady_clock::now();
        if (client.ReplyStatus().BytesReceived <= 0) {
            state.SkipWithError("127.0.0.1 did not answer");
            return;
        }
        micros.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    state.counters["median_us"] = Percentile(micros, 0.50);
    state.counters["p99_us"] = Percentile(micros, 0.99);
    const auto socket = SocketStack::Get().OpenIcmp(1, 0);
    state.SetLabel(socket->SocketKind() == IcmpSocket::Kind::Raw ? "raw socket" : "ICMP datagram socket");
}
BENCHMARK(EchoProbeLoopback)->Iterations(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
