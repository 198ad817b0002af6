#!/usr/bin/env bash
# The command line against fping, in one private network namespace (only its own
# loopback, so nothing leaves the machine):
#   1. a fast sweep of 127.0.0.0/16 (65,534 addresses, all answering), showing only
#      the answering ones: answers counted, wall time of each, and the ratio;
#   2. the time from the process's start (execve) to its first echo request (sendto)
#      for `kelvara sweep 127.0.0.1`, taken from strace time stamps.
#   bench/command_line.sh [build folder, default build/default] [runs, default 3]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
runs="${2:-3}"
kelvara="$build/kelvara"
[ -x "$kelvara" ] || { echo "build $kelvara first (cmake --build --preset default)" >&2; exit 1; }
command -v fping >/dev/null || { echo "fping is needed (apt-get install fping)" >&2; exit 1; }
command -v strace >/dev/null || { echo "strace is needed (apt-get install strace)" >&2; exit 1; }

if [ -z "${KELVARA_IN_NETNS:-}" ]; then
  if [ "$(id -u)" -eq 0 ]; then ns=(unshare -n); else ns=(unshare -rn); fi
  exec env KELVARA_IN_NETNS=1 "${ns[@]}" "$0" "$@"
fi
ip link set lo up
# The command line needs no display.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# Runs a command $runs times; prints "answers seconds" of each run, one a line.
timed() {
  local i start end answers
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    answers=$("$@" 2>/dev/null | wc -l)
    end=$EPOCHREALTIME
    echo "$answers $(awk -v s="$start" -v e="$end" 'BEGIN { printf "%.3f", e - s }')"
  done
}

echo "Sweep of 127.0.0.0/16 (65534 addresses), answering ones shown, $runs runs each"
k=$(timed "$kelvara" sweep --rate 0 --retries 0 -t 500 127.0.0.0/16 -a)
f=$(timed fping -a -r0 -t500 -i0 -g 127.0.0.0/16)
echo "  kelvara: kelvara sweep --rate 0 --retries 0 -t 500 127.0.0.0/16 -a"
echo "  fping:   fping -a -r0 -t500 -i0 -g 127.0.0.0/16"
n=0
while read -r a s; do printf "  kelvara run %d: %6d answers %8.3f s\n" $((++n)) "$a" "$s"; done <<<"$k"
n=0
while read -r a s; do printf "  fping   run %d: %6d answers %8.3f s\n" $((++n)) "$a" "$s"; done <<<"$f"
km=$(awk '{ print $2 }' <<<"$k" | median)
fm=$(awk '{ print $2 }' <<<"$f" | median)
printf "  median: kelvara %.3f s, fping %.3f s, kelvara/fping %.2f\n" "$km" "$fm" "$(awk -v a="$km" -v b="$fm" 'BEGIN { print a / b }')"

echo
echo "Process start (execve) to the first echo request (sendto): kelvara sweep 127.0.0.1, 20 runs"
trace=$(mktemp)
trap 'rm -f "$trace"' EXIT
gaps=()
for ((i = 0; i < 20; i++)); do
  # Only the two calls stop the process (seccomp filter), so tracing costs little.
  strace -f --seccomp-bpf -ttt -e trace=execve,sendto -o "$trace" "$kelvara" sweep 127.0.0.1 >/dev/null 2>&1 || true
  gaps+=("$(awk '/execve\(/ && !s { s = $2 } /sendto\(/ && !f { f = $2 } END { if (s && f) printf "%.1f", (f - s) * 1000 }' "$trace")")
done
printf "  milliseconds: %s\n" "${gaps[*]}"
printf "  median %s ms, fastest %s ms\n" "$(printf "%s\n" "${gaps[@]}" | median)" "$(printf "%s\n" "${gaps[@]}" | sort -g | head -1)"
