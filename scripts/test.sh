#!/usr/bin/env bash
# Installs what is missing, builds and runs the whole test suite (labels unit, gui,
# net, slow). Network tests make their own network namespaces and need root or
# unprivileged user namespaces; where they cannot, they say SKIPPED and why.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default
ctest --preset default -j2 "$@"
