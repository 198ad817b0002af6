#!/usr/bin/env bash
# Installs Kelvara the two ways it is shipped and checks each: `cmake --install` into a
# staging folder (files, desktop entry, AppStream metadata, manual page), then the
# Debian package made by CPack (lintian, apt-get install, a sweep by an ordinary user
# through the capability the package grants, removal).
#
# Run as root, after the build exists: scripts/package-test.sh
# BUILD_DIR picks the build folder (default build/default). It installs and removes the
# package "kelvara" on this machine, and sends packets only inside a network namespace
# of its own.
set -uo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${BUILD_DIR:-build/default}
APP_ID=org.kelvara.Kelvara
passed=0
failed=0

pass() {
  echo "ok: $*"
  passed=$((passed + 1))
}
fail() {
  echo "FAILED: $*"
  failed=$((failed + 1))
}
# check DESCRIPTION COMMAND...: the command's success is the check's.
check() {
  local what=$1
  shift
  if "$@"; then pass "$what"; else fail "$what"; fi
}
finish() {
  echo "package-test: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit
}

if [ "$(id -u)" -ne 0 ]; then
  fail "must run as root (it installs a package and makes network namespaces)"
  finish
fi
if [ ! -x "$BUILD_DIR/kelvara" ]; then
  fail "no program at $BUILD_DIR/kelvara: build first (scripts/build.sh)"
  finish
fi
scripts/setup.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Succeeds when the command succeeds and writes nothing to standard error.
quiet() {
  local err
  err=$("$@" 2>&1 >/dev/null) || { echo "$err"; return 1; }
  [ -z "$err" ] || { echo "$err"; return 1; }
}
# file_is_png FILE SIZE
png_of_size() { file -b "$1" | grep -q "^PNG image data, $2 x $2,"; }

# --- cmake --install into a staging folder -------------------------------------------
stage="$work/stage"
mkdir -p "$stage"
if DESTDIR="$stage" cmake --install "$BUILD_DIR" --prefix /usr >"$work/install.log" 2>&1; then
  pass "cmake --install into a staging folder"
else
  cat "$work/install.log"
  fail "cmake --install into a staging folder"
fi
usr="$stage/usr"
check "installs bin/kelvara" test -x "$usr/bin/kelvara"
desktop="$usr/share/applications/$APP_ID.desktop"
check "installs the desktop entry" test -f "$desktop"
check "installs the scalable icon" test -f "$usr/share/icons/hicolor/scalable/apps/$APP_ID.svg"
for size in 48 128 256; do
  check "installs the ${size}x${size} icon" png_of_size "$usr/share/icons/hicolor/${size}x${size}/apps/$APP_ID.png" "$size"
done
metainfo="$usr/share/metainfo/$APP_ID.metainfo.xml"
check "installs the AppStream metadata" test -f "$metainfo"
manpage="$usr/share/man/man1/kelvara.1"
check "installs the manual page" test -f "$manpage"
check "installs the copyright file" test -f "$usr/share/doc/kelvara/copyright"
check "groff renders the manual page without warnings" quiet groff -man -Tutf8 -ww -z "$manpage"
check "man renders the manual page without warnings" quiet env LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$manpage"

# --- the desktop entry and the metadata ----------------------------------------------
check "desktop-file-validate passes" quiet desktop-file-validate "$desktop"
check "the desktop entry runs kelvara" grep -qx "Exec=kelvara" "$desktop"
check "the desktop entry names the icon" grep -qx "Icon=$APP_ID" "$desktop"
check "the desktop entry is in Network and Monitor" grep -Eqx "Categories=(.*;)?Network;(.*;)?Monitor;(.*)?" "$desktop"
check "the desktop entry has a comment" grep -Eq "^Comment=.+" "$desktop"
check "appstreamcli validate passes" appstreamcli validate --no-net "$metainfo"

# --- the Debian package --------------------------------------------------------------
rm -f "$BUILD_DIR"/kelvara_*.deb
if (cd "$BUILD_DIR" && cpack -G DEB) >"$work/cpack.log" 2>&1; then
  pass "cpack -G DEB"
else
  cat "$work/cpack.log"
  fail "cpack -G DEB"
fi
deb=$(ls "$BUILD_DIR"/kelvara_*.deb 2>/dev/null | head -n 1)
if [ -z "$deb" ]; then
  fail "cpack made kelvara_*.deb"
  finish
