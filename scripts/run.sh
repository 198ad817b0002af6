#!/usr/bin/env bash
# Installs what is missing, builds Kelvara and starts it from its build folder, which is
# its program folder: Kelvara.ini, KelvaraLog.txt and ip2ping.txt are kept there.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh default
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Kelvara is built (build/default/kelvara) but needs a display: DISPLAY and WAYLAND_DISPLAY are unset." >&2
  exit 1
fi
exec build/default/kelvara "$@"
