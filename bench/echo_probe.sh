#!/usr/bin/env bash
# Per-probe time on 127.0.0.1, 1,000 probes each, in one private network namespace:
# Kelvara's echo client (one Ping, socket open to close), then fping and iputils ping
# (round-trip times they measure on one long-lived socket), each with a 40-byte ICMP
# message like the client's. Prints median and 99th percentile in microseconds.
#   bench/echo_probe.sh [build folder, default build/default]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
bench="$build/bench/bench_echo_probe"
[ -x "$bench" ] || { echo "build $bench first (cmake --build --preset default)" >&2; exit 1; }

if [ -z "${KELVARA_IN_NETNS:-}" ]; then
  # Nothing leaves the machine: a new namespace has only its own loopback.
  if [ "$(id -u)" -eq 0 ]; then ns=(unshare -n); else ns=(unshare -rn); fi
  exec env KELVARA_IN_NETNS=1 "${ns[@]}" "$0" "$@"
fi
ip link set lo up

# median and p99 of a column of milliseconds, printed in microseconds
stats() { sort -g | awk '{ v[NR] = $1 * 1000 } END {
  m = v[int((NR - 1) * 0.50 + 1.5)]; p = v[int((NR - 1) * 0.99 + 1.5)];
  printf "%10.1f %10.1f %8d\n", m, p, NR }'; }

# one line for the client: the benchmark's label, median and p99
client() {
  local json
  json=$("$@" --benchmark_format=json 2>/dev/null)
  printf "%-44s %10.1f %10.1f %8d\n" "Kelvara echo client ($(grep -o '"label": "[^"]*"' <<<"$json" | cut -d'"' -f4))" \
    "$(grep -o '"median_us": [0-9.e+-]*' <<<"$json" | awk '{ print $2 }')" \
    "$(grep -o '"p99_us": [0-9.e+-]*' <<<"$json" | awk '{ print $2 }')" 1000
}

fping_ms=$(fping -C 1000 -q -p 1 -b 32 127.0.0.1 2>&1 | cut -d: -f2 | tr ' ' '\n' | grep -E '^[0-9.]+$')
ping_ms=$(ping -n -c 1000 -i 0.001 -s 32 127.0.0.1 | sed -n 's/.*time=\([0-9.]*\) ms/\1/p')

printf "%-44s %10s %10s %8s\n" "per probe on 127.0.0.1 (microseconds)" median p99 probes
client "$bench"
# As root here, also as the ordinary user nobody, through the ICMP datagram socket.
if [ "$(id -u)" -eq 0 ] && echo "65534 65534" > /proc/sys/net/ipv4/ping_group_range 2>/dev/null; then
  client setpriv --reuid=65534 --regid=65534 --clear-groups "$bench"
fi
printf "%-44s %s\n" "fping 5.1 (round trip)" "$(stats <<<"$fping_ms")"
printf "%-44s %s\n" "iputils ping (round trip)" "$(stats <<<"$ping_ms")"