fi
echo "package: $deb"
dpkg-deb -f "$deb"
field() { dpkg-deb -f "$deb" "$1"; }
check "package name kelvara" [ "$(field Package)" = kelvara ]
check "package version 0.1" [ "$(field Version)" = 0.1 ]
check "package section net" [ "$(field Section)" = net ]
check "package has a maintainer" [ -n "$(field Maintainer)" ]
depends=$(field Depends)
check "Depends has the Qt libraries found by dpkg-shlibdeps" grep -q "libqt6widgets6" <<<"$depends"
check "Depends has the SVG icon plugin" grep -q "libqt6svg6" <<<"$depends"
check "Depends has setcap" grep -q "libcap2-bin" <<<"$depends"
contents=$(dpkg-deb -c "$deb")
check "package installs under /usr" bash -c '! grep -Ev " \./(usr(/.*)?)?$" <<<"$1" | grep -q .' _ "$contents"
check "package has the compressed manual page" grep -q " ./usr/share/man/man1/kelvara.1.gz$" <<<"$contents"
check "package owns no setuid or setgid file" bash -c '! cut -c1-10 <<<"$1" | grep -q "[sS]"' _ "$contents"
lintian --tag-display-limit 0 "$deb" >"$work/lintian.log" 2>&1
cat "$work/lintian.log"
check "lintian reports no errors" bash -c '! grep -q "^E: " "$1"' _ "$work/lintian.log"

# --- install, sweep as an ordinary user, remove --------------------------------------
debdir=$(cd "$(dirname "$deb")" && pwd)
if (cd "$debdir" && DEBIAN_FRONTEND=noninteractive apt-get install -y --reinstall "./$(basename "$deb")") \
  >"$work/apt.log" 2>&1; then
  pass "apt-get install the package"
else
  cat "$work/apt.log"
  fail "apt-get install the package"
fi
grep -i "kelvara:" "$work/apt.log" || true
check "/usr/bin/kelvara is installed" test -x /usr/bin/kelvara
caps=$(getcap /usr/bin/kelvara 2>/dev/null)
echo "getcap: $caps"
check "/usr/bin/kelvara has cap_net_raw" grep -Eq "cap_net_raw[+=]ep" <<<"$caps"

# The user nobody, in a private network namespace whose ping sockets are closed to
# every group: only the raw socket, through the capability, can answer. The data
# folder is one of its own, since nobody's home does not exist.
userdata="$work/nobody"
mkdir -p "$userdata"
chown 65534:65534 "$userdata"
chmod 0755 "$work"
sweep_out=$(timeout 120 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  HOME="$userdata" XDG_DATA_HOME="$userdata/data" \
  unshare -n sh -c 'ip link set lo up && echo "1 0" > /proc/sys/net/ipv4/ping_group_range &&
    cd / && exec setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/kelvara sweep 127.0.0.1' 2>&1)
sweep_rc=$?
echo "sweep as nobody (exit $sweep_rc):"
echo "$sweep_out"
check "sweep 127.0.0.1 as nobody exits 0" [ "$sweep_rc" -eq 0 ]
check "sweep 127.0.0.1 as nobody says it is alive" grep -q "^127\.0\.0\.1 is alive" <<<"$sweep_out"

# An installed program may not write to /usr/bin: its program folder is the user's data
# folder, which --help names and which is made when missing.
help_out=$(cd / && timeout 60 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  HOME="$userdata" XDG_DATA_HOME="$userdata/data" \
  setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/kelvara --help 2>&1)
check "--help as nobody names \$XDG_DATA_HOME/Kelvara/ as the program folder" \
  grep -qF "$userdata/data/Kelvara/" <<<"$help_out"
check "the installed program made \$XDG_DATA_HOME/Kelvara" test -d "$userdata/data/Kelvara"

if DEBIAN_FRONTEND=noninteractive apt-get purge -y kelvara >"$work/purge.log" 2>&1; then
  pass "apt-get purge kelvara"
else
  cat "$work/purge.log"
  fail "apt-get purge kelvara"
fi
check "/usr/bin/kelvara is gone" test ! -e /usr/bin/kelvara
check "the desktop entry is gone" test ! -e "/usr/share/applications/$APP_ID.desktop"
check "dpkg no longer knows kelvara" bash -c '! dpkg-query -W -f="\${Status}" kelvara 2>/dev/null | grep -q "install ok"'

finish
