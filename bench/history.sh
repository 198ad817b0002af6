#!/usr/bin/env bash
# `kelvara history ADDRESS` against a history of 100 recorded sweeps of a /16
# (bench/history.cpp): the median time from the process's start to its exit, and the
# database's size. No network is used.
#   bench/history.sh [build folder, default build/default] [FOLDER]
# A FOLDER that holds such a history already is reused; building one takes minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
bench="$build/bench/bench_history"
[ -x "$bench" ] || { echo "build $bench first (cmake --build --preset default)" >&2; exit 1; }
[ -x "$build/kelvara" ] || { echo "build $build/kelvara first (cmake --build --preset default)" >&2; exit 1; }
exec "$bench" "${@:2}"
