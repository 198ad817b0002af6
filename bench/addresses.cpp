// Address conversions: the sweep converts every address of every range, so these
// sit on its path once per probe.
#include "addresses/IpAddress.h"
#include "addresses/SubnetMask.h"

#include <benchmark/benchmark.h>

static void IpToIntDotted(benchmark::State &state)
{
    const QString text = QStringLiteral("192.168.100.200");
    for (auto _ : state) benchmark::DoNotOptimize(IpAddress::IpToInt(text));
}
BENCHMARK(IpToIntDotted);

static void IntToIpText(benchmark::State &state)
{
    std::uint32_t v = 0xC0A80000u;
    for (auto _ : state) benchmark::DoNotOptimize(IpAddress::IntToIp(v++));
}
BENCHMARK(IntToIpText);

static void CheckIpAdrTyped(benchmark::State &state)
{
    const QString text = QStringLiteral("192.168.100.200");
    for (auto _ : state) benchmark::DoNotOptimize(IpAddress::CheckIpAdr(text));
}
BENCHMARK(CheckIpAdrTyped);

static void RangeCalculation(benchmark::State &state)
{
    const QString text = QStringLiteral("10.20.30.40/20");
    for (auto _ : state) benchmark::DoNotOptimize(SubnetMask::CalculateRange(text));
}
BENCHMARK(RangeCalculation);

BENCHMARK_MAIN();
