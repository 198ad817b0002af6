#!/usr/bin/env bash
# Renders the PNG icons from the SVG; run after changing org.kelvara.Kelvara.svg and
# commit the PNGs. Needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/icons"
for size in 48 128 256; do
  mkdir -p "${size}x${size}"
  rsvg-convert -w "$size" -h "$size" org.kelvara.Kelvara.svg -o "${size}x${size}/org.kelvara.Kelvara.png"
done
