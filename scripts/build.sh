#!/usr/bin/env bash
# Configures (once) and builds one preset: scripts/build.sh [preset]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
extra=()
# Warnings are errors in CI.
[ "${CI:-}" = "true" ] && extra+=(-DKELVARA_WERROR=ON)
if [ ! -f "build/$preset/build.ninja" ] || [ ${#extra[@]} -gt 0 ]; then
  cmake --preset "$preset" "${extra[@]}" >/dev/null
fi
cmake --build --preset "$preset"
