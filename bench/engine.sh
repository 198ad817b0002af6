#!/usr/bin/env bash
# The sweep engine's benchmarks (bench/engine.cpp) in one private network namespace:
# loopback up, and 198.18.0.0/20 routed into an ifb device that swallows everything,
# so that nothing leaves the machine.
#   bench/engine.sh [case] [build folder, default build/default]
#   cases: fast window rate paced scripted history history100 record (all when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
case="${1:-}"
build="${2:-build/default}"
bench="$build/bench/bench_engine"
[ -x "$bench" ] || { echo "build $bench first (cmake --build --preset default)" >&2; exit 1; }
if [ -z "${KELVARA_IN_NETNS:-}" ]; then
  if [ "$(id -u)" -eq 0 ]; then ns=(unshare -n); else ns=(unshare -rn); fi
  exec env KELVARA_IN_NETNS=1 "${ns[@]}" "$0" "$@"
fi
ip link set lo up
ip link add ifb0 type ifb
ip addr add 192.0.2.1/32 dev ifb0
ip link set ifb0 up
ip route add 198.18.0.0/20 dev ifb0
exec "$bench" $case
